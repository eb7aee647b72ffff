// Keyboard input through the queue: keys aimed at our windows become queued messages,
// TranslateMessage makes the characters, and text crosses into Windows-1252.
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <vector>

#include "platform/qt/peers.h"
#include "platform/qt/windows1252.h"
#include "platform/user.h"

namespace {

// Simulated key and input-method events are sent to a window whose procedure appends what it
// receives to one shared list, and the tests compare that list with the messages they expect.
// Delivery takes two steps: a Qt event only queues messages, and Pump then drains the queue
// through TranslateMessage and DispatchMessage, so a test must pump before it looks. Setup clears
// the list after its own pump, which keeps the messages of showing and focusing out of the
// results. The text conversion is checked by a table of its own, without a window.
struct Seen {
    UINT message;
    WPARAM wParam;
};

std::vector<Seen> Received;

bool IsModifierKey(WPARAM key) { return key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU; }

// The modifier keys' own presses, which QTest sends around a modified key, are left out.
LRESULT CALLBACK KeyRecorder(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // WM_CHAR skips the modifier check below because its wParam is a character code, which can
    // equal a modifier's key code: character 16 has the same number as VK_SHIFT.
    bool key = message == WM_KEYDOWN || message == WM_KEYUP;
    if ((key && !IsModifierKey(wParam)) || message == WM_CHAR)
        Received.push_back({message, wParam});
    return DefWindowProc(window, message, wParam, lParam);
}

class Input : public testing::Test {
protected:
    void SetUp() override
    {
        // Static, because a registered class outlives the test while SetUp runs again before each
        // one.
        static bool registered = false;
        if (!registered) {
            WNDCLASS windowClass{};
            windowClass.lpfnWndProc = KeyRecorder;
            windowClass.lpszClassName = "KeyRecorder";
            RegisterClass(&windowClass);
            registered = true;
        }
        window = CreateWindow("KeyRecorder", "keys", 0, 0, 0, 200, 100, nullptr, 0, nullptr, nullptr);
        WidgetOf(window)->show();
        SetFocus(window);
        Pump();
        Received.clear();
    }
    void TearDown() override
    {
        DestroyWindow(window);
        Pump();
    }

    static void Pump()
    {
        // Qt's events go first, since handling them is what fills the message queue. PeekMessage
        // is asked again after each dispatch, so messages queued meanwhile, such as the WM_CHAR
        // made by TranslateMessage, are delivered in the same call.
        QApplication::processEvents();
        MSG message;
        while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessage(&message);
        }
    }
    QWidget* Widget() const { return WidgetOf(window); }

    HWND window = nullptr;
};

struct KeyCase {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    std::vector<Seen> expected;
};

// Each row is the full sequence in order. WM_CHAR must come between press and release although
// both are already queued when the loop starts. Key messages carry the key's code, 'A' even
// without Shift, and only WM_CHAR carries the small 'a'. Qt reports Shift+Tab as Key_Backtab,
// which has to arrive as plain VK_TAB.
const KeyCase kKeyCases[] = {
    {Qt::Key_A, Qt::NoModifier, {{WM_KEYDOWN, 'A'}, {WM_CHAR, 'a'}, {WM_KEYUP, 'A'}}},
    {Qt::Key_A, Qt::ControlModifier, {{WM_KEYDOWN, 'A'}, {WM_KEYUP, 'A'}}}, // Ctrl makes no character
    {Qt::Key_Return, Qt::NoModifier, {{WM_KEYDOWN, VK_RETURN}, {WM_CHAR, 13}, {WM_KEYUP, VK_RETURN}}},
    {Qt::Key_Escape, Qt::NoModifier, {{WM_KEYDOWN, VK_ESCAPE}, {WM_CHAR, 27}, {WM_KEYUP, VK_ESCAPE}}},
    {Qt::Key_Up, Qt::NoModifier, {{WM_KEYDOWN, VK_UP}, {WM_KEYUP, VK_UP}}},
    {Qt::Key_Delete, Qt::NoModifier, {{WM_KEYDOWN, VK_DELETE}, {WM_KEYUP, VK_DELETE}}},
    {Qt::Key_F1, Qt::NoModifier, {{WM_KEYDOWN, VK_F1}, {WM_KEYUP, VK_F1}}},
    {Qt::Key_Backtab, Qt::ShiftModifier, {{WM_KEYDOWN, VK_TAB}, {WM_KEYUP, VK_TAB}}},
};

TEST_F(Input, KeysBecomeQueuedMessagesAndCharactersOnlyWhereTheyMakeOne)
{
    for (const KeyCase& key : kKeyCases) {
        Received.clear();
        QTest::keyClick(Widget(), key.key, key.modifiers);
        EXPECT_TRUE(Received.empty()) << "nothing arrives before the loop runs";
        Pump();
        // Stops the test on a different length, because the loop below indexes the expected list
        // by the received one's size.
        ASSERT_EQ(Received.size(), key.expected.size()) << key.key;
        for (size_t i = 0; i < Received.size(); ++i) {
            EXPECT_EQ(Received[i].message, key.expected[i].message) << key.key << " #" << i;
            EXPECT_EQ(Received[i].wParam, key.expected[i].wParam) << key.key << " #" << i;
        }
    }
}

TEST_F(Input, HeldKeyRepeatsItsPressAndReleasesOnce)
{
    // The last constructor argument marks auto-repeat. Qt reports a held key as release and press
    // pairs, Windows as presses alone, so the repeated release must vanish: four events give down,
    // down, up.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, QString(), true);
    QKeyEvent repeatRelease(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier, QString(), true);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(Widget(), &press);
    QApplication::sendEvent(Widget(), &repeatRelease);
    QApplication::sendEvent(Widget(), &repeat);
    QApplication::sendEvent(Widget(), &release);
    Pump();
    ASSERT_EQ(Received.size(), 3u);
    EXPECT_EQ(Received[0].message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(Received[1].message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(Received[2].message, static_cast<UINT>(WM_KEYUP));
}

TEST_F(Input, CommittedTextOfAnInputMethodArrivesAsWindows1252Characters)
{
    QInputMethodEvent commit;
    // é is U+00E9 and keeps its number, while € is U+20AC and must be mapped to 0x80.
    commit.setCommitString(QString::fromUtf8("é€"));
    QApplication::sendEvent(Widget(), &commit);
    Pump();
    ASSERT_EQ(Received.size(), 2u);
    EXPECT_EQ(Received[0].wParam, 0xE9u);
    EXPECT_EQ(Received[1].wParam, 0x80u);
}

TEST_F(Input, KeysOfWidgetsThatAreNotOursReachThemDirectly)
{
    QLineEdit foreign;
    foreign.show();
    QTest::keyClicks(&foreign, "ab");
    Pump();
    EXPECT_EQ(foreign.text(), "ab");
    EXPECT_TRUE(Received.empty());
}

struct TextCase {
    const char* utf8;
    QByteArray windows1252;
};

TEST(Windows1252, TextCrossesBothWaysAndUnknownCharactersBecomeQuestionMarks)
{
    // The emoji is one character but two UTF-16 units in a QString, and still has to give a single
    // question mark.
    const TextCase cases[] = {
        {"abc", "abc"},
        {"€", "\x80"},
        {"é", "\xE9"},
        {"„quoted“", "\x84quoted\x93"},
        {"中", "?"},
        {"a\U0001F600b", "a?b"},
    };
    for (const TextCase& text : cases) {
        EXPECT_EQ(Windows1252FromText(QString::fromUtf8(text.utf8)), text.windows1252) << text.utf8;
        // A question mark stands for a lost character, so those rows cannot be converted back.
        if (!text.windows1252.contains('?')) {
            EXPECT_EQ(TextFromWindows1252(text.windows1252), QString::fromUtf8(text.utf8)) << text.utf8;
        }
    }
}

} // namespace
