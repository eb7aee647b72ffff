// A log's selection shows only while the log has the focus: left for another window it
// stays (EM_GETSEL, the Edit commands) but is drawn as the text around it, and it shows
// again when the focus comes back. A menu opened from the menu bar leaves it shown.
#include "tests/desktop/desktop_fixture.h"

#include <QImage>
#include <QMenuBar>
#include <QPalette>

namespace {

// The pixels of the log drawn in a selection's colour, active or inactive.
int SelectionPixels(HWND log)
{
    QImage shown = WidgetOf(log)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QPalette colours = QApplication::palette();
    QRgb active = colours.color(QPalette::Active, QPalette::Highlight).rgb();
    QRgb inactive = colours.color(QPalette::Inactive, QPalette::Highlight).rgb();
    int count = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            count += shown.pixel(x, y) == active || shown.pixel(x, y) == inactive;
    return count;
}

void PressOnPopupOrFocus(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QWidget* target = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : QApplication::focusWidget();
    ASSERT_NE(target, nullptr) << "no widget takes the key";
    QTest::keyClick(target, key, modifiers);
    Desktop::Pump();
}

void ClickInputLine()
{
    QWidget* input = WidgetOf(Desktop::Input());
    Desktop::MoveAndClick(input, input->rect().center());
    Desktop::Pump();
}

void Tab() { Desktop::Press(Qt::Key_Tab); }

// Tab goes from the input line to the Command log, the Variables log, the input line again.
void TabTo(HWND window)
{
    for (int i = 0; i < 3 && GetFocus() != window; ++i)
        Tab();
    ASSERT_EQ(Desktop::NameOf(GetFocus()), Desktop::NameOf(window));
}

void OpenMenu(Qt::Key letter)
{
    PressOnPopupOrFocus(letter, Qt::AltModifier);
    ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "the menu did not open";
}

struct AwayCase {
    const char* description;
    HWND (*log)();
    void (*leave)();
    void (*comeBack)(); // null: Tab until the focus is in the log
    bool shownAway;
};

const AwayCase kAwayCases[] = {
    {"the Variables log left for the input line by Tab", Desktop::VariablesLog, Tab, nullptr, false},
    {"the Command log left for the Variables log by Tab", Desktop::CommandLog, Tab, nullptr, false},
    {"the Command log left by a click on the input line", Desktop::CommandLog, ClickInputLine, nullptr, false},
    {"the Command log under the Edit menu opened by Alt+E and closed by Esc twice", Desktop::CommandLog,
     [] { OpenMenu(Qt::Key_E); },
     [] {
         PressOnPopupOrFocus(Qt::Key_Escape);
         PressOnPopupOrFocus(Qt::Key_Escape);
     },
     true},
    {"the Command log left for the Variables pane chosen in the Window menu", Desktop::CommandLog,
     [] {
         OpenMenu(Qt::Key_W);
         PressOnPopupOrFocus(Qt::Key_1);
         ASSERT_EQ(Desktop::NameOf(GetFocus()), Desktop::NameOf(Desktop::VariablesLog()));
     },
     nullptr, false},
    {"the Command log left for the menu bar by Alt, then for the input line by a click", Desktop::CommandLog,
     [] {
         PressOnPopupOrFocus(Qt::Key_Alt);
         ASSERT_NE(qobject_cast<QMenuBar*>(QApplication::focusWidget()), nullptr) << "the menu bar has no keys";
         ClickInputLine();
     },
     nullptr, false},
};

class LogSelection : public Desktop, public testing::WithParamInterface<AwayCase> {};

TEST_P(LogSelection, ShowsOnlyWhileTheLogHasTheFocusAndStaysForTheProgram)
{
    const AwayCase& c = GetParam();
    ASSERT_TRUE(Start());
    HWND log = c.log();
    Type("6*7");
    Press(Qt::Key_Return);
    TabTo(log);
    SendMessage(log, EM_SETSEL, 0, MAKELONG(0, static_cast<uint32_t>(-1)));
    Pump();
    LRESULT selection = SendMessage(log, EM_GETSEL, 0, 0);
    ASSERT_GT(HIWORD(selection), LOWORD(selection));
    EXPECT_GT(SelectionPixels(log), 0) << "no selection drawn while the log has the focus";

    c.leave();
    EXPECT_EQ(SendMessage(log, EM_GETSEL, 0, 0), selection) << "the selection went";
    EXPECT_EQ(SelectionPixels(log) > 0, c.shownAway) << "with the focus in " << NameOf(GetFocus());

    if (c.comeBack)
        c.comeBack();
    else
        TabTo(log);
    EXPECT_EQ(NameOf(GetFocus()), NameOf(log));
    EXPECT_EQ(SendMessage(log, EM_GETSEL, 0, 0), selection);
    EXPECT_GT(SelectionPixels(log), 0) << "the selection did not show again";
}

INSTANTIATE_TEST_SUITE_P(Logs, LogSelection, testing::ValuesIn(kAwayCases), NamedByDescription<AwayCase>());

} // namespace
