// The "Edit" control's messages as the panes rely on them: Windows-1252 text, "\r\n"
// (two characters) between lines, display lines in a wrapping log, selection and its
// scroll flag, the text handle, the typing limit, clicks and focus.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <cstring>
#include <string>
#include <vector>

#include "platform/qt/fonts.h"
#include "platform/qt/peers.h"
#include "platform/qt/windows1252.h"
#include "platform/user.h"

namespace {

// The three children of the panes, and an editable multi-line control.
constexpr LONG InputLine = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL;
// Without ES_AUTOHSCROLL a multi-line control breaks long lines at its width, and its line numbers
// then count the rows shown. Adding that flag, as UnwrappedLog does, keeps a line in one row.
constexpr LONG WrappedLog = WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY;
constexpr LONG UnwrappedLog = WrappedLog | ES_AUTOHSCROLL;
constexpr LONG EditableText = WS_CHILD | WS_VISIBLE | ES_MULTILINE;
// For the tests whose lines are too short to wrap: the answers must be the same in both kinds of
// log.
constexpr LONG Logs[] = {WrappedLog, UnwrappedLog};

// A WM_COMMAND from a control, taken apart. The id and the handle should name the same control,
// and comparing both shows that they do.
struct Notification {
    uint32_t code;
    uint32_t id;
    HWND control;
    bool operator==(const Notification&) const = default;
};

// Filled by ParentProc for as long as a parent window lives. SetUp empties it, and a test that
// looks at one action empties it again just before that action.
std::vector<Notification> Notifications;

LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The high word of wParam is the notification code, the low word the control's id, and lParam
    // the control's handle. The message still goes on to DefWindowProc, so recording it changes
    // nothing.
    if (message == WM_COMMAND)
        Notifications.push_back({HIWORD(static_cast<LPARAM>(wParam)), LOWORD(static_cast<LPARAM>(wParam)),
                                 reinterpret_cast<HWND>(lParam)});
    return DefWindowProc(window, message, wParam, lParam);
}

LRESULT Send(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    return SendMessage(window, message, wParam, lParam);
}

LPARAM Range(int start, int end)
{
    // Start goes in the low word and end in the high word, cut to 16 bits each: -1 becomes 0xFFFF,
    // which the control takes as the end of the text. The same packing serves as x and y for mouse
    // messages.
    return MAKELONG(static_cast<uint32_t>(start), static_cast<uint32_t>(end));
}

std::string TextOf(HWND edit)
{
    // WM_GETTEXTLENGTH leaves out the terminator and WM_GETTEXT needs room for it, so the buffer
    // is one longer; resizing to the count copied drops it again. "ab" takes a buffer of 3 and
    // comes back with a count of 2.
    std::string text(static_cast<size_t>(Send(edit, WM_GETTEXTLENGTH)) + 1, '\0');
    text.resize(static_cast<size_t>(Send(edit, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

void SetText(HWND edit, const std::string& text)
{
    Send(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// As the panes append: the caret to the end, then the text replaces the empty selection.
void Append(HWND edit, const std::string& text)
{
    // The length serves as a position because a line break counts as two characters in both. Equal
    // ends make an empty selection, so the replacement inserts and deletes nothing.
    auto end = static_cast<int>(Send(edit, WM_GETTEXTLENGTH));
    Send(edit, EM_SETSEL, 0, Range(end, end));
    Send(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

std::string LineOf(HWND edit, LPARAM line, WORD room = 1000)
{
    // EM_GETLINE finds the room available in the first word of the very buffer it fills, so two
    // bytes are needed even when room is 0. It writes no terminator; the string is built from the
    // count returned, and a stray '#' in a result would mean the count was too high.
    std::vector<char> buffer(room + 2u, '#');
    memcpy(buffer.data(), &room, sizeof room);
    LRESULT count = Send(edit, EM_GETLINE, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(buffer.data()));
    return std::string(buffer.data(), static_cast<size_t>(count));
}

std::vector<std::string> LinesOf(HWND edit)
{
    std::vector<std::string> lines;
    // In a wrapping log these are display rows, so a long line comes back in several pieces.
    for (LRESULT line = 0; line < Send(edit, EM_GETLINECOUNT); ++line)
        lines.push_back(LineOf(edit, line));
    return lines;
}

std::pair<uint32_t, uint32_t> SelectionOf(HWND edit)
{
    // Both positions are packed into one answer, 16 bits each, with the lower one first.
    LRESULT selection = Send(edit, EM_GETSEL);
    return {LOWORD(selection), HIWORD(selection)};
}

void SetClipboard(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

// Keys typed for real go through the queue: the filter posts them, TranslateMessage adds
// the characters.
void PumpMessages()
{
    // Qt's events go first, as they are what puts the messages into the queue. The loop then runs
    // until the queue is empty, which includes the WM_CHAR that TranslateMessage adds behind a
    // key. PeekMessage does not wait, so an empty queue ends it at once.
    QCoreApplication::processEvents();
    MSG message;
    while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
}

QPlainTextEdit* TextWidgetOf(HWND edit)
{
    // Null for a single-line control, whose widget is a QLineEdit.
    return qobject_cast<QPlainTextEdit*>(WidgetOf(edit));
}

// Gives each test a visible, active parent window that records notifications. Controls made with
// Create are its children and go with it, so a test destroys one itself just when it makes many or
// wants it out of the way.
class EditControl : public testing::Test {
protected:
    // A window class stays registered for the whole process, so it is registered once and not for
    // each test.
    static void SetUpTestSuite()
    {
        WNDCLASS parentClass{};
        parentClass.lpfnWndProc = ParentProc;
        parentClass.lpszClassName = "EditTestParent";
        RegisterClass(&parentClass);
    }

    void SetUp() override
    {
        parent_ = CreateWindow("EditTestParent", "", WS_VISIBLE, 0, 0, 480, 320, nullptr, 0, nullptr, nullptr);
        ASSERT_NE(parent_, nullptr);
        QWidget* window = WidgetOf(parent_);
        window->show();
        window->activateWindow();
        // Focus and keys go to the active window, so nothing may start before the window system
        // has made this one active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        // Emptied after the activation, so that a test starts with no notification caused by the
        // set-up.
        Notifications.clear();
    }

    void TearDown() override
    {
        DestroyWindow(parent_);
        // Widgets released with deleteLater are deleted when such an event is delivered, and
        // processEvents does not do that here. Sending them explicitly keeps the widgets of one
        // test from living on into the next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PumpMessages();
    }

    HWND Create(LONG style, int id = 2, int width = 400, int height = 240)
    {
        HWND edit = CreateWindow("Edit", "", style, 0, 0, width, height, parent_, id, nullptr, nullptr);
        // EXPECT and not ASSERT, since ASSERT can only be used in a function that returns nothing.
        EXPECT_NE(edit, nullptr);
        return edit;
    }

    HWND parent_ = nullptr;
};

// What a style must turn into on the Qt side; wraps and verticalBar matter for multi-line controls
// alone.
struct ShapeCase {
    LONG style;
    bool singleLine;
    bool readOnly;
    bool wraps;
    Qt::ScrollBarPolicy verticalBar;
    bool framed;
};

const ShapeCase kShapeCases[] = {
    {InputLine, true, false, false, Qt::ScrollBarAlwaysOff, false},
    {InputLine | WS_BORDER, true, false, false, Qt::ScrollBarAlwaysOff, true},
    {WrappedLog, false, true, true, Qt::ScrollBarAlwaysOn, false},
    {UnwrappedLog, false, true, false, Qt::ScrollBarAlwaysOn, false},
    {EditableText | WS_BORDER, false, false, true, Qt::ScrollBarAlwaysOff, true},
};

TEST_F(EditControl, StylesChooseWidgetWrappingScrollBarAndFrame)
{
    for (const ShapeCase& c : kShapeCases) {
        SCOPED_TRACE(testing::Message() << "style " << std::hex << c.style);
        HWND edit = Create(c.style);
        QWidget* widget = WidgetOf(edit);
        EXPECT_TRUE(widget->isVisible());
        EXPECT_EQ(widget->font(), QtFontOf(StockFixedFont()));
        // The kind of widget is the first answer checked: a QLineEdit must come from a case marked
        // singleLine. The checks after this block concern a QPlainTextEdit, so the loop moves on
        // here.
        if (auto* line = qobject_cast<QLineEdit*>(widget)) {
            EXPECT_TRUE(c.singleLine);
            EXPECT_EQ(line->isReadOnly(), c.readOnly);
            EXPECT_EQ(line->hasFrame(), c.framed);
            continue;
        }
        QPlainTextEdit* text = TextWidgetOf(edit);
        ASSERT_NE(text, nullptr);
        EXPECT_FALSE(c.singleLine);
        EXPECT_EQ(text->isReadOnly(), c.readOnly);
        EXPECT_EQ(text->lineWrapMode() == QPlainTextEdit::WidgetWidth, c.wraps);
        EXPECT_EQ(text->verticalScrollBarPolicy(), c.verticalBar);
        // No style in the table asks for a horizontal bar, not even the log that does not wrap.
        EXPECT_EQ(text->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        EXPECT_EQ(text->frameShape() != QFrame::NoFrame, c.framed);
    }
    // Without WS_VISIBLE a control stays hidden although its parent is on screen.
    EXPECT_FALSE(WidgetOf(Create(ES_MULTILINE))->isVisible());
}

struct LineModelCase {
    const char* text;
    std::vector<std::string> lines;
};

// A break ends one line and begins another, so a text that ends with a break has an empty last
// line, and even the empty text has one line. The last row holds characters above 0x7F, which must
// count as one each.
const LineModelCase kLineModelCases[] = {
    {"", {""}},
    {"ab", {"ab"}},
    {"ab\r\n", {"ab", ""}},
    {"x = 1\r\ny = 2\r\n", {"x = 1", "y = 2", ""}},
    {"\r\n\r\n", {"", "", ""}},
    {"one\r\n\r\nthree", {"one", "", "three"}},
    {"\x80 and \xe9\r\n", {"\x80 and \xe9", ""}},
};

TEST_F(EditControl, LogLinesAreSeparatedByTwoCharacterBreaksAndMissingLinesStartAtMinusOne)
{
    for (LONG style : Logs) {
        HWND log = Create(style);
        for (const LineModelCase& c : kLineModelCases) {
            SCOPED_TRACE(testing::Message() << "style " << std::hex << style << " text \"" << c.text << "\"");
            SetText(log, c.text);
            EXPECT_EQ(TextOf(log), c.text);
            EXPECT_EQ(Send(log, WM_GETTEXTLENGTH), static_cast<LRESULT>(strlen(c.text)));
            // ASSERT, because the loop below asks for as many lines as the case lists.
            ASSERT_EQ(Send(log, EM_GETLINECOUNT), static_cast<LRESULT>(c.lines.size()));
            // Runs along as the position where the next line should start. For "x = 1\r\ny =
            // 2\r\n" it is 0, 7 and 14: the length of 5 and the two characters of the break.
            LRESULT start = 0;
            for (size_t line = 0; line < c.lines.size(); ++line) {
                auto length = static_cast<LRESULT>(c.lines[line].size());
                EXPECT_EQ(Send(log, EM_LINEINDEX, line), start);
                EXPECT_EQ(Send(log, EM_LINELENGTH, static_cast<WPARAM>(start)), length);
                // Both characters of the break belong to the line they end.
                for (LRESULT at : {start + length, start + length + 1})
                    EXPECT_EQ(Send(log, EM_LINELENGTH, static_cast<WPARAM>(at)), length);
                EXPECT_EQ(LineOf(log, static_cast<LPARAM>(line)), c.lines[line]);
                start += length + 2;
            }
            // The first number past the last line must already fail, and one far beyond it just
            // the same. EM_GETLINE answers such a line with no characters, which looks like an
            // empty line, so EM_LINEINDEX is the message that tells them apart.
            EXPECT_EQ(Send(log, EM_LINEINDEX, c.lines.size()), -1);
            EXPECT_EQ(Send(log, EM_LINEINDEX, 5000), -1);
            EXPECT_EQ(LineOf(log, static_cast<LPARAM>(c.lines.size())), "");
        }
    }
}

struct AppendCase {
    std::vector<std::string> appends;
    std::vector<std::string> lines;
};

// The first two rows bring a line break in an append of its own; it has to end the line that is
// already there. The third shows that appends without a break stay on one line.
const AppendCase kAppendCases[] = {
    {{"ab", "\r\n"}, {"ab", ""}},
    {{"\r\n", "1 + 1", "\r\n", "ans = 2\r\n"}, {"", "1 + 1", "ans = 2", ""}},
    {{"a", "b", "c"}, {"abc"}},
};

TEST_F(EditControl, AppendingAtTheEndAddsTextUnchangedAndLeavesTheCaretBehindIt)
{
    for (LONG style : Logs) {
        HWND log = Create(style);
        for (const AppendCase& c : kAppendCases) {
            SetText(log, "");
            std::string expected;
            for (const std::string& text : c.appends) {
                Append(log, text);
                expected += text;
            }
            auto end = static_cast<uint32_t>(expected.size());
            EXPECT_EQ(TextOf(log), expected);
            EXPECT_EQ(LinesOf(log), c.lines);
            // The caret has to stand behind the new text, with nothing selected, counted in the
            // program's two-character breaks.
            EXPECT_EQ(SelectionOf(log), std::make_pair(end, end));
        }
    }
}

struct ReplaceLineCase {
    const char* text;
    int line;
    const char* replacement;
    const char* expected;
};

// The replacements are longer, shorter and as long as the old text. The last two rows replace a
// final line that has no break, and an empty line, where the selection is empty and the text is
// simply inserted.
const ReplaceLineCase kReplaceLineCases[] = {
    {"x = 1\r\ny = 2\r\n", 1, "y = 3", "x = 1\r\ny = 3\r\n"},
    {"x = 1\r\ny = 2\r\n", 0, "x = 100", "x = 100\r\ny = 2\r\n"},
    {"longname = 1\r\n", 0, "l = 2", "l = 2\r\n"},
    {"a\r\nb", 1, "c", "a\r\nc"},
    {"a\r\n\r\n", 1, "b", "a\r\nb\r\n"},
};

// As the Variables pane replaces a line: from its first character to its break.
TEST_F(EditControl, ReplacingALinesCharactersKeepsItsBreak)
{
    for (LONG style : Logs) {
        HWND log = Create(style);
        for (const ReplaceLineCase& c : kReplaceLineCases) {
            SCOPED_TRACE(c.expected);
            SetText(log, c.text);
            LRESULT start = Send(log, EM_LINEINDEX, static_cast<WPARAM>(c.line));
            LRESULT end = start + Send(log, EM_LINELENGTH, static_cast<WPARAM>(start));
            Send(log, EM_SETSEL, 0, Range(static_cast<int>(start), static_cast<int>(end)));
            Send(log, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(c.replacement));
            EXPECT_EQ(TextOf(log), c.expected);
        }
    }
}

struct GetLineCase {
    LPARAM line;
    WORD room;
    const char* expected;
};

const GetLineCase kGetLineCases[] = {
    {0, 3, "hel"}, {0, 5, "hello"}, {0, 200, "hello"}, {0, 0, ""},
    {1, 10, ""},   {2, 10, "world"}, {3, 10, ""},      {-1, 10, ""},
};

TEST_F(EditControl, GetLineCopiesAtMostTheFirstWordsCountWithoutTerminator)
{
    HWND log = Create(UnwrappedLog);
    SetText(log, "hello\r\n\r\nworld");
    for (const GetLineCase& c : kGetLineCases) {
        SCOPED_TRACE(testing::Message() << "line " << c.line << " room " << c.room);
        char buffer[64];
        // The filler shows what was left unwritten. The first word is then overwritten with the
        // room, as the message expects.
        memset(buffer, '#', sizeof buffer);
        memcpy(buffer, &c.room, sizeof c.room);
        LRESULT count = Send(log, EM_GETLINE, static_cast<WPARAM>(c.line), reinterpret_cast<LPARAM>(buffer));
        ASSERT_EQ(count, static_cast<LRESULT>(strlen(c.expected)));
        EXPECT_EQ(std::string(buffer, static_cast<size_t>(count)), c.expected);
        // With a count below 2, the byte after the text may still belong to the word that held the
        // room, so the filler can be looked for from 2 on.
        if (count >= 2) {
            EXPECT_EQ(buffer[count], '#');
        }
    }
}

struct SelectionCase {
    int start;
    int end;
    uint32_t selectedFrom;
    uint32_t selectedTo;
};

// Both texts are 8 characters long.
const SelectionCase kSelectionCases[] = {
    {0, -1, 0, 8}, {2, 5, 2, 5}, {5, 2, 2, 5}, {6, -1, 6, 8}, {3, 3, 3, 3}, {50, 60, 8, 8}, {-4, 2, 0, 2},
};

TEST_F(EditControl, SelectionRunsFromStartToEndWithMinusOneMeaningTheEnd)
{
    // The log's text has two lines of 3 characters and a break of 2, so it is as long as the
    // single line and the same table fits both. A range given backwards comes out in order,
    // positions past the end become 8, and a negative one other than -1 becomes 0.
    const std::pair<LONG, const char*> controls[] = {{InputLine, "abcdefgh"}, {WrappedLog, "abc\r\ndef"}};
    for (auto [style, text] : controls) {
        HWND edit = Create(style);
        SetText(edit, text);
        for (const SelectionCase& c : kSelectionCases) {
            SCOPED_TRACE(testing::Message() << text << " from " << c.start << " to " << c.end);
            Send(edit, EM_SETSEL, 0, Range(c.start, c.end));
            EXPECT_EQ(SelectionOf(edit), std::make_pair(c.selectedFrom, c.selectedTo));
        }
    }
}

TEST_F(EditControl, MinusOneNamesTheCaretsLine)
{
    HWND log = Create(WrappedLog);
    SetText(log, "abc\r\ndefg\r\nhi");
    // In each inner pair the second number is the answer expected: the start of the caret's line,
    // then its length. The lines start at 0, 5 and 11, so caret 6 is in the line that starts at 5
    // and has 4 characters.
    const std::pair<int, LRESULT> carets[][2] = {
        {{1, 0}, {1, 3}}, {{6, 5}, {6, 4}}, {{12, 11}, {13, 2}},
    };
    for (const auto& caret : carets) {
        int at = caret[0].first;
        Send(log, EM_SETSEL, 0, Range(at, at));
        EXPECT_EQ(Send(log, EM_LINEINDEX, static_cast<WPARAM>(-1)), caret[0].second) << "caret " << at;
        EXPECT_EQ(Send(log, EM_LINELENGTH, static_cast<WPARAM>(-1)), caret[1].second) << "caret " << at;
    }
    // With a selection the caret is at its end, wherever that is.
    Send(log, EM_SETSEL, 0, Range(12, 1));
    // The range was given as 12 to 1, so the caret is at 1, in the first line. Were the larger
    // position taken for the caret, the answer would be 11.
    EXPECT_EQ(Send(log, EM_LINEINDEX, static_cast<WPARAM>(-1)), 0);
}

TEST_F(EditControl, ScrollFlagZeroShowsTheCaretAndOneLeavesTheView)
{
    // Small enough that 60 lines cannot fit, so the scroll bar has somewhere to go.
    HWND log = Create(WrappedLog, 2, 300, 120);
    std::string text;
    for (int line = 0; line < 60; ++line)
        text += "line " + std::to_string(line) + "\r\n";
    SetText(log, text);
    QScrollBar* bar = TextWidgetOf(log)->verticalScrollBar();
    auto end = static_cast<int>(text.size());

    // The view follows when the program next waits, as the message loop does; the scroll
    // range too, so the view is told as its distance from the end.
    auto viewWhenIdle = [bar] {
        QApplication::processEvents();
        return bar->value();
    };
    auto endWhenIdle = [bar] {
        QApplication::processEvents();
        return bar->maximum() - bar->value();
    };
    Send(log, EM_SETSEL, 0, Range(end, end));
    // With nothing to scroll, every check of the view would pass for the wrong reason.
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(endWhenIdle(), 0);
    // The flag is in wParam. With 1 the selection goes to the top but the view must stay at the
    // bottom; the same range sent with 0 below must bring the view up to it.
    Send(log, EM_SETSEL, 1, Range(0, 0));
    EXPECT_EQ(endWhenIdle(), 0);
    Send(log, EM_SETSEL, 0, Range(0, 0));
    EXPECT_EQ(viewWhenIdle(), 0);

    // The trim: the first lines go while the view stays at the end of the log.
    Send(log, EM_SETSEL, 0, Range(end, end));
    Send(log, EM_SETSEL, 1, Range(0, static_cast<int>(Send(log, EM_LINEINDEX, 3))));
    Send(log, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(""));
    EXPECT_EQ(LineOf(log, 0), "line 3");
    // The 60 lines and the empty one after the last break made 61, and three are gone.
    EXPECT_EQ(Send(log, EM_GETLINECOUNT), 58);
    EXPECT_EQ(endWhenIdle(), 0);
}

// The first has no blank and must be broken inside the run of letters. The second breaks between
// words, and its double blanks must all be found again in the rows, even where a row ends in them.
const std::string kLongLines[] = {
    std::string(150, 'x'),
    [] {
        std::string words;
        for (int word = 0; word < 30; ++word)
            words += "w" + std::to_string(word) + "  ";
        return words;
    }(),
};

// Checked at once after the text is set, before anything was painted, and again after.
// The long line lies below the view and far above the end, where Qt lays nothing out by
// itself (it lays out the top to paint and the bottom to size the scroll bar).
TEST_F(EditControl, LongLinesOfAWrappingLogCountAsTheirDisplayLines)
{
    constexpr LRESULT ShortLines = 40;
    std::string before;
    for (int line = 0; line < ShortLines; ++line)
        before += "short\r\n";
    // 40 lines of 7 characters each, break included: the long line starts at 280.
    auto longStart = static_cast<LRESULT>(before.size());
    for (const std::string& longLine : kLongLines) {
        SCOPED_TRACE(longLine);
        HWND wrapped = Create(WrappedLog, 2, 240, 200);
        HWND unwrapped = Create(UnwrappedLog, 0, 240, 200);
        std::string text = before + longLine + "\r\n" + before + "end";
        SetText(wrapped, text);
        SetText(unwrapped, text);

        LRESULT count = Send(wrapped, EM_GETLINECOUNT);
        // Without wrapping the text has 40 short lines, the long one, 40 more and "end", which is
        // 82. More than that can come only from the long line being broken, and the log that does
        // not wrap must give exactly 82.
        ASSERT_GT(count, 2 * ShortLines + 2);
        EXPECT_EQ(Send(unwrapped, EM_GETLINECOUNT), 2 * ShortLines + 2);
        std::vector<std::string> lines = LinesOf(wrapped);
        EXPECT_EQ(lines[ShortLines - 1], "short");
        EXPECT_EQ(lines.back(), "end");
        std::string joined;
        // The last row is "end" and the 40 before it are short lines, so this is the row that
        // follows the long line. With a count of 86 it is 45, and the long line takes rows 40 to
        // 44.
        LRESULT after = count - ShortLines - 1;
        for (LRESULT line = ShortLines; line < after; ++line) {
            LRESULT start = Send(wrapped, EM_LINEINDEX, static_cast<WPARAM>(line));
            // No break characters lie between the rows of one wrapped line, so a row starts where
            // the rows before it end. The two characters of a real break are added after the whole
            // line, as the check below the loop shows.
            EXPECT_EQ(start, longStart + static_cast<LRESULT>(joined.size())) << "line " << line;
            // The first character of a wrapped line is that line's, not the one before.
            for (LRESULT at : {start, start + 1})
                EXPECT_EQ(Send(wrapped, EM_LINELENGTH, static_cast<WPARAM>(at)),
                          static_cast<LRESULT>(lines[static_cast<size_t>(line)].size()));
            joined += lines[static_cast<size_t>(line)];
        }
        // Put together, the rows give back the line unchanged: nothing is dropped or repeated
        // where it was broken.
        EXPECT_EQ(joined, longLine);
        EXPECT_EQ(lines[static_cast<size_t>(after)], "short");
        EXPECT_EQ(Send(wrapped, EM_LINEINDEX, static_cast<WPARAM>(after)),
                  longStart + static_cast<LRESULT>(longLine.size() + 2));

        QCoreApplication::processEvents();
        // Painting must not change the answer given before it.
        EXPECT_EQ(Send(wrapped, EM_GETLINECOUNT), count);
        MoveWindow(wrapped, 0, 0, 480, 200, TRUE);
        // A row twice as wide holds more of the long line, so there must be fewer rows; a count
        // kept from the old width would fail here.
        EXPECT_LT(Send(wrapped, EM_GETLINECOUNT), count);
        DestroyWindow(wrapped);
        DestroyWindow(unwrapped);
    }
}

// The program writes to a log without waiting (a worksheet replayed): each answer is the
// one that a control given the same text at once, and laid out now, gives.
TEST_F(EditControl, AWrappingLogAnswersAsLaidOutNowWhileTheProgramWritesWithoutWaiting)
{
    HWND log = Create(WrappedLog, 2, 240, 200);
    // Compares the log with a new control that has the same size and receives the whole text at
    // once. The new one has no history of appends, trims or moves, so any difference comes from
    // layout that the log failed to bring up to date.
    auto sameAsFresh = [this, log](const char* when) {
        SCOPED_TRACE(when);
        // The size is read anew at each call, since the test changes the log's width and the rows
        // depend on it.
        RECT rect;
        GetWindowRect(log, &rect);
        HWND fresh = Create(WrappedLog, 3, rect.right - rect.left, rect.bottom - rect.top);
        SetText(fresh, TextOf(log));
        EXPECT_EQ(Send(log, EM_GETLINECOUNT), Send(fresh, EM_GETLINECOUNT));
        EXPECT_EQ(LinesOf(log), LinesOf(fresh));
        // The texts of the rows could agree while their positions do not, so the starts are
        // compared as well.
        for (LRESULT line = 0; line < Send(fresh, EM_GETLINECOUNT); ++line)
            EXPECT_EQ(Send(log, EM_LINEINDEX, static_cast<WPARAM>(line)), Send(fresh, EM_LINEINDEX, static_cast<WPARAM>(line)));
        DestroyWindow(fresh);
    };
    const std::string longLine = kLongLines[1];
    Append(log, longLine + "\r\nshort\r\n");
    Append(log, longLine + "\r\n");
    // The text has four lines, counting the empty last one, so more than five rows prove that the
    // long lines wrapped and that the comparisons have something to find.
    ASSERT_GT(Send(log, EM_GETLINECOUNT), 5);
    sameAsFresh("appended");
    MoveWindow(log, 0, 0, 400, 200, TRUE);
    sameAsFresh("widened");
    // The trim: the first line, wrapped, goes.
    Send(log, EM_SETSEL, 1, Range(0, static_cast<int>(longLine.size()) + 2));
    // The selection took the break along with the line. Without those two characters an empty line
    // would be left at the top.
    Send(log, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(""));
    EXPECT_EQ(LineOf(log, 0), "short");
    sameAsFresh("trimmed");
    // A wrapped line replaced by a short one, and a short one by a long one.
    auto second = static_cast<int>(Send(log, EM_LINEINDEX, 1));
    // The range stops before the break, so the lines stay separate. The later line is replaced
    // first, which leaves the positions 0 to 5 of "short" valid for the second replacement.
    Send(log, EM_SETSEL, 0, Range(second, second + static_cast<int>(longLine.size())));
    Send(log, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("now short"));
    Send(log, EM_SETSEL, 0, Range(0, 5));
    Send(log, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(longLine.c_str()));
    sameAsFresh("replaced");
    // Narrower than at any time before, so the long line now needs more rows than it had.
    MoveWindow(log, 0, 0, 160, 200, TRUE);
    sameAsFresh("narrowed");
    // A long run, as long as a worksheet's, trimmed as the Command pane trims.
    for (int line = 0; line < 1200; ++line) {
        // A long line comes with every seventh append, so wrapped and short lines keep mixing at
        // the place where the log is trimmed.
        Append(log, (line % 7 == 0 ? longLine : "line " + std::to_string(line)) + "\r\n");
        if (Send(log, EM_GETLINECOUNT) > 40) {
            // Row 5 may lie in the middle of a wrapped line. The cut then falls inside it, and
            // what remains must be laid out again from its new first character.
            Send(log, EM_SETSEL, 1, Range(0, static_cast<int>(Send(log, EM_LINEINDEX, 5))));
            Send(log, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(""));
        }
    }
    sameAsFresh("after a long run");
    // A new width with the wrapped line far above the lines that Qt lays out by itself.
    Append(log, longLine + "\r\n");
    for (int line = 0; line < 40; ++line)
        Append(log, "short\r\n");
    // The answer is not used. Asking for it has the rows counted at the old width, so that the
    // comparison after the move would show a count kept from before.
    Send(log, EM_GETLINECOUNT);
    MoveWindow(log, 0, 0, 300, 200, TRUE);
    sameAsFresh("widened below a wrapped line");

    // The selection the program made is the one that the Edit commands find.
    Send(log, EM_SETSEL, 0, Range(0, 4));
    // Checked before the copy, and before any event is processed: the selection must hold at once,
    // not after the next paint.
    EXPECT_EQ(SelectionOf(log), std::make_pair(0u, 4u));
    Send(log, WM_COPY);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromStdString(longLine.substr(0, 4)));
    QCoreApplication::processEvents();
    sameAsFresh("shown");
}

struct PasteCase {
    LONG style;
    QString clipboard;
    const char* expected;
};

// Characters without a Windows-1252 byte become '?', while the euro sign has one. A single line
// keeps the text up to the first break; a multi-line control turns a lone "\n" or "\r" into the
// two-character break. The literal "a\x80" "b" is split because the b would otherwise be read as
// another hex digit.
const PasteCase kPasteCases[] = {
    {InputLine, QStringLiteral(u"a€b"), "a\x80" "b"},
    {InputLine, QStringLiteral(u"a→b"), "a?b"},
    {InputLine, QStringLiteral(u"é ü ÿ"), "\xe9 \xfc \xff"},
    {InputLine, QStringLiteral("first\nsecond"), "first"},
    {InputLine, QStringLiteral("first\r\nsecond"), "first"},
    {EditableText, QStringLiteral("first\r\nsecond"), "first\r\nsecond"},
    {EditableText, QStringLiteral("one\ntwo\rthree"), "one\r\ntwo\r\nthree"},
    {EditableText, QStringLiteral(u"π\r\n€"), "?\r\n\x80"},
};

TEST_F(EditControl, PastedTextBecomesWindows1252WithQuestionMarksAndProgramLineBreaks)
{
    for (const PasteCase& c : kPasteCases) {
        SCOPED_TRACE(c.clipboard.toStdString());
        HWND edit = Create(c.style);
        // The clipboard is filled for each row, and the control is new, so no earlier paste can
        // add to the result.
        SetClipboard(c.clipboard);
        Send(edit, WM_PASTE);
        EXPECT_EQ(TextOf(edit), c.expected);
        EXPECT_EQ(Send(edit, WM_GETTEXTLENGTH), static_cast<LRESULT>(strlen(c.expected)));
        // What the user sees is what the program reads.
        QString shown = c.style & ES_MULTILINE
                            ? TextWidgetOf(edit)->toPlainText().replace(u'\n', QStringLiteral("\r\n"))
                            : qobject_cast<QLineEdit*>(WidgetOf(edit))->text();
        // The widget separates its lines with a single '\n', so the breaks are widened first. A
        // character that was shown as typed but read as '?' would be caught here.
        EXPECT_EQ(shown, TextFromWindows1252(c.expected));
        DestroyWindow(edit);
    }
}

TEST_F(EditControl, TheEuroIsByte0x80BothWays)
{
    HWND line = Create(InputLine);
    // In Latin-1 the byte 0x80 is a control character, so this fails if either direction converts
    // through Latin-1. WM_CHAR carries the same byte and has to become the same sign.
    SetText(line, "5 \x80");
    EXPECT_EQ(qobject_cast<QLineEdit*>(WidgetOf(line))->text(), QStringLiteral(u"5 €"));
    Send(line, WM_CHAR, 0x80);
    EXPECT_EQ(TextOf(line), "5 \x80\x80");
}

TEST_F(EditControl, TheTextHandleLocksTheWholeTextAsItIsNow)
{
    HWND log = Create(UnwrappedLog);
    HWND other = Create(UnwrappedLog, 0);
    SetText(log, "x = 1\r\ny = 2\r\n");
    SetText(other, "other");
    auto handle = reinterpret_cast<HANDLE>(Send(log, EM_GETHANDLE));
    // Each control has a handle of its own; with a shared one, the text of one log would be read
    // as the other's.
    EXPECT_NE(handle, reinterpret_cast<HANDLE>(Send(other, EM_GETHANDLE)));

    auto* locked = static_cast<const char*>(LocalLock(handle));
    ASSERT_NE(locked, nullptr);
    EXPECT_STREQ(locked, "x = 1\r\ny = 2\r\n");
    EXPECT_EQ(static_cast<LRESULT>(strlen(locked)), Send(log, WM_GETTEXTLENGTH));
    LocalUnlock(handle);

    Append(log, "z = \x80\r\n");
    // The same handle is locked again after the append and shows the new text, so a program may
    // keep the handle. The pointer from the first lock is not used after its unlock.
    EXPECT_STREQ(static_cast<const char*>(LocalLock(handle)), "x = 1\r\ny = 2\r\nz = \x80\r\n");
    LocalUnlock(handle);
    int unrelated = 0;
    // Any address that is not one of the text handles must be turned down and not read as one.
    EXPECT_EQ(LocalLock(&unrelated), nullptr);
}

// The first two are the user's ways to change the text and obey the limit. The other two are the
// program's, and may go past it.
enum class Action { Type, Paste, Replace, SetWhole };

struct LimitCase {
    LONG style;
    WPARAM limit;
    const char* text;
    int start, end;
    Action action;
    const char* input;
    const char* expected;
};

// The room is the limit less what stays after the selection is replaced: with 5, and 1 to 4 of
// "12345" selected, 2 characters stay and 3 fit, giving "1abc5". Enter needs room for two, so "ab"
// with a limit of 3 stays as it is. A paste may not end between the two characters of a break:
// with room for 3, "cd\r\nef" gives "cd". A limit of 0 lets any of the pasted text in, and a
// read-only log takes none.
const LimitCase kLimitCases[] = {
    {InputLine, 5, "12345", 5, 5, Action::Type, "x", "12345"},
    {InputLine, 5, "1234", 4, 4, Action::Type, "xy", "1234x"},
    {InputLine, 5, "12345", 0, -1, Action::Type, "x", "x"},
    {InputLine, 5, "12345", 5, 5, Action::Type, "\b\bx", "123x"},
    {InputLine, 5, "x", 1, 1, Action::Paste, "abcdefgh", "xabcd"},
    {InputLine, 5, "12345", 5, 5, Action::Paste, "abc", "12345"},
    {InputLine, 5, "12345", 1, 4, Action::Paste, "abcdefgh", "1abc5"},
    {InputLine, 0, "12345", 5, 5, Action::Paste, "abcdefgh", "12345abcdefgh"},
    {InputLine, 5, "12345", 5, 5, Action::Replace, "678", "12345678"},
    {InputLine, 5, "", 0, 0, Action::SetWhole, "1234567", "1234567"},
    {EditableText, 3, "ab", 2, 2, Action::Type, "\r", "ab"},
    {EditableText, 4, "ab", 2, 2, Action::Type, "\r", "ab\r\n"},
    {EditableText, 6, "ab", 2, 2, Action::Paste, "cd\r\nef", "abcd\r\n"},
    {EditableText, 5, "ab", 2, 2, Action::Paste, "cd\r\nef", "abcd"},
    {WrappedLog, 0, "ab", 2, 2, Action::Type, "x\b", "ab"},
    {WrappedLog, 0, "ab", 2, 2, Action::Paste, "x", "ab"},
};

// Characters sent here have no key behind them, as from an input method.
TEST_F(EditControl, TypingLimitHoldsForTypedAndPastedTextButNotForTheProgram)
{
    for (const LimitCase& c : kLimitCases) {
        SCOPED_TRACE(c.expected);
        HWND edit = Create(c.style);
        // The limit is set before the text, which also shows that setting it does not depend on
        // what the control holds.
        Send(edit, EM_LIMITTEXT, c.limit);
        SetText(edit, c.text);
        Send(edit, EM_SETSEL, 0, Range(c.start, c.end));
        switch (c.action) {
        case Action::Type:
            // One message for each character, so that a backspace in the input acts on what was
            // left by the ones before it: "\b\bx" on "12345" gives "123" and then "123x". The cast
            // keeps a byte above 0x7F from being widened as a negative number.
            for (const char* at = c.input; *at; ++at)
                Send(edit, WM_CHAR, static_cast<unsigned char>(*at));
            break;
        case Action::Paste:
            SetClipboard(QString::fromLatin1(c.input));
            Send(edit, WM_PASTE);
            break;
        case Action::Replace:
            Send(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(c.input));
            break;
        case Action::SetWhole:
            SetText(edit, c.input);
            break;
        }
        EXPECT_EQ(TextOf(edit), c.expected);
        DestroyWindow(edit);
    }
}

// Real key presses on a control that starts with the given text and the caret at its end.
struct KeyCase {
    LONG style;
    WPARAM limit;
    const char* text;
    std::vector<QKeyCombination> keys;
    const char* expected;
};

// Ctrl+V with a limit of 3 takes "pas" from "paste". In the single line Tab, Enter and Esc type
// nothing, so after Home and Delete "b" is left. The multi-line control turns both Enter and
// Shift+Enter into a full break and still ignores Tab.
const KeyCase kKeyCases[] = {
    {InputLine, 3, "", {Qt::Key_A, Qt::Key_B, Qt::Key_C, Qt::Key_D}, "abc"},
    {InputLine, 3, "abc", {Qt::Key_Backspace, Qt::Key_X, Qt::Key_Y}, "abx"},
    {InputLine, 3, "", {Qt::CTRL | Qt::Key_V}, "pas"},
    {InputLine, 0, "ab", {Qt::Key_Home, Qt::Key_Delete, Qt::Key_Tab, Qt::Key_Return}, "b"},
    {InputLine, 0, "ab", {Qt::Key_Backtab, Qt::SHIFT | Qt::Key_Tab, Qt::Key_Escape}, "ab"},
    {WrappedLog, 0, "ab", {Qt::Key_X, Qt::Key_Backspace, Qt::CTRL | Qt::Key_V}, "ab"},
    {EditableText, 0, "ab", {Qt::Key_Return, Qt::SHIFT | Qt::Key_Return, Qt::Key_Tab}, "ab\r\n\r\n"},
    {EditableText, 3, "ab", {Qt::Key_Return}, "ab"},
};

// A second control gives Qt somewhere to move the focus, were Tab handed to it.
TEST_F(EditControl, RealKeysTakeEffectOnceAndKeepTheTypingLimit)
{
    Create(InputLine, 7);
    for (const KeyCase& c : kKeyCases) {
        SCOPED_TRACE(c.expected);
        HWND edit = Create(c.style);
        Send(edit, EM_LIMITTEXT, c.limit);
        SetText(edit, c.text);
        auto end = static_cast<int>(strlen(c.text));
        Send(edit, EM_SETSEL, 0, Range(end, end));
        // Set for each case, so that Ctrl+V finds the same text whatever ran before.
        SetClipboard(QStringLiteral("paste"));
        SetFocus(edit);
        for (QKeyCombination key : c.keys) {
            QTest::keyClick(WidgetOf(edit), key.key(), key.keyboardModifiers());
            // Emptied after each key, so that the next one acts on the finished text. A character
            // handled twice, by the widget and by the message, would show up here as a double.
            PumpMessages();
        }
        EXPECT_EQ(TextOf(edit), c.expected);
        // Tab and Shift+Tab must not move the focus, although another control is there to take it.
        EXPECT_EQ(GetFocus(), edit);
        DestroyWindow(edit);
    }
}

TEST_F(EditControl, KeysTypingCharactersOutsideWindows1252ShowQuestionMarks)
{
    HWND line = Create(InputLine);
    SetFocus(line);
    // The text is passed along with the key, since a key code such as Key_unknown says nothing
    // about the character typed. The arrow has no Windows-1252 byte and becomes '?', both in the
    // text read and on screen.
    QTest::sendKeyEvent(QTest::Click, WidgetOf(line), Qt::Key_Eacute, QStringLiteral(u"é"), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Click, WidgetOf(line), Qt::Key_unknown, QStringLiteral(u"→"), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Click, WidgetOf(line), Qt::Key_unknown, QStringLiteral(u"€"), Qt::NoModifier);
    PumpMessages();
    EXPECT_EQ(TextOf(line), "\xe9?\x80");
    EXPECT_EQ(qobject_cast<QLineEdit*>(WidgetOf(line))->text(), QStringLiteral(u"é?€"));
}

TEST_F(EditControl, ReadOnlyLogMovesItsCaretAndCopiesByKeyboard)
{
    HWND log = Create(WrappedLog);
    SetText(log, "abc\r\ndef");
    Send(log, EM_SETSEL, 0, Range(1, 1));
    SetFocus(log);
    QTest::keyClick(WidgetOf(log), Qt::Key_Down);
    PumpMessages();
    // Down keeps the column: the second line starts at 5, and column 1 makes 6. Shift+Home then
    // selects from 6 back to 5, which is the "d" that Ctrl+C copies.
    EXPECT_EQ(SelectionOf(log), std::make_pair(6u, 6u));
    QTest::keyClick(WidgetOf(log), Qt::Key_Home, Qt::ShiftModifier);
    QTest::keyClick(WidgetOf(log), Qt::Key_C, Qt::ControlModifier);
    PumpMessages();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("d"));
}

TEST_F(EditControl, CutCopyPasteAndUndoInTheInputLine)
{
    HWND line = Create(InputLine);
    SetText(line, "hello world");
    // Text set by the program leaves nothing to undo, so the user cannot undo their way back past
    // it. The same is checked again at the end, after a real edit has filled the history.
    EXPECT_FALSE(Send(line, EM_CANUNDO));
    Send(line, EM_SETSEL, 0, Range(0, 5));
    Send(line, WM_COPY);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("hello"));
    Send(line, WM_CUT);
    EXPECT_EQ(TextOf(line), " world");
    EXPECT_TRUE(Send(line, EM_CANUNDO));
    EXPECT_TRUE(Send(line, WM_UNDO));
    EXPECT_EQ(TextOf(line), "hello world");
    // The caret is placed explicitly, because the undo before may have left it or a selection
    // elsewhere. The clipboard still holds "hello" from the cut, so the paste adds it at the end.
    Send(line, EM_SETSEL, 0, Range(11, 11));
    Send(line, WM_PASTE);
    EXPECT_EQ(TextOf(line), "hello worldhello");
    SetText(line, "new");
    EXPECT_FALSE(Send(line, EM_CANUNDO));
}

TEST_F(EditControl, ReadOnlyControlsCopyButNeitherCutNorUndoWhatTheProgramWrote)
{
    for (LONG style : {WrappedLog, UnwrappedLog, InputLine | ES_READONLY}) {
        SCOPED_TRACE(testing::Message() << "style " << std::hex << style);
        HWND edit = Create(style);
        SetText(edit, "abc");
        Append(edit, "def");
        // The append goes through EM_REPLACESEL, which a control may well record as an edit; in a
        // read-only control it must not become something to undo.
        EXPECT_FALSE(Send(edit, EM_CANUNDO));
        EXPECT_FALSE(Send(edit, WM_UNDO));
        // With everything selected, a cut or a paste that did work would have something to remove.
        Send(edit, EM_SETSEL, 0, Range(0, -1));
        SetClipboard(QStringLiteral("before"));
        Send(edit, WM_CUT);
        Send(edit, WM_PASTE);
        // A cut that left the text alone but still copied it would put "abcdef" here. The copy
        // that follows shows that the selection itself was good.
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        Send(edit, WM_COPY);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("abcdef"));
        EXPECT_EQ(TextOf(edit), "abcdef");
        DestroyWindow(edit);
    }
}

TEST_F(EditControl, FontIsTheStockOneUntilSetAndAfterReset)
{
    HWND log = Create(WrappedLog);
    // Before any WM_SETFONT the control reports the stock font's own handle, not null.
    EXPECT_EQ(reinterpret_cast<HFONT>(Send(log, WM_GETFONT)), StockFixedFont());
    LOGFONT logFont{};
    logFont.lfHeight = -20;
    logFont.lfWeight = 700;
    HFONT font = CreateFontIndirect(&logFont);
    ASSERT_NE(font, nullptr);
    Send(log, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
    EXPECT_EQ(reinterpret_cast<HFONT>(Send(log, WM_GETFONT)), font);
    // The handle returned and the font in the widget are separate answers; both must follow the
    // change.
    EXPECT_EQ(WidgetOf(log)->font(), QtFontOf(font));
    // A font of 0 means the stock font again. This also has to come before DeleteObject, so that
    // the font is no longer in use when it is deleted.
    Send(log, WM_SETFONT, 0, 1);
    EXPECT_EQ(reinterpret_cast<HFONT>(Send(log, WM_GETFONT)), StockFixedFont());
    EXPECT_EQ(WidgetOf(log)->font(), QtFontOf(StockFixedFont()));
    DeleteObject(font);
}

TEST_F(EditControl, ClickPutsTheCaretThereTakesTheFocusAndTellsTheParent)
{
    HWND log = Create(WrappedLog, 2);
    HWND line = Create(InputLine, 1, 400, 24);
    // Moved below the log, which is 240 high, so that the two controls do not overlap.
    MoveWindow(line, 0, 260, 400, 24, FALSE);
    SetText(log, "line0\r\nline1\r\nline2");
    SetText(line, "typed");
    int rowHeight = QFontMetrics(WidgetOf(log)->font()).lineSpacing();

    // Two and a half rows down is the middle of the third row, clear of its edges: with rows of 16
    // pixels, y is 40. At x = 0 the caret goes to the start of "line2", which is 14, after two
    // lines of 5 characters and their breaks.
    Send(log, WM_LBUTTONDOWN, 0, Range(0, rowHeight * 2 + rowHeight / 2));
    QCoreApplication::processEvents();
    EXPECT_EQ(SelectionOf(log), std::make_pair(14u, 14u));
    EXPECT_EQ(GetFocus(), log);

    // Clears what the first click reported, so that the list holds the change from the log to the
    // input line alone.
    Notifications.clear();
    Send(line, WM_LBUTTONDOWN, 0, Range(0, 5));
    QCoreApplication::processEvents();
    EXPECT_EQ(SelectionOf(line), std::make_pair(0u, 0u));
    EXPECT_EQ(GetFocus(), line);
    // The log reports its loss before the input line reports its gain, and each report carries the
    // id given to Create: 2 for the log and 1 for the line.
    const std::vector<Notification> expected = {{EN_KILLFOCUS, 2, log}, {EN_SETFOCUS, 1, line}};
    EXPECT_EQ(Notifications, expected);
}

} // namespace
