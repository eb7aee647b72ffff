// Results out and names in, with real mouse and key events: the context menu of the input
// line and the logs (its items enabled as the Edit menu's are, Copy Value and Copy Line),
// Ctrl+Shift+C for the last result, and a double click on a variable typing its name.
#include "tests/desktop/desktop_fixture.h"

#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <functional>
#include <map>
#include <sstream>
#include <vector>

namespace {

QPlainTextEdit* LogWidget(HWND log) { return qobject_cast<QPlainTextEdit*>(WidgetOf(log)); }

std::vector<std::string> LinesOf(const std::string& text)
{
    std::vector<std::string> lines;
    size_t from = 0;
    for (size_t end; (end = text.find("\r\n", from)) != std::string::npos; from = end + 2)
        lines.push_back(text.substr(from, end - from));
    lines.push_back(text.substr(from));
    return lines;
}

// The line of the log that holds the text, the nth time it appears (from 0).
int LineHolding(HWND log, const std::string& text, int nth)
{
    std::vector<std::string> lines = LinesOf(Desktop::TextOf(log));
    for (size_t line = 0; line < lines.size(); ++line)
        if (lines[line] == text && nth-- == 0)
            return static_cast<int>(line);
    ADD_FAILURE() << "no line \"" << text << "\" in the log";
    return 0;
}

// A point on the log's line, a little into its text, in the viewport's coordinates.
QPoint PointOnLine(HWND log, int line)
{
    QPlainTextEdit* text = LogWidget(log);
    QTextCursor cursor(text->document()->findBlockByNumber(line));
    return text->cursorRect(cursor).center() + QPoint(3, 0);
}

std::string WithoutMnemonic(QString text) { return text.remove(u'&').toStdString(); }

// The items of a context menu, by text: enabled or not.
using MenuItems = std::map<std::string, bool>;

// Runs `open`, which opens the context menu; once it shows, its items are read and `item`
// is chosen with the mouse (none, or a grayed one: Esc closes the menu).
MenuItems UseContextMenu(const std::function<void()>& open, const std::string& item)
{
    MenuItems items;
    bool shown = false;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!popup || shown)
            return;
        shown = true;
        QAction* chosen = nullptr;
        for (QAction* action : popup->actions()) {
            if (action->isSeparator())
                continue;
            items[WithoutMnemonic(action->text())] = action->isEnabled();
            if (WithoutMnemonic(action->text()) == item && action->isEnabled())
                chosen = action;
        }
        if (chosen)
            Desktop::MoveAndClick(popup, popup->actionGeometry(chosen).center());
        if (QApplication::activePopupWidget() == popup)
            QTest::keyClick(popup, Qt::Key_Escape);
    });
    ticker.start(5);
    open();
    ticker.stop();
    EXPECT_TRUE(shown) << "the context menu did not open";
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the context menu stayed open";
    return items;
}

void RightClickLine(HWND log, int line)
{
    Desktop::MoveAndClick(LogWidget(log)->viewport(), PointOnLine(log, line), Qt::RightButton);
    Desktop::Pump();
}

// The caret onto the line's start, then the Menu key.
void MenuKeyOnLine(HWND log, int line)
{
    SetFocus(log);
    auto start = static_cast<uint32_t>(SendMessage(log, EM_LINEINDEX, static_cast<WPARAM>(line), 0));
    SendMessage(log, EM_SETSEL, 0, MAKELONG(start, start));
    Desktop::Pump();
    Desktop::Press(Qt::Key_Menu);
}

struct Opening {
    const char* name;
    void (*open)(HWND log, int line);
};

const Opening kOpenings[] = {{"right click", RightClickLine}, {"Menu key", MenuKeyOnLine}};

std::string Clipboard() { return QGuiApplication::clipboard()->text().toStdString(); }

struct LogLineCase {
    const char* description;
    HWND (*log)();
    const char* line; // the log's line, its nth appearance
    int nth;
    const char* value; // what Copy Value copies; null: the item is grayed
};

// Typed: "x = 2", "-1.5e-7", "1/0", "2+"; the echo of "x = 2" reads as its result does.
const LogLineCase kLogLineCases[] = {
    {"a result line", Desktop::CommandLog, "x = 2", 1, "2"},
    {"an ans line", Desktop::CommandLog, "ans = -1.5e-07", 0, "-1.5e-07"},
    {"an echo line shaped as a result", Desktop::CommandLog, "x = 2", 0, nullptr},
    {"an echo line", Desktop::CommandLog, "-1.5e-7", 0, nullptr},
    {"a caret line", Desktop::CommandLog, "  ^ Error: expression syntax.", 0, nullptr},
    {"a report line", Desktop::CommandLog, "Error: divide by 0", 0, nullptr},
    {"a line of the Variables log", Desktop::VariablesLog, "x = 2", 0, "2"},
};

class LogLineMenu : public Desktop, public testing::WithParamInterface<LogLineCase> {
protected:
    void StartAndType()
    {
        ASSERT_TRUE(Start());
        for (const char* line : {"x = 2", "-1.5e-7", "1/0", "2+"}) {
            Type(line);
            Press(Qt::Key_Return);
        }
    }
};

TEST_P(LogLineMenu, CopiesTheValueOrGraysItAndCopiesTheLineAlone)
{
    const LogLineCase& c = GetParam();
    for (const Opening& opening : kOpenings) {
        StartAndType();
        HWND log = c.log();
        int line = LineHolding(log, c.line, c.nth);
        std::string before = TextOf(log);
        QGuiApplication::clipboard()->setText("kept");
        MenuItems items = UseContextMenu([&] { opening.open(log, line); }, "Copy Value");
        MenuItems expected{{"Copy", false}, {"Select All", true}, {"Copy Value", c.value != nullptr}, {"Copy Line", true}};
        EXPECT_EQ(items, expected) << opening.name;
        EXPECT_EQ(Clipboard(), c.value ? c.value : "kept") << opening.name;
        UseContextMenu([&] { opening.open(log, line); }, "Copy Line");
        EXPECT_EQ(Clipboard(), c.line) << opening.name;
        EXPECT_EQ(TextOf(log), before) << opening.name;
        EXPECT_EQ(LOWORD(SendMessage(log, EM_GETSEL, 0, 0)), HIWORD(SendMessage(log, EM_GETSEL, 0, 0)))
            << opening.name << ": the copy left a selection";
        TearDown();
        SetUp();
    }
}

INSTANTIATE_TEST_SUITE_P(CopyOut, LogLineMenu, testing::ValuesIn(kLogLineCases), NamedByDescription<LogLineCase>());

struct EnablingCase {
    const char* description;
    HWND (*field)();
    int start, end;        // the selection when the menu opens; -1: the end of the text
    const char* clipboard; // null: empty
    MenuItems items;
    const char* choose;
    const char* clipboardAfter;
    const char* inputAfter; // the input line's text after the choice
};

// The input line holds "12+34"; a new worksheet's Command log shows its constants' results
// and an empty line after them, the Variables log the constants.
const EnablingCase kEnablingCases[] = {
    {"input line with a selection", Desktop::Input, 0, 2, "9",
     {{"Copy", true}, {"Paste", true}, {"Select All", true}}, "Copy", "12", "12+34"},
    {"input line without a selection", Desktop::Input, 2, 2, "9",
     {{"Copy", false}, {"Paste", true}, {"Select All", true}}, "Paste", "9", "129+34"},
    {"input line with an empty clipboard", Desktop::Input, 0, 2, nullptr,
     {{"Copy", true}, {"Paste", false}, {"Select All", true}}, "Paste", "", "12+34"},
    {"input line, Select All then Copy", Desktop::Input, 1, 1, nullptr,
     {{"Copy", false}, {"Paste", false}, {"Select All", true}}, "Select All", "", "12+34"},
    {"Variables log with a selection", Desktop::VariablesLog, 0, 2, "9",
     {{"Copy", true}, {"Select All", true}, {"Copy Value", true}, {"Copy Line", true}}, "Copy", "Pi", "12+34"},
    {"Command log, its first result", Desktop::CommandLog, 0, 0, "9",
     {{"Copy", false}, {"Select All", true}, {"Copy Value", true}, {"Copy Line", true}}, "Copy Value",
     "3.14159265358979", "12+34"},
    {"Command log, its empty last line", Desktop::CommandLog, -1, -1, "9",
     {{"Copy", false}, {"Select All", true}, {"Copy Value", false}, {"Copy Line", false}}, "Copy Line", "9", "12+34"},
};

class MenuEnabling : public Desktop, public testing::WithParamInterface<EnablingCase> {};

TEST_P(MenuEnabling, FollowsTheEditMenusRules)
{
    const EnablingCase& c = GetParam();
    ASSERT_TRUE(Start());
    Type("12+34");
    SetFocus(c.field());
    auto end = static_cast<int>(SendMessage(c.field(), WM_GETTEXTLENGTH, 0, 0));
    SendMessage(c.field(), EM_SETSEL, 0,
                MAKELONG(static_cast<uint32_t>(c.start < 0 ? end : c.start), static_cast<uint32_t>(c.end < 0 ? end : c.end)));
    if (c.clipboard)
        QGuiApplication::clipboard()->setText(c.clipboard);
    Pump();
    MenuItems items = UseContextMenu([] { Press(Qt::Key_Menu); }, c.choose);
    EXPECT_EQ(items, c.items);
    EXPECT_EQ(Clipboard(), c.clipboardAfter);
    EXPECT_EQ(TextOf(Input()), c.inputAfter);
    EXPECT_EQ(NameOf(GetFocus()), NameOf(c.field()));
}

INSTANTIATE_TEST_SUITE_P(CopyOut, MenuEnabling, testing::ValuesIn(kEnablingCases), NamedByDescription<EnablingCase>());

TEST_F(Desktop, SelectAllFromTheInputLinesMenuSelectsItsWholeText)
{
    ASSERT_TRUE(Start());
    Type("12+34");
    UseContextMenu([] { Press(Qt::Key_Menu); }, "Select All");
    EXPECT_EQ(SendMessage(Input(), EM_GETSEL, 0, 0), MAKELONG(0, 5));
}

TEST_F(Desktop, RightClickOnTheInputLineOpensItsMenu)
{
    ASSERT_TRUE(Start());
    Type("12+34");
    MenuItems items = UseContextMenu(
        [] {
            MoveAndClick(WidgetOf(Input()), QPoint(4, 4), Qt::RightButton);
            Pump();
        },
        "");
    EXPECT_EQ(items, (MenuItems{{"Copy", false}, {"Paste", false}, {"Select All", true}}));
}

struct LastValueCase {
    const char* description;
    std::vector<const char*> typed;
    HWND (*focus)();
    const char* clipboardAfter; // the clipboard held "kept" before
};

// The Command log is emptied first: a new worksheet shows its constants as results.

const LastValueCase kLastValueCases[] = {
    {"the last result, from the input line", {"x = 2", "-1.5e-7"}, Desktop::Input, "-1.5e-07"},
    {"past a report and an empty line", {"x = 2", "1/0", ""}, Desktop::Input, "2"},
    {"the last of a line's results", {"a = 1; b = 3"}, Desktop::Input, "3"},
    {"from the Variables log", {"x = 2"}, Desktop::VariablesLog, "2"},
    {"from the Command log", {"x = 2"}, Desktop::CommandLog, "2"},
    {"no result: the clipboard stays", {"1/0", "2+"}, Desktop::Input, "kept"},
};

class LastValue : public Desktop, public testing::WithParamInterface<LastValueCase> {};

TEST_P(LastValue, CtrlShiftCCopiesIt)
{
    const LastValueCase& c = GetParam();
    ASSERT_TRUE(Start());
    SendMessage(CommandPane, WM_CLEAR, 0, 0);
    for (const char* line : c.typed) {
        Type(line);
        Press(Qt::Key_Return);
    }
    SetFocus(c.focus());
    QGuiApplication::clipboard()->setText("kept");
    Pump();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    Pump();
    EXPECT_EQ(Clipboard(), c.clipboardAfter);
    EXPECT_EQ(NameOf(GetFocus()), NameOf(c.focus()));
}

INSTANTIATE_TEST_SUITE_P(CopyOut, LastValue, testing::ValuesIn(kLastValueCases), NamedByDescription<LastValueCase>());

struct InsertCase {
    const char* description;
    WPARAM maxInp;
    std::string input; // before the double click
    int caret;
    std::string inputAfter;
};

const std::string kFull40(40, '1');
const std::string kFull38(38, '1');

const InsertCase kInsertCases[] = {
    {"into an empty line", 100, "", 0, "width"},
    {"at the caret", 100, "1+*2", 2, "1+width*2"},
    {"a full line takes no more", 40, kFull40, 20, kFull40},
    {"as much as typing would fit", 40, kFull38, 38, kFull38 + "wi"},
};

class NameInsert : public Desktop, public testing::WithParamInterface<InsertCase> {};

TEST_P(NameInsert, DoubleClickOnAVariableTypesItsName)
{
    const InsertCase& c = GetParam();
    ASSERT_TRUE(Start());
    Type("width = 3");
    Press(Qt::Key_Return);
    SendMessage(CommandPane, EM_LIMITTEXT, c.maxInp, MAKELONG(Settings.DelOut, Settings.MaxOut));
    SendMessage(Input(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(c.input.c_str()));
    SendMessage(Input(), EM_SETSEL, 0, MAKELONG(static_cast<uint32_t>(c.caret), static_cast<uint32_t>(c.caret)));
    SetFocus(VariablesLog());
    Pump();
    QTest::mouseDClick(LogWidget(VariablesLog())->viewport(), Qt::LeftButton, {},
                       PointOnLine(VariablesLog(), LineHolding(VariablesLog(), "width = 3", 0)));
    Pump();
    EXPECT_EQ(TextOf(Input()), c.inputAfter);
    EXPECT_EQ(NameOf(GetFocus()), NameOf(Input()));
}

INSTANTIATE_TEST_SUITE_P(CopyOut, NameInsert, testing::ValuesIn(kInsertCases), NamedByDescription<InsertCase>());

} // namespace
