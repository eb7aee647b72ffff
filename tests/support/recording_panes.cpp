// Recording panes: the Command pane keeps a transcript, the Variables pane keeps its text
// with the append and replace-line rules of a real pane, the frame notes what reaches it.
#include "tests/support/recording_panes.h"

#include <cstring>

#include "engine/front_end.h"
#include "engine/interpreter.h"
#include "engine/variables.h"
#include "platform/core/platform.h"

// Text the engine sends to its panes arrives at RecordingPaneProc as WM_SETTEXT and is kept in
// these globals, where tests read it. CreateRecordingPanes must come first, since it sets the
// window handles and the message box hook that the rest depends on. RunLine drives one line
// through the engine and returns the part of the transcript that it added. The records stay
// readable after DestroyRecordingPanes and are emptied by the next creation.
std::string RecordedCommandText;
std::string RecordedVariablesText;
std::vector<RecordedBox> RecordedBoxes;
std::vector<UINT> RecordedFrameMessages;

namespace {

void ReplaceVariablesLine(size_t line, const char* text)
{
    size_t start = 0;
    for (size_t i = 0; i < line && start != std::string::npos; ++i) {
        start = RecordedVariablesText.find("\r\n", start);
        if (start != std::string::npos)
            start += 2;
    }
    if (start == std::string::npos)
        return;
    size_t end = RecordedVariablesText.find("\r\n", start);
    if (end == std::string::npos)
        end = RecordedVariablesText.size();
    RecordedVariablesText.replace(start, end - start, text);
}

LRESULT CALLBACK RecordingPaneProc(HWND pane, UINT message, WPARAM wParam, LPARAM lParam)
{
    const char* text = reinterpret_cast<const char*>(lParam);
    switch (message) {
    case WM_SETTEXT:
        // The Command pane appends whatever wParam says; for the Variables pane wParam is either
        // the append mark or the number of the line to replace.
        if (pane == CommandPane)
            RecordedCommandText += text;
        else if (AppendsText(wParam))
            RecordedVariablesText += text;
        else
            ReplaceVariablesLine(wParam, text);
        return 0;
    case WM_CLEAR:
        (pane == CommandPane ? RecordedCommandText : RecordedVariablesText).clear();
        return 0;
    }
    return DefWindowProc(pane, message, wParam, lParam);
}

LRESULT CALLBACK RecordingFrameProc(HWND frame, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE:
        // Noted and not passed on to DefWindowProc, so the frame is still there for the rest of
        // the test.
        RecordedFrameMessages.push_back(WM_CLOSE);
        return 0;
    case WM_COMMAND:
        RecordedFrameMessages.push_back(static_cast<UINT>(wParam));
        return 0;
    case WM_CLEAR:
        SendMessage(CommandPane, WM_CLEAR, 0, 0);
        SendMessage(VariablesPane, WM_CLEAR, 0, 0);
        return 0;
    }
    return DefWindowProc(frame, message, wParam, lParam);
}

int RecordBox(HWND, const char* text, const char* caption, UINT)
{
    PumpMessages(); // a modal box's loop delivers what is queued
    RecordedBoxes.push_back({caption, text});
    return IDOK;
}

void RegisterRecordingClasses()
{
    // Window classes last for the whole process, while each test creates its windows anew.
    static bool registered = false;
    if (registered)
        return;
    WNDCLASS pane{};
    pane.lpfnWndProc = RecordingPaneProc;
    pane.lpszClassName = "RecordingPane";
    RegisterClass(&pane);
    WNDCLASS frame{};
    frame.lpfnWndProc = RecordingFrameProc;
    frame.lpszClassName = "RecordingFrame";
    RegisterClass(&frame);
    registered = true;
}

} // namespace

void CreateRecordingPanes()
{
    RegisterRecordingClasses();
    FrameWindow = CreateWindow("RecordingFrame", "Orlimo", 0, 0, 0, 0, 0, nullptr, 0, nullptr, nullptr);
    VariablesPane = CreateWindow("RecordingPane", "Variables", 0, 0, 0, 0, 0, FrameWindow, 0, nullptr, nullptr);
    CommandPane = CreateWindow("RecordingPane", "Command", 0, 0, 0, 0, 0, FrameWindow, 0, nullptr, nullptr);
    MessageBoxHook = RecordBox;
    // Cleared once the windows exist, so anything recorded during their creation goes too.
    RecordedCommandText.clear();
    RecordedVariablesText.clear();
    RecordedBoxes.clear();
    RecordedFrameMessages.clear();
    ClearVariables();
}

void DestroyRecordingPanes()
{
    // Pumped while the windows still exist, so no queued report is left over for the next test.
    PumpMessages();
    DestroyWindow(FrameWindow);
    FrameWindow = CommandPane = VariablesPane = nullptr;
    MessageBoxHook = nullptr;
    ClearVariables();
}

void PumpMessages()
{
    MSG message;
    while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(&message);
}

std::string RunLine(const std::string& line)
{
    // Reports still queued from earlier are delivered by the pump below and would count as this
    // line's output. The line must not clear the pane either: substr throws when the transcript
    // has become shorter than this.
    size_t before = RecordedCommandText.size();
    // std::string::copy writes no terminator, so the zeros supply it. A longer line is cut to
    // InputBufferSize - 1 characters.
    std::memset(InputBuffer, 0, sizeof InputBuffer);
    line.copy(InputBuffer, InputBufferSize - 1);
    ProcessInputLine();
    PumpMessages();
    return RecordedCommandText.substr(before);
}
