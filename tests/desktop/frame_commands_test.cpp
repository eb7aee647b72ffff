// The frame's commands: the Edit menu's enabling wherever the focus is, switching panes
// with real Tab presses through the whole cycle, and the help commands and F1 reaching the
// help viewer, which closes with the program.
#include "tests/desktop/desktop_fixture.h"

#include <QLineEdit>
#include <QTextBrowser>

namespace {

// Drives the frame with window messages and real key presses, then compares which Edit items are
// enabled, which window has the focus, or which page the help viewer shows. The enabled states
// live in the menu itself and are refreshed by opening the Edit popup, so a test arranges the
// focus, selection and clipboard first, opens the popup, and only then reads the states. The
// parameterized tests take their rows from constant tables. Those rows hold functions or addresses
// of handle variables, not handles, because they are read inside the test, after Start().
struct EditStates {
    bool undo, cut, copy, paste;
};

bool operator==(const EditStates& a, const EditStates& b)
{
    return a.undo == b.undo && a.cut == b.cut && a.copy == b.copy && a.paste == b.paste;
}

// Lets a failed comparison print the four states by name. GoogleTest finds it through the
// namespace of EditStates, so the two have to stay together.
std::ostream& operator<<(std::ostream& out, const EditStates& s)
{
    return out << "undo " << s.undo << ", cut " << s.cut << ", copy " << s.copy << ", paste " << s.paste;
}

// Looks at the gray bit alone, so a check mark or any other flag on the item makes no difference.
bool Enabled(UINT command) { return !(Desktop::MenuState(command) & MF_GRAYED); }

// Reads what the last popup message left behind and refreshes nothing itself; call OpenPopup(1)
// first to get current states.
EditStates EditStatesNow() { return {Enabled(WM_UNDO), Enabled(WM_CUT), Enabled(WM_COPY), Enabled(WM_PASTE)}; }

// As the menu bar does when the popup at this position opens.
void OpenPopup(int position, bool systemMenu = false)
{
    HMENU popup = GetSubMenu(GetMenu(FrameWindow), position);
    // The low word carries the popup's position and the high word tells a system menu from one on
    // the menu bar: OpenPopup(1, true) sends 0x00010001, OpenPopup(1) sends 0x00000001.
    LPARAM where = MAKELONG(static_cast<uint32_t>(position), systemMenu ? 1 : 0);
    SendMessage(FrameWindow, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), where);
}

// Uses the packed form of EM_SETSEL, start in the low word and end in the high word, so both must
// fit in 16 bits. On "12+3", 0 and 2 select "12"; equal values only place the caret.
void Select(HWND edit, int start, int end)
{
    SendMessage(edit, EM_SETSEL, 0, MAKELONG(static_cast<uint32_t>(start), static_cast<uint32_t>(end)));
}

void PutTextOnClipboard() { QGuiApplication::clipboard()->setText("42"); }

struct EditCase {
    const char* description;
    const char* typed; // into the input line
    // A function and not a handle, since the table is filled before the test has started the
    // program.
    HWND (*focus)();
    int start, end; // the focus window's selection
    bool clipboardText;
    EditStates expected;
};

// The expected values are in the order undo, cut, copy, paste. In the third row the typed text
// gives undo, the selection 0 to 2 gives cut and copy, and the clipboard without text keeps paste
// gray. The log rows have text on the clipboard and still expect no paste: a log offers copy
// alone, and only with a selection.
const EditCase kEditCases[] = {
    {"input line, empty", "", Desktop::Input, 0, 0, false, {false, false, false, false}},
    {"input line, typed, nothing selected", "12+3", Desktop::Input, 4, 4, false, {true, false, false, false}},
    {"input line, typed, part selected", "12+3", Desktop::Input, 0, 2, false, {true, true, true, false}},
    {"input line, text on the clipboard", "", Desktop::Input, 0, 0, true, {false, false, false, true}},
    {"input line, selected, text on the clipboard", "12+3", Desktop::Input, 1, 4, true, {true, true, true, true}},
    {"Command log, text selected", "", Desktop::CommandLog, 0, 5, true, {false, false, true, false}},
    {"Command log, nothing selected", "", Desktop::CommandLog, 3, 3, true, {false, false, false, false}},
    {"Variables log, text selected", "", Desktop::VariablesLog, 2, 9, true, {false, false, true, false}},
};

class EditMenu : public Desktop, public testing::WithParamInterface<EditCase> {};

TEST_P(EditMenu, ItemsFollowTheFocusWindowItsSelectionAndTheClipboard)
{
    const EditCase& c = GetParam();
    ASSERT_TRUE(Start());
    Type(c.typed);
    SetFocus(c.focus());
    Select(c.focus(), c.start, c.end);
    if (c.clipboardText)
        PutTextOnClipboard();
    Pump();
    // The states describe whichever window has the focus, so the comparison below means nothing
    // unless the focus arrived where the case wants it.
    ASSERT_EQ(NameOf(GetFocus()), NameOf(c.focus()));
    OpenPopup(1);
    EXPECT_EQ(EditStatesNow(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Focus, EditMenu, testing::ValuesIn(kEditCases), NamedByDescription<EditCase>());

// The pane's own window keeps the focus when none of its children can take it.
void FocusPaneItself(HWND pane)
{
    for (HWND child : {InputLineOf(pane), OutputLogOf(pane)})
        ShowWindow(child, SW_HIDE);
    SetFocus(pane);
}

struct GrayedCase {
    const char* description;
    void (*arrange)();
    // The address of the pane's variable, read after the arrangement has run; null skips the check
    // of the focus.
    HWND* holder; // the window that has the focus then, where the arrangement decides it
};

const GrayedCase kGrayedCases[] = {
    {"the Command pane itself", [] { FocusPaneItself(CommandPane); }, &CommandPane},
    {"the Variables pane itself", [] { FocusPaneItself(VariablesPane); }, &VariablesPane},
    {"a minimized Command pane", [] { SendMessage(CommandPane, WM_SYSCOMMAND, SC_MINIMIZE, 0); }, nullptr},
};

class EditMenuGrayed : public Desktop, public testing::WithParamInterface<GrayedCase> {};

TEST_P(EditMenuGrayed, WhenNoEditControlHasTheFocus)
{
    const GrayedCase& c = GetParam();
    ASSERT_TRUE(Start());
    Type("12+3");
    Select(Input(), 0, 2);
    PutTextOnClipboard();
    OpenPopup(1);
    // Starts from all four enabled, so that the gray items at the end can only come from the
    // arrangement.
    ASSERT_EQ(EditStatesNow(), (EditStates{true, true, true, true}));
    c.arrange();
    Pump();
    if (c.holder) {
        ASSERT_EQ(NameOf(GetFocus()), NameOf(*c.holder));
    }
    // Without a second opening the menu would still hold the four enabled states read above.
    OpenPopup(1);
    EXPECT_EQ(EditStatesNow(), (EditStates{false, false, false, false}));
}

INSTANTIATE_TEST_SUITE_P(Focus, EditMenuGrayed, testing::ValuesIn(kGrayedCases), NamedByDescription<GrayedCase>());

// Grays the items, then makes every condition for enabling them true without opening the Edit
// menu. Each opening that is not the Edit menu's must leave the outdated gray states alone, and
// the last one shows that the conditions were right all along.
TEST_F(Desktop, OtherPopupsAndSystemMenusLeaveTheEditItemsAsTheyWere)
{
    ASSERT_TRUE(Start());
    OpenPopup(1);
    ASSERT_EQ(EditStatesNow(), (EditStates{false, false, false, false}));
    Type("12+3");
    Select(Input(), 0, 2);
    PutTextOnClipboard();
    for (int position : {0, 2, 3, 4}) {
        OpenPopup(position);
        EXPECT_EQ(EditStatesNow(), (EditStates{false, false, false, false})) << "popup " << position;
    }
    // The same position as Edit, told apart only by the high word of the parameter, so a handler
    // that looked at the position alone would fail here.
    OpenPopup(1, true);
    EXPECT_EQ(EditStatesNow(), (EditStates{false, false, false, false})) << "system menu";
    OpenPopup(1);
    EXPECT_EQ(EditStatesNow(), (EditStates{true, true, true, true}));
}

TEST_F(Desktop, ThreeTabsFromTheInputLineComeBackThroughBothLogs)
{
    ASSERT_TRUE(Start());
    ASSERT_EQ(NameOf(GetFocus()), NameOf(Input()));
    // Three presses close the circle and the fourth shows that it starts again the same way.
    for (HWND expected : {CommandLog(), VariablesLog(), Input(), CommandLog()}) {
        Press(Qt::Key_Tab);
        EXPECT_EQ(NameOf(GetFocus()), NameOf(expected));
    }
    EXPECT_EQ(TextOf(Input()), "") << "Tab typed into the input line";
}

struct TabCase {
    const char* description;
    // The address of the handle variable, followed only once the program runs.
    HWND* pane;     // put into the state
    WPARAM state;   // SC_MINIMIZE or SC_MAXIMIZE
    HWND (*from)(); // the focus before Tab
    HWND (*to)();
};

// The pane in the changed state may be the one Tab goes to, the one it leaves, or both: in the
// last row the focus stays within the maximized Command pane, which must be restored all the same.
const TabCase kTabCases[] = {
    {"Variables pane minimized, from the Command log", &VariablesPane, SC_MINIMIZE, Desktop::CommandLog,
     Desktop::VariablesLog},
    {"Command pane maximized, from the Command log", &CommandPane, SC_MAXIMIZE, Desktop::CommandLog,
     Desktop::VariablesLog},
    {"Command pane minimized, from the Variables log", &CommandPane, SC_MINIMIZE, Desktop::VariablesLog,
     Desktop::Input},
    {"Command pane maximized, from the input line", &CommandPane, SC_MAXIMIZE, Desktop::Input, Desktop::CommandLog},
};

class TabOnTheWay : public Desktop, public testing::WithParamInterface<TabCase> {};

TEST_P(TabOnTheWay, RestoresAMinimizedOrMaximizedPane)
{
    const TabCase& c = GetParam();
    ASSERT_TRUE(Start());
    SendMessage(*c.pane, WM_SYSCOMMAND, c.state, 0);
    Pump();
    // Comes after the change of state, because minimizing or maximizing a pane can move the focus.
    SetFocus(c.from());
    Pump();
    ASSERT_EQ(NameOf(GetFocus()), NameOf(c.from()));
    Press(Qt::Key_Tab);
    EXPECT_EQ(NameOf(GetFocus()), NameOf(c.to()));
    // Checks both panes, so that a maximized or minimized state passed on to the other pane is
    // caught too.
    for (HWND pane : {CommandPane, VariablesPane}) {
        EXPECT_FALSE(IsIconic(pane)) << NameOf(pane);
        EXPECT_FALSE(IsZoomed(pane)) << NameOf(pane);
    }
}

INSTANTIATE_TEST_SUITE_P(Tab, TabOnTheWay, testing::ValuesIn(kTabCases), NamedByDescription<TabCase>());

// The words "Using Help" appear nowhere in this text, so a page that shows them cannot have come
// from this file.
constexpr char kHelpFile[] = R"(<html><head><title>Desktop Test Help</title></head><body>
<section id="start" data-keywords="beginning"><h1>Test Contents</h1><p>The list of test topics.</p></section>
<section id="keys" data-context="401" data-keywords="keyboard; Tab"><h1>Test Keys</h1><p>Tab and F1.</p></section>
</body></html>
)";

// The help viewer: a window on screen that is none of the program's windows.
QWidget* HelpViewer()
{
    // Hidden windows don't count, so a viewer that was closed but not yet deleted is taken as
    // gone.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && !WindowOf(top) && top->findChild<QTextBrowser*>())
            return top;
    return nullptr;
}

// Gives an empty string when there is no viewer. A check that some text is absent would then pass,
// so make sure of the viewer first.
QString ShownPage()
{
    QWidget* viewer = HelpViewer();
    return viewer ? viewer->findChild<QTextBrowser*>()->toPlainText() : QString();
}

struct HelpCase {
    const char* description;
    void (*ask)();
    const char* shows;    // text of the page shown
    // The text by which the other page would be recognized, so that showing the wrong page fails
    // twice.
    const char* notShown; // text that must not be there
};

const HelpCase kHelpCases[] = {
    {"Help Contents", [] { SendMessage(FrameWindow, WM_COMMAND, HelpContentsCommand, 0); }, "The list of test topics.",
     "Using Help"},
    {"Help Using Help", [] { SendMessage(FrameWindow, WM_COMMAND, UsingHelpCommand, 0); }, "Using Help",
     "The list of test topics."},
    {"F1", [] { Desktop::Press(Qt::Key_F1); }, "Using Help", "The list of test topics."},
    {"the command word help", [] { Desktop::Type("help"); Desktop::Press(Qt::Key_Return); }, "The list of test topics.",
     "Using Help"},
};

class Help : public Desktop, public testing::WithParamInterface<HelpCase> {};

TEST_P(Help, ShowsItsPageInTheViewerWhichClosesWithTheProgram)
{
    const HelpCase& c = GetParam();
    WriteHelpFile(kHelpFile);
    ASSERT_TRUE(Start());
    // Makes sure that the viewer found later was opened by the case and not by the start.
    ASSERT_EQ(HelpViewer(), nullptr);
    c.ask();
    Pump();
    ASSERT_NE(HelpViewer(), nullptr);
    EXPECT_TRUE(ShownPage().contains(c.shows)) << ShownPage().toStdString();
    EXPECT_FALSE(ShownPage().contains(c.notShown)) << ShownPage().toStdString();
    EXPECT_EQ(HelpViewer()->windowTitle().toStdString(), "Desktop Test Help") << "the help file's own title";
    CloseAndRunLoop();
    // Objects given to deleteLater() go only when their deferred events are handled; asking for
    // that event type by name handles them here, after the loop has ended.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(HelpViewer(), nullptr) << "the viewer outlived the program";
}

INSTANTIATE_TEST_SUITE_P(Commands, Help, testing::ValuesIn(kHelpCases), NamedByDescription<HelpCase>());

TEST_F(Desktop, SearchForHelpOpensTheViewersSearchWithNoKey)
{
    WriteHelpFile(kHelpFile);
    ASSERT_TRUE(Start());
    SendMessage(FrameWindow, WM_COMMAND, HelpSearchCommand, 0);
    Pump();
    QWidget* viewer = HelpViewer();
    ASSERT_NE(viewer, nullptr);
    auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(field, nullptr) << "no search field has the focus";
    // The focus widget is looked up across the whole application, so the field has to be tied to
    // the viewer's window.
    EXPECT_EQ(field->window(), viewer);
    EXPECT_TRUE(field->isVisible());
    EXPECT_EQ(field->text(), "");
}

} // namespace
