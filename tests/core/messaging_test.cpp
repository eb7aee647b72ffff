// Windows, messages and the queue of the platform core: what the program relies on of
// creation, sending, posting, subclassing and properties.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/platform.h"
#include "platform/core/presentation.h"

namespace {

// One call as RecordingProc saw it. The text is a copy, because the pointer in lParam need not
// outlive the call.
struct Received {
    HWND window;
    UINT message;
    WPARAM wParam;
    std::string text;
};

// Shared by the tests and the free procedures, which have no fixture to write to. SetUp empties
// it, and tests that count messages clear it again once their windows exist, so that WM_CREATE is
// not counted.
std::vector<Received> Log;
// What RecordingProc answers to WM_CREATE: 0 lets the window be made, -1 refuses it. SetUp puts it
// back to 0, so a refusal does not carry over into the next test.
LRESULT CreateResult = 0;

// Records first and answers second, so even a refused creation is in the log. Whatever is not
// WM_CREATE goes on to DefWindowProc, which the text and close tests depend on.
LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Only WM_SETTEXT has its lParam read as a string. For other messages it may be zero, or a
    // buffer still to be filled, as with WM_GETTEXT.
    std::string text = message == WM_SETTEXT ? reinterpret_cast<const char*>(lParam) : "";
    Log.push_back({window, message, wParam, text});
    if (message == WM_CREATE)
        return CreateResult;
    return DefWindowProc(window, message, wParam, lParam);
}

// Where AnswerUserSubclass passes messages on to. It must be set before any message but WM_USER
// reaches the subclassed window.
WNDPROC BaseProc = nullptr;

LRESULT CALLBACK AnswerUserSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_USER)
        return 42;
    return CallWindowProc(BaseProc, window, message, wParam, lParam);
}

class Messaging : public testing::Test {
protected:
    void SetUp() override
    {
        // A second registration of the same name returns 0, and each test has a fixture object of
        // its own, so the flag is static to outlast them.
        static bool registered = false;
        if (!registered) {
            WNDCLASS windowClass{};
            windowClass.lpfnWndProc = RecordingProc;
            windowClass.lpszClassName = "Recorder";
            ASSERT_NE(RegisterClass(&windowClass), 0);
            registered = true;
        }
        Log.clear();
        CreateResult = 0;
        Drain();
    }
    void TearDown() override { Drain(); }

    static HWND Create(HWND parent = nullptr)
    {
        // The lower-case name must find the class registered as "Recorder", so every test that
        // uses this also relies on names matching without case.
        return CreateWindow("recorder", "title", 0, 0, 0, 10, 10, parent, 0, nullptr, nullptr);
    }
    static void Drain()
    {
        MSG message;
        // Ends when the queue is empty or when a WM_QUIT has been taken, which is not dispatched.
        while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE) && message.message != WM_QUIT)
            DispatchMessage(&message);
    }
};

TEST_F(Messaging, ClassNamesMatchWithoutCaseAndRegisterOnce)
{
    WNDCLASS again{};
    again.lpfnWndProc = RecordingProc;
    again.lpszClassName = "RECORDER";
    // SetUp has already registered "Recorder", so the same name in capitals counts as a duplicate
    // and gives 0.
    EXPECT_EQ(RegisterClass(&again), 0);
    EXPECT_EQ(CreateWindow("NoSuchClass", "", 0, 0, 0, 0, 0, nullptr, 0, nullptr, nullptr), nullptr);
}

TEST_F(Messaging, CreationPassesItsParameterAndMinusOneRefusesTheWindow)
{
    int data = 7;
    HWND window = CreateWindow("Recorder", "t", 0, 0, 0, 0, 0, nullptr, 0, nullptr, &data);
    ASSERT_NE(window, nullptr);
    // Creation sends one message, and it has arrived by the time CreateWindow returns.
    ASSERT_EQ(Log.size(), 1u);
    EXPECT_EQ(Log[0].message, WM_CREATE);
    DestroyWindow(window);

    CreateResult = -1;
    EXPECT_EQ(Create(), nullptr);
}

TEST_F(Messaging, DestroyedWindowReceivesNothingAndItsHandleIsNeverReused)
{
    HWND first = Create();
    DestroyWindow(first);
    // Made after the first window is gone, the moment at which a freed handle value could be given
    // out again.
    HWND second = Create();
    EXPECT_NE(first, second);
    EXPECT_FALSE(IsWindow(first));
    Log.clear();
    EXPECT_EQ(SendMessage(first, WM_USER, 0, 0), 0);
    EXPECT_FALSE(PostMessage(first, WM_USER, 0, 0));
    // The second window still exists here, so an empty log also shows that messages for the dead
    // handle did not reach it instead.
    EXPECT_TRUE(Log.empty());
    DestroyWindow(second);
}

TEST_F(Messaging, DestroyingAParentDestroysItsChildrenAfterIt)
{
    HWND parent = Create();
    HWND child = Create(parent);
    Log.clear();
    DestroyWindow(parent);
    // One message for each window, the parent's first. The child needs no DestroyWindow of its
    // own.
    ASSERT_EQ(Log.size(), 2u);
    EXPECT_EQ(Log[0].window, parent);
    EXPECT_EQ(Log[1].window, child);
    EXPECT_FALSE(IsWindow(child));
}

TEST_F(Messaging, PostedTextIsTheSendersTextAtPostingTime)
{
    HWND window = Create();
    char text[] = "first";
    PostMessage(window, WM_SETTEXT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
    // Changes the sender's array while the first message is still queued. That message must carry
    // its own copy: "first" arrives although the array reads "Xirst" by the time Drain runs.
    text[0] = 'X';
    PostMessage(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    Log.clear();
    Drain();
    ASSERT_EQ(Log.size(), 2u);
    EXPECT_EQ(Log[0].text, "first");
    EXPECT_EQ(Log[1].text, "Xirst");
    DestroyWindow(window);
}

TEST_F(Messaging, PostedMessagesArriveInOrderAndPeekWithoutRemoveKeepsThem)
{
    HWND window = Create();
    for (WPARAM i = 1; i <= 3; ++i)
        PostMessage(window, WM_USER, i, 0);
    MSG message;
    // Looks at the message with wParam 1 and leaves it queued, so the loop below still collects 1,
    // 2, 3 and not just 2, 3.
    ASSERT_TRUE(PeekMessage(&message, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(message.wParam, 1u);
    std::vector<WPARAM> order;
    while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE))
        order.push_back(message.wParam);
    EXPECT_EQ(order, (std::vector<WPARAM>{1, 2, 3}));
    DestroyWindow(window);
}

TEST_F(Messaging, MessagePostedToNoWindowIsTakenAndDispatchedToNothing)
{
    EXPECT_TRUE(PostMessage(nullptr, WM_NULL, 0, 0));
    MSG message;
    ASSERT_TRUE(PeekMessage(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.hwnd, nullptr);
    EXPECT_EQ(DispatchMessage(&message), 0);
}

TEST_F(Messaging, GetMessageEndsWithZeroAfterTheEntriesPostedBeforeTheQuit)
{
    HWND window = Create();
    PostMessage(window, WM_USER, 1, 0);
    // The exit code 5 comes back as the wParam of WM_QUIT, but only after the WM_USER posted
    // earlier has been taken.
    PostQuitMessage(5);
    MSG message;
    EXPECT_TRUE(GetMessage(&message, nullptr, 0, 0));
    EXPECT_EQ(message.message, WM_USER);
    EXPECT_FALSE(GetMessage(&message, nullptr, 0, 0));
    EXPECT_EQ(message.message, WM_QUIT);
    EXPECT_EQ(message.wParam, 5u);
    // Nothing is left to come: without a presentation the loop ends instead of waiting.
    EXPECT_FALSE(GetMessage(&message, nullptr, 0, 0));
    DestroyWindow(window);
}

TEST_F(Messaging, SubclassTakesItsOwnMessagesAndPassesTheRestToTheOldProcedure)
{
    HWND window = Create();
    // SetWindowLong returns the procedure it replaces. Keeping it is what lets the subclass pass
    // messages on.
    BaseProc = reinterpret_cast<WNDPROC>(SetWindowLong(window, GWL_WNDPROC, reinterpret_cast<LPARAM>(AnswerUserSubclass)));
    EXPECT_EQ(BaseProc, RecordingProc);
    Log.clear();
    EXPECT_EQ(SendMessage(window, WM_USER, 0, 0), 42);
    // The subclass answered 42 itself, so RecordingProc did not see the message.
    EXPECT_TRUE(Log.empty());
    SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("passed on"));
    ASSERT_EQ(Log.size(), 1u);
    EXPECT_EQ(Log[0].text, "passed on");
    DestroyWindow(window);
}

TEST_F(Messaging, DefaultProcedureKeepsTheWindowTextAndCutsItToTheBuffer)
{
    HWND window = Create();
    SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("abcdef"));
    EXPECT_EQ(SendMessage(window, WM_GETTEXTLENGTH, 0, 0), 6);
    // Room for three characters and the terminator: "abcdef" is cut to "abc", and the count
    // returned, 3, leaves the terminator out.
    char buffer[4];
    EXPECT_EQ(SendMessage(window, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer)), 3);
    EXPECT_STREQ(buffer, "abc");
    // The default procedure answers WM_CLOSE by destroying the window, so this test needs no
    // DestroyWindow.
    SendMessage(window, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(Messaging, PropertiesReadZeroUntilSetAndAfterRemoval)
{
    HWND window = Create();
    int value = 3;
    EXPECT_EQ(GetProp(window, 4), nullptr);
    EXPECT_TRUE(SetProp(window, 4, &value));
    // The property is the pointer itself, not a copy of the number it points to, and key 5 stays
    // unset beside key 4.
    EXPECT_EQ(GetProp(window, 4), &value);
    EXPECT_EQ(GetProp(window, 5), nullptr);
    EXPECT_EQ(RemoveProp(window, 4), &value);
    EXPECT_EQ(GetProp(window, 4), nullptr);
    DestroyWindow(window);
    EXPECT_FALSE(SetProp(window, 1, &value));
}

HWND InputWindow = nullptr;
// The route is a plain function pointer without arguments, so the target it reports has to be a
// global.
HWND CurrentInputTarget() { return InputWindow; }

TEST_F(Messaging, PostedMessagesComeBeforeInputAndInputGoesToTheTargetWhenTaken)
{
    HWND first = Create();
    HWND second = Create();
    // Presentation is shared by the whole program, so the route is taken out again at the end of
    // the test.
    Presentation.inputTarget = CurrentInputTarget;
    InputWindow = first;
    // Queued before the WM_USER and yet taken after it. The 7 comes back as the message's
    // inputEvent.
    PostInputMessage(WM_KEYDOWN, 'A', 0, 7);
    PostMessage(second, WM_USER, 1, 0);
    InputWindow = second; // the focus moved after the key was queued
    MSG message;
    ASSERT_TRUE(PeekMessage(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, WM_USER);
    ASSERT_TRUE(PeekMessage(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, WM_KEYDOWN);
    EXPECT_EQ(message.hwnd, second);
    EXPECT_EQ(message.inputEvent, 7u);
    Presentation.inputTarget = nullptr;
    DestroyWindow(first);
    DestroyWindow(second);
}

LRESULT CALLBACK CurrentMessageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_USER) {
        // Tells a dispatched message from a sent one: there is a current message only during a
        // dispatch, so a direct send gets -1.
        const MSG* current = GetCurrentMessage();
        return current && current->message == WM_USER ? static_cast<LRESULT>(current->inputEvent) : -1;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

TEST_F(Messaging, TheMessageBeingDispatchedKeepsItsKeyRecord)
{
    HWND window = Create();
    SetWindowLong(window, GWL_WNDPROC, reinterpret_cast<LPARAM>(CurrentMessageProc));
    // The 9 travels with the queued message, is read back through GetCurrentMessage during the
    // dispatch, and returns as DispatchMessage's result.
    PostKeyMessage(window, WM_USER, 0, 0, 9);
    MSG message;
    ASSERT_TRUE(PeekMessage(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(DispatchMessage(&message), 9);
    EXPECT_EQ(SendMessage(window, WM_USER, 0, 0), -1); // sent, not dispatched
    EXPECT_EQ(GetCurrentMessage(), nullptr);
    DestroyWindow(window);
}

// Stands in for the real box: logs caption and text in one entry and answers 7, which shows that
// MessageBox hands back the route's own answer.
int RoutedAnswer(HWND, const char* text, const char* caption, UINT)
{
    Log.push_back({nullptr, 0, 0, std::string(caption) + "|" + text});
    return 7;
}

TEST_F(Messaging, MessageBoxGoesThroughItsRouteOrToStandardError)
{
    MessageBoxHook = RoutedAnswer;
    EXPECT_EQ(MessageBox(nullptr, "text", "Caption", MB_OK), 7);
    ASSERT_EQ(Log.size(), 1u);
    EXPECT_EQ(Log[0].text, "Caption|text");
    // Without a route the box becomes one line on standard error, "caption: text", and the answer
    // is IDOK.
    MessageBoxHook = nullptr;
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBox(nullptr, "Out of memory.", "Warning", MB_ICONEXCLAMATION), IDOK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Warning: Out of memory.\n");
}

} // namespace
