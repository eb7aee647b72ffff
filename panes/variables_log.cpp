// The name goes in as typed characters, so the input line's typing limit holds it as it
// holds typing: a full line takes no more.
#include "panes/variables_log.h"

#include "engine/front_end.h"
#include "engine/result_line.h"
#include "panes/log_menu.h"
#include "panes/pane_window.h"

WNDPROC VariablesLogBaseProc = nullptr;

namespace {

void InsertVariableName(HWND log, LPARAM point)
{
    LRESULT line = static_cast<LRESULT>(HIWORD(SendMessage(log, EM_CHARFROMPOS, 0, point)));
    std::string text = LogLineText(log, line);
    std::optional<ResultLine> result = SplitResultLine(text);
    HWND input = InputLineOf(CommandPane);
    if (!result || !input)
        return;
    for (char c : result->name)
        SendMessage(input, WM_CHAR, static_cast<unsigned char>(c), 0);
    SetFocus(input);
}

} // namespace

LRESULT CALLBACK VariablesLogProc(HWND log, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT answer = CallWindowProc(VariablesLogBaseProc, log, message, wParam, lParam);
    if (message == WM_LBUTTONDBLCLK)
        InsertVariableName(log, lParam);
    return answer;
}
