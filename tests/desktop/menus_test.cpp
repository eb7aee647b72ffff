// The menu bar as a user drives it, with real key and mouse events: a menu opened and
// closed leaves the focus where it was, and the Edit commands by menu and by accelerator
// act in the input line and in both logs.
#include "tests/desktop/desktop_fixture.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {

QMenuBar* MenuBar() { return qobject_cast<QMainWindow*>(WidgetOf(FrameWindow))->menuBar(); }

QAction* PopupAction(int position) { return MenuBar()->actions().at(position); }

void ClickMenuBar(int position)
{
    QTest::mouseClick(MenuBar(), Qt::LeftButton, {}, MenuBar()->actionGeometry(PopupAction(position)).center());
    Desktop::Pump();
}

void PressOnPopupOrFocus(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QWidget* target = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : QApplication::focusWidget();
    ASSERT_NE(target, nullptr) << "no widget takes the key";
    QTest::keyClick(target, key, modifiers);
    Desktop::Pump();
}

struct CancelCase {
    const char* description;
    void (*openAndCancel)(int position);
};

const CancelCase kCancelCases[] = {
    {"Alt and the letter, then Esc twice",
     [](int position) {
         const char letters[] = "FEOWH";
         PressOnPopupOrFocus(static_cast<Qt::Key>(letters[position]), Qt::AltModifier);
         ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "the menu did not open";
         PressOnPopupOrFocus(Qt::Key_Escape);
         PressOnPopupOrFocus(Qt::Key_Escape);
     }},
    // The first Esc closes the popup and leaves the menu bar to the keyboard, as after Alt.
    {"a click on the menu, then Esc twice",
     [](int position) {
         ClickMenuBar(position);
         ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "the menu did not open";
         PressOnPopupOrFocus(Qt::Key_Escape);
         PressOnPopupOrFocus(Qt::Key_Escape);
     }},
    {"a click on the menu, then another click on it",
     [](int position) {
         ClickMenuBar(position);
         ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "the menu did not open";
         QWidget* popup = QApplication::activePopupWidget();
         QPoint onBar = popup->mapFromGlobal(MenuBar()->mapToGlobal(MenuBar()->actionGeometry(PopupAction(position)).center()));
         QTest::mouseClick(popup, Qt::LeftButton, {}, onBar);
         Desktop::Pump();
     }},
};

class MenuCancelled : public Desktop, public testing::WithParamInterface<CancelCase> {};

TEST_P(MenuCancelled, LeavesTheFocusWhereItWasForEachOfTheFiveMenus)
{
    ASSERT_TRUE(Start());
    for (HWND field : {Input(), CommandLog(), VariablesLog()}) {
        for (int position = 0; position < 5; ++position) {
            SetFocus(field);
            Pump();
            GetParam().openAndCancel(position);
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "menu " << position << " stayed open";
            EXPECT_EQ(NameOf(GetFocus()), NameOf(field)) << "menu " << position;
        }
    }
    SetFocus(Input());
    Pump();
    GetParam().openAndCancel(1);
    Type("6*7");
    Press(Qt::Key_Return);
    EXPECT_NE(TextOf(CommandLog()).find("ans = 42"), std::string::npos) << TextOf(CommandLog());
}

INSTANTIATE_TEST_SUITE_P(Menus, MenuCancelled, testing::ValuesIn(kCancelCases), NamedByDescription<CancelCase>());

void Select(HWND edit, int start, int end)
{
    SendMessage(edit, EM_SETSEL, 0, MAKELONG(static_cast<uint32_t>(start), static_cast<uint32_t>(end)));
}

// Chooses the Edit item with the mouse, as a user does: onto Edit and a click, onto the item
// and a click.
void ChooseEditItem(UINT command)
{
    Desktop::MoveAndClick(MenuBar(), MenuBar()->actionGeometry(PopupAction(1)).center());
    Desktop::Pump();
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(popup, nullptr) << "the Edit menu did not open";
    for (QAction* action : popup->actions())
        if (!action->isSeparator() && action->data().toUInt() == command)
            Desktop::MoveAndClick(popup, popup->actionGeometry(action).center());
    Desktop::Pump();
    if (QApplication::activePopupWidget()) { // a grayed item leaves the menu open
        PressOnPopupOrFocus(Qt::Key_Escape);
        PressOnPopupOrFocus(Qt::Key_Escape);
    }
}

struct Way {
    const char* name;
    void (*choose)(UINT command);
};

// Alt and E open the Edit menu, the item's own letter chooses it.
void ChooseEditItemByKeyboard(UINT command)
{
    PressOnPopupOrFocus(Qt::Key_E, Qt::AltModifier);
    ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "the Edit menu did not open";
    Qt::Key letter = command == WM_CUT ? Qt::Key_T : command == WM_COPY ? Qt::Key_C : command == WM_PASTE ? Qt::Key_P : Qt::Key_U;
    PressOnPopupOrFocus(letter);
    while (QApplication::activePopupWidget() || qobject_cast<QMenuBar*>(QApplication::focusWidget()))
        PressOnPopupOrFocus(Qt::Key_Escape); // a grayed item leaves the menu open
}

const Way kWays[] = {
    {"menu", ChooseEditItem},
    {"keyboard menu", ChooseEditItemByKeyboard},
    {"accelerator",
     [](UINT command) {
         Qt::Key key = command == WM_CUT ? Qt::Key_X : command == WM_COPY ? Qt::Key_C : command == WM_PASTE ? Qt::Key_V : Qt::Key_Z;
         PressOnPopupOrFocus(key, Qt::ControlModifier);
     }},
};

struct EditCommandCase {
    const char* description;
    HWND (*field)();
    UINT command;
    int start, end;         // the selection before the command
    const char* clipboard;  // before the command
    const char* text;       // the field's text after it
    const char* clipboardAfter;
};

// The input line holds "12+34" typed, the Command log and the Variables log a new worksheet.
const EditCommandCase kEditCommandCases[] = {
    {"Copy in the input line", Desktop::Input, WM_COPY, 0, 2, "x", "12+34", "12"},
    {"Cut in the input line", Desktop::Input, WM_CUT, 2, 5, "x", "12", "+34"},
    {"Paste in the input line", Desktop::Input, WM_PASTE, 0, 2, "9", "9+34", "9"},
    {"Undo in the input line", Desktop::Input, WM_UNDO, 5, 5, "x", "", "x"},
    {"Copy in the Command log", Desktop::CommandLog, WM_COPY, 0, 2, "x", nullptr, "Pi"},
    {"Cut in the Command log", Desktop::CommandLog, WM_CUT, 0, 2, "x", nullptr, "x"},
    {"Paste in the Command log", Desktop::CommandLog, WM_PASTE, 0, 2, "9", nullptr, "9"},
    {"Copy in the Variables log", Desktop::VariablesLog, WM_COPY, 0, 2, "x", nullptr, "Pi"},
    {"Cut in the Variables log", Desktop::VariablesLog, WM_CUT, 0, 2, "x", nullptr, "x"},
};

class EditCommand : public Desktop, public testing::WithParamInterface<EditCommandCase> {};

TEST_P(EditCommand, ActsOnTheFocusFieldByMenuAndByAccelerator)
{
    const EditCommandCase& c = GetParam();
    for (const Way& way : kWays) {
        ASSERT_TRUE(Start());
        Type("12+34");
        std::string logText = TextOf(c.field());
        SetFocus(c.field());
        Select(c.field(), c.start, c.end);
        QGuiApplication::clipboard()->setText(c.clipboard);
        Pump();
        way.choose(c.command);
        EXPECT_EQ(TextOf(c.field()), c.text ? c.text : logText) << way.name;
        EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), c.clipboardAfter) << way.name;
        EXPECT_EQ(NameOf(GetFocus()), NameOf(c.field())) << way.name;
        TearDown();
        SetUp();
    }
}

INSTANTIATE_TEST_SUITE_P(Menus, EditCommand, testing::ValuesIn(kEditCommandCases),
                         NamedByDescription<EditCommandCase>());

} // namespace
