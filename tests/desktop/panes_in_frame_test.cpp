// The panes inside the frame: where a first start puts them, the client's scroll bars for a
// pane past its edge, and every way of making a pane active handing the focus to the
// pane's own choice (the input line, the Variables log), with real mouse and key events.
#include "tests/desktop/desktop_fixture.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollBar>

#include "platform/qt/menus.h"

namespace {

// Checks the panes from two sides: Qt widgets give the geometry, scroll bars and menu actions and
// take the mouse events, while window handles give the focus and the active pane. A pane's widget
// sits inside a QMdiSubWindow, whose geometry is relative to the area's viewport, so it can be
// compared with ClientRect() directly. The activation tests first move the focus away with Tab or
// by minimizing, counting on Start() leaving it in the input line, then activate a pane and look
// at where the focus went.
QMdiSubWindow* SubWindowOf(HWND pane)
{
    return qobject_cast<QMdiSubWindow*>(WidgetOf(pane)->parentWidget());
}

QMdiArea* Area() { return qobject_cast<QMdiArea*>(WidgetOf(MdiClient)); }

// The viewport leaves out the scroll bars, so the result shrinks when one appears; ask again after
// anything that may show one.
QRect ClientRect() { return QRect(QPoint(0, 0), Area()->viewport()->size()); }

TEST_F(Desktop, FirstStartPutsTheCommandPaneLeftAndTheVariablesPaneBesideItWithinTheClient)
{
    ASSERT_TRUE(Start());
    QRect client = ClientRect();
    QRect command = SubWindowOf(CommandPane)->geometry();
    QRect variables = SubWindowOf(VariablesPane)->geometry();
    EXPECT_TRUE(client.contains(command)) << command << " in " << client;
    EXPECT_TRUE(client.contains(variables)) << variables << " in " << client;
    EXPECT_FALSE(command.intersects(variables)) << command << " and " << variables;
    EXPECT_EQ(command.topLeft(), QPoint(0, 0));
    // Three fifths of the client, with one pixel allowed for rounding: a client 1000 wide gives
    // 600, one 803 wide gives 481.
    EXPECT_NEAR(command.width(), client.width() * 3 / 5, 1);
    // QRect::right() is the last column inside the rectangle. A pane 600 wide at 0 ends at 599,
    // and its neighbour starts at 600 with no gap.
    EXPECT_EQ(variables.left(), command.right() + 1);
    EXPECT_EQ(variables.right(), client.right());
    EXPECT_EQ(command.height(), client.height());
    EXPECT_EQ(variables.height(), client.height());
    // The input line whole, inside its pane.
    QWidget* input = WidgetOf(Input());
    // The input line's own position is relative to its parent, so it is mapped to the viewport,
    // where the pane's geometry is measured.
    QRect inputInClient(input->mapTo(Area()->viewport(), QPoint(0, 0)), input->size());
    EXPECT_TRUE(command.contains(inputInClient)) << inputInClient << " in " << command;
    EXPECT_FALSE(Area()->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(Area()->verticalScrollBar()->isVisible());
}

struct PastEdgeCase {
    const char* description;
    QPoint place; // from the client's far corner
    bool across, down;
};

// The pane is moved to this place at a size of 300 by 250. With {-100, -400} it runs 200 pixels
// past the right edge and ends 150 above the bottom; with {-500, -60} it ends 200 short of the
// right edge and runs 190 past the bottom.
const PastEdgeCase kPastEdgeCases[] = {
    {"past the right edge", {-100, -400}, true, false},
    {"past the bottom edge", {-500, -60}, false, true},
    {"past both", {-80, -60}, true, true},
};

class PaneMovedPastTheEdge : public Desktop, public testing::WithParamInterface<PastEdgeCase> {};

TEST_P(PaneMovedPastTheEdge, GivesTheClientScrollBarsThatReachIt)
{
    const PastEdgeCase& c = GetParam();
    ASSERT_TRUE(Start());
    // bottomRight() is the last pixel inside, so one is added each way: a client of 1000 by 700
    // gives (1000, 700), and {-100, -400} puts the pane at (900, 300).
    QPoint corner = ClientRect().bottomRight() + QPoint(1, 1) + c.place;
    MoveWindow(CommandPane, corner.x(), corner.y(), 300, 250, TRUE);
    Pump();
    QScrollBar* across = Area()->horizontalScrollBar();
    QScrollBar* down = Area()->verticalScrollBar();
    // Only a missing bar fails; a bar the case didn't ask for is accepted, as one bar takes room
    // from the other direction.
    EXPECT_TRUE(across->isVisible() || !c.across);
    EXPECT_TRUE(down->isVisible() || !c.down);
    across->setValue(across->maximum());
    down->setValue(down->maximum());
    Pump();
    // Read after scrolling, which moves the sub-windows within the viewport; the geometry from
    // before would still lie past the edge.
    QRect command = SubWindowOf(CommandPane)->geometry();
    EXPECT_TRUE(ClientRect().contains(command)) << "scrolled all the way, " << command << " in " << ClientRect();
}

INSTANTIATE_TEST_SUITE_P(Client, PaneMovedPastTheEdge, testing::ValuesIn(kPastEdgeCases),
                         NamedByDescription<PastEdgeCase>());

// A point of the sub-window's title bar, away from its buttons.
QPoint TitleBarOf(QMdiSubWindow* sub)
{
    // Half the height above the inner widget is the middle of the title bar: with the widget at
    // 30, y is 15.
    return QPoint(sub->width() / 3, sub->widget()->geometry().top() / 2);
}

void ChooseFromWindowMenu(const char* title)
{
    QMenu* menu = QtMenuOf(GetSubMenu(GetMenu(FrameWindow), 3));
    // The menu is never shown, so the signals of an opening and a closing are sent by hand, and
    // whatever refreshes the items on opening runs before they are searched.
    emit menu->aboutToShow();
    for (QAction* action : menu->actions())
        if (action->text().contains(title))
            action->trigger();
    emit menu->aboutToHide();
    Desktop::Pump();
}

struct ActivationCase {
    const char* description;
    void (*arrange)(); // leaves the other pane active, the focus in its log
    void (*activate)();
    HWND (*focus)(); // where the newly active pane puts the focus
};

// Two steps of the Tab cycle, from the input line through the Command log; it needs the focus in
// the input line to begin with.
void FocusInVariablesLog()
{
    Desktop::Press(Qt::Key_Tab);
    Desktop::Press(Qt::Key_Tab);
}

void FocusInCommandLog() { Desktop::Press(Qt::Key_Tab); }

// The pane stays the active one as an icon, as the Window menu's check shows, but its input line
// loses the focus.
void MinimizeCommandPane()
{
    SendMessage(CommandPane, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    Desktop::Pump();
}

void ClickTitleBar(HWND pane)
{
    QTest::mouseClick(SubWindowOf(pane), Qt::LeftButton, {}, TitleBarOf(SubWindowOf(pane)));
    Desktop::Pump();
}

const ActivationCase kActivationCases[] = {
    {"a click on the Command pane's title bar", FocusInVariablesLog, [] { ClickTitleBar(CommandPane); },
     Desktop::Input},
    {"a click inside the Command log", FocusInVariablesLog,
     [] {
         auto* log = qobject_cast<QAbstractScrollArea*>(WidgetOf(Desktop::CommandLog()));
         // A scroll area gets its mouse events through its viewport, so the click goes there. The
         // log is what is clicked, yet the focus is expected in the input line.
         QTest::mouseClick(log->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
         Desktop::Pump();
     },
     Desktop::Input},
    {"the Window menu's Command item", FocusInVariablesLog, [] { ChooseFromWindowMenu("Command"); }, Desktop::Input},
    {"Ctrl F6 to the Command pane", FocusInVariablesLog,
     [] {
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, Qt::ControlModifier);
         Desktop::Pump();
     },
     Desktop::Input},
    {"restoring the Command pane from its icon's menu", MinimizeCommandPane,
     [] {
         for (QAction* action : SubWindowOf(CommandPane)->systemMenu()->actions())
             if (action->text().contains("Restore"))
                 action->trigger();
         Desktop::Pump();
     },
     Desktop::Input},
    {"a click on the Variables pane's title bar", FocusInCommandLog, [] { ClickTitleBar(VariablesPane); },
     Desktop::VariablesLog},
    {"the Window menu's Variables item", FocusInCommandLog, [] { ChooseFromWindowMenu("Variables"); },
     Desktop::VariablesLog},
};

class Activation : public Desktop, public testing::WithParamInterface<ActivationCase> {};

TEST_P(Activation, GivesTheFocusToWhatThePaneChooses)
{
    const ActivationCase& c = GetParam();
    ASSERT_TRUE(Start());
    c.arrange();
    HWND before = GetFocus();
    // If the focus were already at its goal, the case would pass without the activation doing
    // anything.
    ASSERT_NE(NameOf(before), NameOf(c.focus()));
    c.activate();
    EXPECT_FALSE(IsIconic(CommandPane));
    EXPECT_EQ(NameOf(GetFocus()), NameOf(c.focus()));
    // The window with the focus is a direct child of its pane, so its parent is the pane that must
    // now be active.
    HWND pane = GetParent(c.focus());
    EXPECT_EQ(NameOf(reinterpret_cast<HWND>(SendMessage(MdiClient, WM_MDIGETACTIVE, 0, 0))), NameOf(pane));
    // Goes beyond the reported focus: keys really typed must reach the input line and be
    // calculated, 7*6 giving 42 in the log.
    if (c.focus() == Input()) {
        Type("7*6");
        Press(Qt::Key_Return);
        EXPECT_NE(TextOf(CommandLog()).find("ans = 42"), std::string::npos) << TextOf(CommandLog());
    }
}

INSTANTIATE_TEST_SUITE_P(Panes, Activation, testing::ValuesIn(kActivationCases),
                         NamedByDescription<ActivationCase>());

struct CheckCase {
    const char* description;
    void (*arrange)();
    const char* checked; // the title of the one pane that carries a check
};

const CheckCase kCheckCases[] = {
    {"the Command pane active", [] {}, "Command"},
    {"the Variables pane active", [] { ChooseFromWindowMenu("Variables"); }, "Variables"},
    {"the Command pane minimized, still active", MinimizeCommandPane, "Command"},
};

class WindowMenu : public Desktop, public testing::WithParamInterface<CheckCase> {};

TEST_P(WindowMenu, ChecksTheActivePaneAloneAndShowsNoBoxBesideTheOthers)
{
    ASSERT_TRUE(Start());
    GetParam().arrange();
    QMenu* menu = QtMenuOf(GetSubMenu(GetMenu(FrameWindow), 3));
    emit menu->aboutToShow();
    int panes = 0;
    for (QAction* action : menu->actions()) {
        // Counts the items that name a pane, so that the test can't pass on a menu that lists
        // none.
        panes += action->text().contains("Command") || action->text().contains("Variables") ? 1 : 0;
        bool expected = action->text().contains(GetParam().checked);
        EXPECT_EQ(action->isChecked(), expected) << action->text().toStdString();
        // Qt can draw an empty box for an item that is checkable but not checked, so only the
        // checked item may be checkable.
        EXPECT_EQ(action->isCheckable(), expected) << action->text().toStdString();
    }
    emit menu->aboutToHide();
    EXPECT_EQ(panes, 2);
}

INSTANTIATE_TEST_SUITE_P(Panes, WindowMenu, testing::ValuesIn(kCheckCases), NamedByDescription<CheckCase>());

// The command toggles the setting, which is on after a first start: the first message turns it
// off, the second on again. While it is off, no item of that popup may be checkable.
TEST_F(Desktop, SaveLayoutOnExitShowsNoBoxOnceUnchecked)
{
    ASSERT_TRUE(Start());
    SendMessage(FrameWindow, WM_COMMAND, SaveLayoutCommand, 0);
    QMenu* options = QtMenuOf(GetSubMenu(GetMenu(FrameWindow), 2));
    for (QAction* action : options->actions())
        EXPECT_FALSE(action->isCheckable()) << action->text().toStdString();
    SendMessage(FrameWindow, WM_COMMAND, SaveLayoutCommand, 0);
    EXPECT_EQ(MenuState(SaveLayoutCommand) & MF_CHECKED, MF_CHECKED);
}

} // namespace
