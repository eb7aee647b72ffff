// The posted-message queue. Entries are taken oldest first; a quit request is answered
// once everything posted before it has been taken.
#include "platform/core/queue.h"

#include <deque>

#include "platform/core/messages.h"
#include "platform/core/window.h"

void (*WaitForInputHook)() = nullptr;

namespace {

std::deque<MSG> Posted;
bool QuitRequested = false;
int QuitCode = 0;

bool TakeMessage(MSG* message, bool remove)
{
    if (!Posted.empty()) {
        if (remove) {
            *message = std::move(Posted.front());
            Posted.pop_front();
        } else {
            *message = Posted.front();
        }
        return true;
    }
    if (QuitRequested) {
        *message = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(QuitCode), 0, {}};
        QuitRequested = !remove;
        return true;
    }
    return false;
}

} // namespace

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!IsWindow(window))
        return FALSE;
    MSG entry{window, message, wParam, lParam, {}};
    if (message == WM_SETTEXT && lParam) {
        // The sender's text may change before the entry is dispatched.
        entry.text = reinterpret_cast<const char*>(lParam);
        entry.lParam = 0;
    }
    Posted.push_back(std::move(entry));
    return TRUE;
}

void PostQuitMessage(int exitCode)
{
    QuitRequested = true;
    QuitCode = exitCode;
}

BOOL GetMessage(MSG* message, HWND, UINT, UINT)
{
    while (!TakeMessage(message, true)) {
        if (!WaitForInputHook) {
            // Nothing can arrive without a presentation: end the loop instead of hanging.
            *message = MSG{nullptr, WM_QUIT, 0, 0, {}};
            return FALSE;
        }
        WaitForInputHook();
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
    return SendMessage(message->hwnd, message->message, message->wParam, lParam);
}
