// The Options and Help dialogs of the running program, driven from inside their loops with
// real keys and clicks: Configure's range rules, what OK stores and sends and Cancel does
// not, its Help button, the font dialog and the new font's way to both panes, and About.
#include "tests/desktop/desktop_fixture.h"

#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QTextBrowser>
#include <vector>

#include "platform/dialogs.h"
#include "platform/resources.h"
#include "resources/resource_ids.h"
#include "tests/support/modal_steps.h"

namespace {

// Global because the steps in the case tables are plain function pointers and can capture nothing.
// RunCommand fills it, and the handle stays after the dialog has ended, so that a test can check
// that IsWindow no longer knows it.
HWND TheDialog = nullptr;

// Opens a dialog by its menu command and runs the steps inside the dialog's loop. SendMessage
// comes back only when the dialog has ended, so the last step has to close it. The steps are taken
// by value because one more is put in front of them.
void RunCommand(WPARAM command, std::vector<ModalStep> steps)
{
    // One test opens two dialogs in turn; the handle of the first must not pass for the second.
    TheDialog = nullptr;
    // The first step finds the dialog by the control that has the focus.
    steps.insert(steps.begin(), [] { TheDialog = GetParent(GetFocus()); });
    RunModal([command] { SendMessage(FrameWindow, WM_COMMAND, command, 0); }, steps);
    Desktop::Pump();
}

// Usable only within a step of RunCommand, once its first step has set TheDialog.
QWidget* Item(int id) { return WidgetOf(GetDlgItem(TheDialog, id)); }
int FocusId() { return GetDlgCtrlID(GetFocus()); }

void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The key goes to whatever has the focus when the step runs, not to a named control, so the
    // tab order and the default button are tested along with it.
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

void Click(int id) { QTest::mouseClick(Item(id), Qt::LeftButton); }

// Reads by message as a Windows program would. The buffer starts empty, so a control that is not
// there gives an empty string.
std::string FieldText(int id)
{
    // Room for 63 characters and the terminator, far more than the cases type.
    char text[64] = "";
    SendDlgItemMessage(TheDialog, id, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

// The Tabs that bring the focus from Max Input Chars, where the dialog opens, to the field.
ModalStep TabTo(int field)
{
    // Counts on the four number fields having consecutive ids in tab order: Max Input Chars takes
    // no Tab, the variables field three. Each field passed on the way loses the focus too, so its
    // own rule runs on its stored number and leaves it as it is.
    return [field] {
        for (int i = MaxInpField; i < field; ++i)
            PressKey(Qt::Key_Tab);
    };
}

// The text of a field is selected when the dialog opens on it or Tab enters it, so what is typed
// replaces the old number. The pointer is kept and not the characters, so the text must outlive
// the run, as literals do.
ModalStep TypeKeys(const char* text)
{
    return [text] { QTest::keyClicks(QApplication::focusWidget(), text); };
}

struct RangeCase {
    const char* description;
    int field;
    const char* typed; // over the field's whole text, which Tab selects
    const char* shown; // once the field has lost the focus
};

// A number out of range is not moved to the nearest limit but replaced by the field's default: 301
// gives 100, not 300. The limit for the deleted lines is the stored number of output lines, 200 on
// a fresh start, so 200 stays and 201 becomes 5. 70000 does not fit the 16 bits of a WORD and must
// not come through as a smaller number.
const RangeCase kRangeCases[] = {
    {"input chars 20 is below the least", MaxInpField, "20", "100"},
    {"input chars 300 is the greatest", MaxInpField, "300", "300"},
    {"input chars 0300 loses its zero", MaxInpField, "0300", "300"},
    {"input chars 40 is the least", MaxInpField, "40", "40"},
    {"input chars 301 is beyond", MaxInpField, "301", "100"},
    {"input chars not a number", MaxInpField, "abc", "100"},
    {"input chars a leading blank goes", MaxInpField, " 250", "250"},
    {"output lines 9", MaxOutField, "9", "200"},
    {"output lines 1000", MaxOutField, "1000", "1000"},
    {"output lines 70000 beyond a word", MaxOutField, "70000", "200"},
    {"delete lines 2", DelOutField, "2", "5"},
    {"delete lines 200 the stored output lines", DelOutField, "200", "200"},
    {"delete lines 201", DelOutField, "201", "5"},
    {"variables 0", MaxVarField, "0", "100"},
    {"variables 1", MaxVarField, "1", "1"},
    {"variables 1001", MaxVarField, "1001", "100"},
    {"variables empty", MaxVarField, "", "100"},
};

class RangeRule : public Desktop, public testing::WithParamInterface<RangeCase> {};

// Leaves the field by Tab and compares its text before and after. The dialog is then cancelled, so
// these cases concern the field's text and not the stored options.
TEST_P(RangeRule, AppliesWhenTheFieldLosesTheFocus)
{
    const RangeCase& c = GetParam();
    ASSERT_TRUE(Start());
    // Delete empties the field first, because the case with an empty text types nothing and would
    // otherwise leave the old number standing.
    RunCommand(ConfigureCommand, {TabTo(c.field),
                                  [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete); },
                                  TypeKeys(c.typed),
                                  [&c] { EXPECT_EQ(FieldText(c.field), c.typed) << "no rule while typing"; },
                                  [] { PressKey(Qt::Key_Tab); },
                                  [&c] {
                                      // By now the Tab has moved the focus, and the rule must have
                                      // rewritten the field it left.
                                      EXPECT_EQ(FieldText(c.field), c.shown);
                                      // A refused number does not hold the focus back. The ids go
                                      // up by one along the tab order as far as the last number
                                      // field, from which Tab goes on to the check box.
                                      EXPECT_EQ(FocusId(), c.field == MaxVarField ? CaseSensitiveBox : c.field + 1);
                                  },
                                  [] { PressKey(Qt::Key_Escape); }});
}

INSTANTIATE_TEST_SUITE_P(Configure, RangeRule, testing::ValuesIn(kRangeCases), NamedByDescription<RangeCase>());

// The mouse takes the focus away here instead of Tab: the click must land in the variables field,
// and the 20 left behind must still become 100.
TEST_F(Desktop, ConfigureLeftByAClickAppliesTheRuleToo)
{
    ASSERT_TRUE(Start());
    RunCommand(ConfigureCommand, {TypeKeys("20"), [] { QTest::mouseClick(Item(MaxVarField), Qt::LeftButton); },
                                  [] {
                                      EXPECT_EQ(FocusId(), MaxVarField);
                                      EXPECT_EQ(FieldText(MaxInpField), "100");
                                  },
                                  [] { PressKey(Qt::Key_Escape); }});
}

// With 300 stored, 50 goes into the output lines and 250 into the deleted lines. Measured against
// the field, 250 would be more than 50 and fall back to 5; measured against the stored 300 it
// stays, and OK stores 50 and 250 together.
TEST_F(Desktop, ConfigureDeleteLinesIsBoundByTheStoredOutputLinesNotByTheField)
{
    // Has to come before Start, which reads the settings.
    WriteSettings("[Config]\nMaxOut=300\n");
    ASSERT_TRUE(Start());
    RunCommand(ConfigureCommand, {TabTo(MaxOutField), TypeKeys("50"), [] { PressKey(Qt::Key_Tab); }, TypeKeys("250"),
                                  [] { PressKey(Qt::Key_Tab); },
                                  [] {
                                      EXPECT_EQ(FieldText(MaxOutField), "50");
                                      EXPECT_EQ(FieldText(DelOutField), "250");
                                  },
                                  [] { Click(IDOK); }});
    EXPECT_EQ(Settings.MaxOut, 50);
    EXPECT_EQ(Settings.DelOut, 250);
    // The line break at the end of each text keeps a longer number with the same first digits from
    // matching.
    for (const char* line : {"MaxOut=50\n", "DelOut=250\n"})
        EXPECT_NE(ReadSettings().find(line), std::string::npos) << ReadSettings();
}

// One way to confirm while the edited field still has the focus, and the number that must be
// stored as a result.
struct ConfirmCase {
    const char* description;
    int field;
    const char* typed; // into the field that keeps the focus
    void (*confirm)();
    WORD stored; // the option then
};

// Turns a field's id into its option by its distance from the first field: the deleted lines are
// at index 2. The array must keep the order of the ids, and an id outside the four would read
// beyond it. It is built at each call, so it shows the options of that moment.
WORD StoredOption(int field)
{
    const WORD options[] = {Settings.MaxInp, Settings.MaxOut, Settings.DelOut, Settings.MaxVar};
    return options[field - MaxInpField];
}

// The keyboard confirmations work from inside the field: Enter by the default button, Alt+O by the
// letter of OK.
void PressEnter() { PressKey(Qt::Key_Return); }
void PressAltO() { PressKey(Qt::Key_O, Qt::AltModifier); }
void ClickOk() { Click(IDOK); }

// Numbers the rule refuses end as the field's default, so 20 input characters are stored as 100
// and 0 output lines as 200. The accepted 250 and 4 show that OK stores what was typed and not
// just the defaults.
const ConfirmCase kConfirmCases[] = {
    {"abc in variables with Enter keeps the stored number", MaxVarField, "abc", PressEnter, 100},
    {"abc in variables with Alt+O", MaxVarField, "abc", PressAltO, 100},
    {"abc in variables with a click on OK", MaxVarField, "abc", ClickOk, 100},
    {"20 in input chars with Enter", MaxInpField, "20", PressEnter, 100},
    {"20 in input chars with Alt+O", MaxInpField, "20", PressAltO, 100},
    {"250 in input chars with Enter is stored", MaxInpField, "250", PressEnter, 250},
    {"0 in output lines with Enter", MaxOutField, "0", PressEnter, 200},
    {"4 in delete lines with Alt+O is stored", DelOutField, "4", PressAltO, 4},
};

class ConfigureOk : public Desktop, public testing::WithParamInterface<ConfirmCase> {};

// No Tab comes between typing and confirming, so OK itself has to see to the rule of the field
// being edited. If it read the fields first, the raw text would reach the options.
TEST_P(ConfigureOk, AppliesTheRuleOfTheFocusedFieldBeforeItReadsTheFields)
{
    const ConfirmCase& c = GetParam();
    ASSERT_TRUE(Start());
    RunCommand(ConfigureCommand, {TabTo(c.field), TypeKeys(c.typed), [&c] { c.confirm(); }});
    EXPECT_EQ(StoredOption(c.field), c.stored);
    // In the order of the field ids, as in StoredOption, so that one index serves both.
    const char* keys[] = {"MaxInp", "MaxOut", "DelOut", "MaxVar"};
    std::string line = std::string(keys[c.field - MaxInpField]) + "=" + std::to_string(c.stored) + "\n";
    EXPECT_NE(ReadSettings().find(line), std::string::npos) << ReadSettings();
}

INSTANTIATE_TEST_SUITE_P(Configure, ConfigureOk, testing::ValuesIn(kConfirmCases),
                         NamedByDescription<ConfirmCase>());

// The whole file is compared, which shows two things: OK writes the options even when they are the
// defaults, and it writes nothing else. The layout switch, the font and the window places come
// with the exit save.
TEST_F(Desktop, ConfigureOkWithoutChangesWritesTheFiveKeysInOrder)
{
    ASSERT_TRUE(Start());
    RunCommand(ConfigureCommand, {[] { PressKey(Qt::Key_Return); }});
    EXPECT_EQ(ReadSettings(), "[Config]\nMaxInp=100\nMaxOut=200\nDelOut=5\nMaxVar=100\nCase=1\n");
}

// Follows the new limits past the options into the running program: the properties of the Command
// pane, the typing limit of the input line and the engine's handling of capitals.
TEST_F(Desktop, ConfigureOkSendsTheLimitsToTheCommandPaneAtOnce)
{
    ASSERT_TRUE(Start());
    // Each number lies within its range, so the rules change none of them, and Alt+S turns the
    // check box off.
    RunCommand(ConfigureCommand, {TypeKeys("40"), [] { PressKey(Qt::Key_Tab); }, TypeKeys("10"),
                                  [] { PressKey(Qt::Key_Tab); }, TypeKeys("3"), [] { PressKey(Qt::Key_Tab); }, TypeKeys("7"),
                                  [] { PressKey(Qt::Key_S, Qt::AltModifier); }, [] { Click(IDOK); }});
    EXPECT_EQ(Settings.MaxInp, 40);
    EXPECT_EQ(Settings.MaxOut, 10);
    EXPECT_EQ(Settings.DelOut, 3);
    EXPECT_EQ(Settings.MaxVar, 7);
    EXPECT_EQ(Settings.Case, 0);
    // A window property holds a handle, so the number is carried in the pointer and has to be cast
    // back.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(GetProp(CommandPane, MaxOutProperty)), 10u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(GetProp(CommandPane, DelOutProperty)), 3u);
    // Type sends its keys to the focus; going on without it would test some other control.
    ASSERT_EQ(NameOf(GetFocus()), NameOf(Input()));
    // 45 digits against a limit of 40: the last five must be refused.
    Type(std::string(45, '1').c_str());
    EXPECT_EQ(TextOf(Input()).size(), 40u);
    // Empties the line without running it, so the digits leave no result in the log.
    SendMessage(Input(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
    // The worksheet calls the constant Pi, so PI has a value only when capitals no longer matter.
    Type("PI");
    Press(Qt::Key_Return);
    EXPECT_NE(TextOf(CommandLog()).find("ans = 3.14159265358979"), std::string::npos) << "Case reached the engine";
    // Running a line must not have touched the file, which still holds exactly what OK wrote.
    EXPECT_EQ(ReadSettings(), "[Config]\nMaxInp=40\nMaxOut=10\nDelOut=3\nMaxVar=7\nCase=0\n");
}

// Dialog units by the system font: a quarter of its average letter width, an eighth of its height.
QPoint PixelsOf(int x, int y)
{
    // The advance of 52 letters divided by 26 is twice the average width, and adding 1 before
    // halving rounds it. The sums below round to the nearest pixel too: letters 7 wide and a
    // height of 16 take 27, 24 to (189 + 2) / 4 = 47 and (384 + 4) / 8 = 48.
    QFontMetrics metrics(QApplication::font());
    int across = (metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 26 + 1) / 2;
    return QPoint((x * across + 2) / 4, (y * metrics.height() + 4) / 8);
}

// Both places are taken while the dialog is open and compared after it has gone. They are
// distances from the client area's corner on the screen, not from the corner of the frame with its
// title bar.
TEST_F(Desktop, DialogsOpenAtTheirPlaceInTheFramesClientArea)
{
    ASSERT_TRUE(Start());
    QPoint client = ContainerOf(FrameWindow)->mapToGlobal(QPoint(0, 0));
    QPoint configure, about;
    RunCommand(ConfigureCommand, {[&configure] { configure = WidgetOf(TheDialog)->geometry().topLeft(); },
                                  [] { PressKey(Qt::Key_Escape); }});
    RunCommand(AboutCommand, {[&about] { about = WidgetOf(TheDialog)->geometry().topLeft(); },
                              [] { PressKey(Qt::Key_Escape); }});
    EXPECT_EQ(configure, client + PixelsOf(27, 24));
    EXPECT_EQ(about, client + PixelsOf(25, 23));
}

// A way to leave the dialog without storing. The functions take nothing and reach the dialog
// through TheDialog.
struct CancelCase {
    const char* description;
    void (*cancel)();
};

const CancelCase kCancelCases[] = {
    {"Cancel clicked", [] { Click(IDCANCEL); }},
    {"Esc", [] { PressKey(Qt::Key_Escape); }},
    {"Alt+C", [] { PressKey(Qt::Key_C, Qt::AltModifier); }},
    {"the close button of the title bar", [] { WidgetOf(TheDialog)->close(); }},
};

class ConfigureCancel : public Desktop, public testing::WithParamInterface<CancelCase> {};

// Both numbers typed are within their ranges and the check box is changed too, so OK would have
// stored all three. That they are missing afterwards is the work of cancelling alone.
TEST_P(ConfigureCancel, ChangesNothingAndWritesNothing)
{
    const CancelCase& c = GetParam();
    ASSERT_TRUE(Start());
    RunCommand(ConfigureCommand, {TypeKeys("50"), [] { PressKey(Qt::Key_Tab); }, TypeKeys("20"),
                                  [] { PressKey(Qt::Key_S, Qt::AltModifier); }, [&c] { c.cancel(); }});
    // The test writes no settings beforehand, so the mere existence of the file would show that
    // something was saved.
    EXPECT_FALSE(std::filesystem::exists(settingsPath));
    EXPECT_EQ(Settings.MaxInp, 100);
    EXPECT_EQ(Settings.MaxOut, 200);
    EXPECT_EQ(Settings.Case, 1);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(GetProp(CommandPane, MaxOutProperty)), 200u);
    EXPECT_FALSE(IsWindow(TheDialog));
    EXPECT_EQ(NameOf(GetFocus()), NameOf(Input())) << "the focus came back";
}

INSTANTIATE_TEST_SUITE_P(Configure, ConfigureCancel, testing::ValuesIn(kCancelCases),
                         NamedByDescription<CancelCase>());

// The sentence the test looks for stands in the section that carries context 401, not in the
// contents section before it.
constexpr char kHelpFile[] = R"(<html><head><title>Dialog Test Help</title></head><body>
<section id="start"><h1>Test Contents</h1><p>The list of test topics.</p></section>
<section id="configure" data-context="401"><h1>Test Configure</h1><p>The five options.</p></section>
</body></html>
)";

// Finds the help window among the visible top-level widgets by two marks: it has no window handle
// of the program's own, and a text browser is inside it. Gives null while no help is shown.
QTextBrowser* HelpPage()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && !WindowOf(top))
            if (auto* page = top->findChild<QTextBrowser*>())
                return page;
    return nullptr;
}

TEST_F(Desktop, ConfigureHelpShowsContext401AndLeavesTheDialogOpen)
{
    WriteHelpFile(kHelpFile);
    ASSERT_TRUE(Start());
    // The steps after the click still run in the dialog's loop, so Help must not end it. A failed
    // ASSERT leaves just its own step; the last one still clicks OK and ends the dialog.
    RunCommand(ConfigureCommand, {TypeKeys("250"), [] { Click(ConfigureHelpButton); },
                                  [] {
                                      ASSERT_NE(HelpPage(), nullptr);
                                      EXPECT_TRUE(HelpPage()->toPlainText().contains("The five options."));
                                      EXPECT_TRUE(IsWindow(TheDialog));
                                      EXPECT_TRUE(WidgetOf(TheDialog)->isVisible());
                                      EXPECT_EQ(FieldText(MaxInpField), "250");
                                  },
                                  [] { Click(IDOK); }});
    EXPECT_EQ(Settings.MaxInp, 250);
}

// The font dialog on screen, and its lists: families, styles, sizes.
QFontDialog* FontDialog()
{
    // Null when no modal widget is active or the active one is another kind of dialog.
    return qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
}

// Relies on the family list being the first list view in Qt's own font dialog. Without any list
// the result is empty, which the caller's check for an empty list reports.
QStringList FamiliesListed(QFontDialog* dialog)
{
    QStringList families;
    QListView* list = dialog->findChildren<QListView*>().value(0);
    for (int row = 0; list && row < list->model()->rowCount(); ++row)
        families << list->model()->index(row, 0).data().toString();
    return families;
}

// The size field is told from the family and style fields by its validator, which lets only
// numbers in.
QLineEdit* SizeField(QFontDialog* dialog)
{
    for (QLineEdit* field : dialog->findChildren<QLineEdit*>())
        if (field->validator())
            return field;
    return nullptr;
}

// The system may name its fixed font by an alias; QFontInfo gives the family really used, which is
// the name to expect in the dialog.
QString FixedFamily() { return QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family(); }

void WriteSettingsFont(const Desktop& desktop)
{
    // The negative size is a character height of 16 pixels, and style 2 is bold without italic.
    // The font dialog test expects just these on opening.
    desktop.WriteSettings("[Config]\nFontFace=" + FixedFamily().toStdString() + "\nFontSize=-16\nFontStyle=2\n");
}

TEST_F(Desktop, FontDialogListsOnlyFixedPitchFontsAndOpensOnThePanesFont)
{
    WriteSettingsFont(*this);
    ASSERT_TRUE(Start());
    HFONT before = CurrentFont;
    bool proportionalExists = false;
    for (const QString& family : QFontDatabase::families())
        proportionalExists = proportionalExists || !QFontDatabase::isFixedPitch(family);
    // If every installed font had a fixed pitch, the check of the list would pass without showing
    // that anything is filtered.
    ASSERT_TRUE(proportionalExists) << "no proportional font to leave out";
    // Calls RunModal itself, because the steps find this dialog by FontDialog and have no use for
    // TheDialog.
    RunModal([] { SendMessage(FrameWindow, WM_COMMAND, FontCommand, 0); },
             {[] {
                  QFontDialog* dialog = FontDialog();
                  ASSERT_NE(dialog, nullptr);
                  QStringList families = FamiliesListed(dialog);
                  EXPECT_FALSE(families.isEmpty());
                  for (const QString& family : families)
                      EXPECT_TRUE(QFontDatabase::isFixedPitch(family)) << family.toStdString();
                  QFontInfo shown(dialog->currentFont());
                  EXPECT_EQ(shown.family(), FixedFamily());
                  EXPECT_EQ(shown.pixelSize(), 16);
                  EXPECT_TRUE(shown.bold());
                  EXPECT_FALSE(shown.italic());
              },
              [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }});
    Pump();
    // Compares the handles, so even an equal font newly made on cancelling would be noticed.
    EXPECT_EQ(CurrentFont, before) << "a cancelled font dialog changed the font";
    EXPECT_EQ(SendMessage(Input(), WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(before));
}

// What a pane saw at the moment the new font reached it; asked later, the old font would already
// be gone.
struct FontArrival {
    HWND pane;
    bool oldFontAlive;
};

// A window procedure has no place for captures, so the recorder keeps its notes, the font to watch
// and the procedures it stands in for here.
std::vector<FontArrival> Arrivals;
HFONT OldFont = nullptr;
WNDPROC PaneProcs[2] = {};

// Stands in front of both panes' procedures. GetObject without a buffer gives the size of the
// object, which is 0 once the font is freed. Every message is passed on to the pane's own
// procedure; otherwise the controls inside would never get the font.
LRESULT CALLBACK RecordFont(HWND pane, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SETFONT)
        Arrivals.push_back({pane, GetObject(OldFont, 0, nullptr) != 0});
    return CallWindowProc(PaneProcs[pane == CommandPane ? 0 : 1], pane, message, wParam, lParam);
}

// Checks an order that cannot be seen afterwards: new font made, Command pane told, Variables pane
// told, old font freed. A pane still holding a freed font would draw with a dead handle.
TEST_F(Desktop, AChosenFontReachesBothPanesBeforeTheOldOneIsFreedAndTheExitSaveStoresIt)
{
    WriteSettingsFont(*this);
    ASSERT_TRUE(Start());
    OldFont = CurrentFont;
    Arrivals.clear();
    auto recorder = reinterpret_cast<LPARAM>(RecordFont);
    // SetWindowLong returns the procedure it replaces, which RecordFont needs for passing messages
    // on.
    PaneProcs[0] = reinterpret_cast<WNDPROC>(SetWindowLong(CommandPane, GWL_WNDPROC, recorder));
    PaneProcs[1] = reinterpret_cast<WNDPROC>(SetWindowLong(VariablesPane, GWL_WNDPROC, recorder));
    RunModal([] { SendMessage(FrameWindow, WM_COMMAND, FontCommand, 0); },
             {[] {
                  QLineEdit* size = SizeField(FontDialog());
                  ASSERT_NE(size, nullptr);
                  QTest::mouseClick(size, Qt::LeftButton);
                  size->selectAll();
                  QTest::keyClicks(size, "14");
              },
              [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }});
    Pump();
    // One message for each pane and no more; it also guards the two indexes used below.
    ASSERT_EQ(Arrivals.size(), 2u);
    EXPECT_EQ(NameOf(Arrivals[0].pane), NameOf(CommandPane));
    EXPECT_EQ(NameOf(Arrivals[1].pane), NameOf(VariablesPane));
    EXPECT_TRUE(Arrivals[0].oldFontAlive && Arrivals[1].oldFontAlive) << "the old font was freed first";
    EXPECT_EQ(GetObject(OldFont, 0, nullptr), 0) << "the old font was not freed";
    ASSERT_NE(CurrentFont, OldFont);
    // The panes have to hand the font on to the controls that show the text, the input line and
    // both logs.
    for (HWND control : {Input(), CommandLog(), VariablesLog()})
        EXPECT_EQ(SendMessage(control, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(CurrentFont)) << NameOf(control);
    LOGFONT chosen{};
    ASSERT_NE(GetObject(CurrentFont, sizeof chosen, &chosen), 0);
    // The dialog takes points while LOGFONT holds pixels, negative for a character height. At 96
    // dots per inch 14 points are 14 * 96 / 72, about 18.7 pixels, so the expected number is
    // worked out from the same font on this screen.
    QFont expected(FixedFamily());
    expected.setPointSize(14);
    EXPECT_EQ(chosen.lfFaceName, FixedFamily().toStdString());
    EXPECT_EQ(chosen.lfHeight, -QFontInfo(expected).pixelSize());
    EXPECT_EQ(chosen.lfWeight, 700) << "the style stayed bold";
    // The choice gets into the file on the way out, so the program has to end before the file is
    // read.
    CloseAndRunLoop();
    EXPECT_NE(ReadSettings().find("FontSize=" + std::to_string(chosen.lfHeight) + "\n"), std::string::npos)
        << ReadSettings();
}

struct AboutCase {
    const char* description;
    void (*end)();
};

const AboutCase kAboutCases[] = {
    {"OK clicked", [] { Click(IDOK); }},
    {"Enter", [] { PressKey(Qt::Key_Return); }},
    {"Esc", [] { PressKey(Qt::Key_Escape); }},
};

// The icon control shows every opaque pixel of the application icon.
bool ShowsTheApplicationIcon(QWidget* control)
{
    // A missing picture or a control of another size counts as no match, which rules out the text
    // and the button before any pixel is compared.
    QImage icon(FindIconPicture(ApplicationIconResource));
    QImage shown = control->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    if (icon.isNull() || shown.size() != icon.size())
        return false;
    // Pixels that are partly or wholly transparent mix with the dialog's background and so cannot
    // be compared.
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x)
            if (qAlpha(icon.pixel(x, y)) == 255 && shown.pixel(x, y) != icon.pixel(x, y))
                return false;
    return true;
}

class About : public Desktop, public testing::WithParamInterface<AboutCase> {};

// Looks at the dialog's content in one step and ends it in the next, once for each way of closing
// it. The focus must be on OK when it opens and back on the input line afterwards.
TEST_P(About, ShowsTheNameTheVersionAndTheIconAndEnds)
{
    const AboutCase& c = GetParam();
    ASSERT_TRUE(Start());
    RunCommand(AboutCommand, {[] {
                                  QWidget* dialog = WidgetOf(TheDialog);
                                  EXPECT_EQ(dialog->windowTitle(), "About Orlimo");
                                  std::vector<std::string> texts;
                                  bool icon = false;
                                  // Direct children are the dialog's controls; widgets nested
                                  // inside a control have no window text of their own to look for.
                                  for (QWidget* child : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                                      texts.push_back(TextOf(WindowOf(child)));
                                      icon = icon || ShowsTheApplicationIcon(child);
                                  }
                                  EXPECT_NE(std::find(texts.begin(), texts.end(), "Orlimo 1.2"), texts.end());
                                  EXPECT_TRUE(icon) << "icon 1 is not shown";
                                  EXPECT_EQ(FocusId(), IDOK);
                              },
                              [&c] { c.end(); }});
    EXPECT_FALSE(IsWindow(TheDialog));
    EXPECT_EQ(NameOf(GetFocus()), NameOf(Input()));
}

INSTANTIATE_TEST_SUITE_P(Help, About, testing::ValuesIn(kAboutCases), NamedByDescription<AboutCase>());

} // namespace
