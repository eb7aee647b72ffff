// The input line's keys and recall. Enter and Esc act when their character arrives, Up
// and Down when the key is released, all through the pane key message posted to the
// Command pane; one that arrives while a line runs waits for it. Recall walks the output
// log's lines as a ring, skipping empty ones.
#include "panes/input_line.h"

#include <cstring>
#include <vector>

#include "engine/front_end.h"
#include "engine/interpreter.h"
#include "panes/pane_window.h"

WNDPROC InputLineBaseProc = nullptr;

namespace {

constexpr WPARAM TypedLineArea = LongestTypedLine + 1; // and a terminator
constexpr WORD RecallLimit = LongestLine;

int16_t RecallIndex = 0;
bool LineRunning = false;

struct WaitingMessage {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

std::vector<WaitingMessage> Waiting;

void EmptyInputLine(HWND pane)
{
    SendMessage(InputLineOf(pane), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
    RecallIndex = 0;
}

// The line runs in InputBuffer, which the run cuts up; typed keeps it as it was.
void RunTypedLine(HWND pane, char* typed)
{
    SendMessage(InputLineOf(pane), WM_GETTEXT, TypedLineArea, reinterpret_cast<LPARAM>(InputBuffer));
    std::strcpy(typed, InputBuffer);
    EchoInputLine();
    ProcessInputLine();
    EmptyInputLine(pane);
}

void EnterPressed(HWND pane)
{
    char typed[TypedLineArea];
    LineRunning = true;
    RunTypedLine(pane, typed);
    LineRunning = false;
    if (TypedLineHook)
        TypedLineHook(typed);
    std::vector<WaitingMessage> waited;
    waited.swap(Waiting);
    for (const WaitingMessage& m : waited)
        PostMessage(m.window, m.message, m.wParam, m.lParam);
}

int RecallLine(HWND input, HWND log, int16_t line)
{
    std::memcpy(InputBuffer, &RecallLimit, sizeof RecallLimit);
    auto count = static_cast<int>(SendMessage(log, EM_GETLINE, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(InputBuffer)));
    InputBuffer[count] = '\0';
    SendMessage(input, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(InputBuffer));
    return count;
}

int16_t LineCount(HWND log)
{
    return static_cast<int16_t>(SendMessage(log, EM_GETLINECOUNT, 0, 0));
}

// Tries each line of the ring at most once, so a log without any text ends the search.
void RecallBackwards(HWND pane)
{
    HWND log = OutputLogOf(pane);
    int16_t count = LineCount(log);
    if (RecallIndex > count)
        RecallIndex = count; // the log shrank since the last recall
    for (int tries = 0; tries <= count; ++tries) {
        RecallIndex = RecallIndex == 0 ? count : static_cast<int16_t>(RecallIndex - 1);
        if (RecallLine(InputLineOf(pane), log, RecallIndex) > 0)
            return;
    }
}

void RecallForwards(HWND pane)
{
    HWND log = OutputLogOf(pane);
    int16_t count = LineCount(log);
    for (int tries = 0; tries < count; ++tries) {
        RecallIndex = RecallIndex + 1 >= count ? 0 : static_cast<int16_t>(RecallIndex + 1);
        if (RecallLine(InputLineOf(pane), log, RecallIndex) > 0)
            return;
    }
}

bool IsPaneKey(UINT message, WPARAM key)
{
    return (message == WM_CHAR && (key == EnterKey || key == EscKey)) ||
           (message == WM_KEYUP && (key == UpKey || key == DownKey));
}

} // namespace

LRESULT CALLBACK InputLineProc(HWND input, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (IsPaneKey(message, wParam)) {
        PostMessage(GetParent(input), WM_USER, wParam, 0);
        return 0;
    }
    // Up and Down act on release: holding them recalls once, and the caret stays.
    if (message == WM_KEYDOWN && (wParam == UpKey || wParam == DownKey))
        return 0;
    return CallWindowProc(InputLineBaseProc, input, message, wParam, lParam);
}

bool QueueUntilTheLineEnds(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!LineRunning)
        return false;
    Waiting.push_back({window, message, wParam, lParam});
    return true;
}

// A message box inside a running line dispatches queued messages; a pane key among them
// waits for the running line, which owns InputBuffer and the parse position until then.
void HandlePaneKey(HWND pane, WPARAM key)
{
    if (QueueUntilTheLineEnds(pane, WM_USER, key, 0))
        return;
    switch (key) {
    case EnterKey: EnterPressed(pane); break;
    case EscKey:   EmptyInputLine(pane); break;
    case UpKey:    RecallBackwards(pane); break;
    case DownKey:  RecallForwards(pane); break;
    }
}

void SwitchPaneFocus(HWND pane)
{
    if (GetFocus() && GetFocus() == InputLineOf(pane))
        SetFocus(OutputLogOf(pane));
    else
        SetFocus(pane);
}
