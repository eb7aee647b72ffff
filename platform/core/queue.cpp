// The thread's two queues, as on the platform: posted messages are always taken before
// keyboard input, and a key goes to the window that has the focus when it is taken, so
// fast typing keeps its order and lands where the earlier keys moved the focus. A quit
// request is answered once both queues are empty.
#include "platform/core/queue.h"

#include <deque>

#include "platform/core/messages.h"
#include "platform/core/presentation.h"
#include "platform/core/window.h"

namespace {

std::deque<MSG> Posted;
std::deque<MSG> Input;
bool QuitRequested = false;
int QuitCode = 0;
const MSG* Dispatching = nullptr;

bool TakeFrom(std::deque<MSG>& queue, MSG* message, bool remove)
{
    if (queue.empty())
        return false;
    if (remove) {
        *message = std::move(queue.front());
        queue.pop_front();
    } else {
        *message = queue.front();
    }
    return true;
}

bool TakeMessage(MSG* message, bool remove)
{
    if (TakeFrom(Posted, message, remove))
        return true;
    if (TakeFrom(Input, message, remove)) {
        message->hwnd = Presentation.inputTarget ? Presentation.inputTarget() : nullptr;
        return true;
    }
    if (QuitRequested) {
        *message = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(QuitCode), 0, {}, 0};
        QuitRequested = !remove;
        return true;
    }
    return false;
}

void Wake()
{
    if (Presentation.wake)
        Presentation.wake();
}

} // namespace

// A message posted to no window is the thread's own: it wakes a waiting loop and is
// dispatched to nothing.
BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (window && !IsWindow(window))
        return FALSE;
    MSG entry{window, message, wParam, lParam, {}, 0};
    if (message == WM_SETTEXT && lParam) {
        // The sender's text may change before the entry is dispatched.
        entry.text = reinterpret_cast<const char*>(lParam);
        entry.lParam = 0;
    }
    Posted.push_back(std::move(entry));
    Wake();
    return TRUE;
}

BOOL PostKeyMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, uint32_t inputEvent)
{
    if (!IsWindow(window))
        return FALSE;
    Posted.push_back(MSG{window, message, wParam, lParam, {}, inputEvent});
    Wake();
    return TRUE;
}

void PostInputMessage(UINT message, WPARAM wParam, LPARAM lParam, uint32_t inputEvent)
{
    Input.push_back(MSG{nullptr, message, wParam, lParam, {}, inputEvent});
    Wake();
}

void PostQuitMessage(int exitCode)
{
    QuitRequested = true;
    QuitCode = exitCode;
    Wake();
}

BOOL GetMessage(MSG* message, HWND, UINT, UINT)
{
    while (!TakeMessage(message, true)) {
        if (!Presentation.waitForInput) {
            // Nothing can arrive without a presentation: end the loop instead of hanging.
            *message = MSG{nullptr, WM_QUIT, 0, 0, {}, 0};
            return FALSE;
        }
        Presentation.waitForInput();
    }
    return message->message != WM_QUIT;
}

BOOL PeekMessage(MSG* message, HWND, UINT, UINT, UINT remove)
{
    return TakeMessage(message, remove == PM_REMOVE);
}

LRESULT DispatchMessage(const MSG* message)
{
    LPARAM lParam = message->lParam;
    if (message->message == WM_SETTEXT && lParam == 0)
        lParam = reinterpret_cast<LPARAM>(message->text.c_str());
    const MSG* outer = Dispatching;
    Dispatching = message;
    LRESULT result = SendMessage(message->hwnd, message->message, message->wParam, lParam);
    Dispatching = outer;
    return result;
}

const MSG* GetCurrentMessage()
{
    return Dispatching;
}
