// The console's panes. The Command pane's log is standard output: every text appended to
// it (a replace-line request appends too) is printed with "\r\n" written as "\n", and a
// report's caret moved as far as the line it points into was pushed by the prompt. The
// Variables pane holds its lines in a vector, so replacing line n costs no rescan of the text.
#include "cli/console_panes.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/front_end.h"
#include "platform/core/window.h"

const char CommandPaneClass[] = "OrlimoConsoleCommand";
const char VariablesPaneClass[] = "OrlimoConsoleVariables";
bool CommandPaneQuiet = false;
size_t CaretShift = 0;

namespace {

// The lines of the Variables pane's text; the last one has no line break after it.
std::vector<std::string> VariablesLines(1);

// A caret report is its column's spaces, then "^ " and its text; no result line starts so.
bool IsCaretReport(const char* text)
{
    text += std::strspn(text, " ");
    return text[0] == '^' && text[1] == ' ';
}

void PrintCommandText(const char* text)
{
    if (CommandPaneQuiet)
        return;
    if (IsCaretReport(text))
        for (size_t i = 0; i < CaretShift; ++i)
            putc_unlocked(' ', stdout);
    // Only this thread writes: the unlocked calls save a lock for every line.
    for (const char* end; (end = std::strstr(text, "\r\n")); text = end + 2) {
        fwrite_unlocked(text, 1, static_cast<size_t>(end - text), stdout);
        putc_unlocked('\n', stdout);
    }
    if (*text)
        fputs_unlocked(text, stdout);
}

void AppendVariablesText(const char* text)
{
    for (const char* end; (end = std::strstr(text, "\r\n")); text = end + 2) {
        VariablesLines.back().append(text, end);
        VariablesLines.emplace_back();
    }
    VariablesLines.back().append(text);
}

// The line keeps its line break. A line that does not exist is left alone.
void ReplaceVariablesLine(size_t line, const char* text)
{
    if (line < VariablesLines.size())
        VariablesLines[line] = text;
}

void InsertVariablesText(WPARAM target, const char* text)
{
    if (AppendsText(target))
        AppendVariablesText(text);
    else
        ReplaceVariablesLine(target, text);
}

void ClearVariablesText()
{
    VariablesLines.assign(1, std::string());
}

LRESULT CALLBACK ConsoleCommandProc(HWND pane, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETTEXT: PrintCommandText(reinterpret_cast<const char*>(lParam)); return 0;
    case WM_CLEAR:   return 0; // what is printed stays printed
    }
    return DefWindowProc(pane, message, wParam, lParam);
}

LRESULT CALLBACK ConsoleVariablesProc(HWND pane, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETTEXT: InsertVariablesText(wParam, reinterpret_cast<const char*>(lParam)); return 0;
    case WM_CLEAR:   ClearVariablesText(); return 0;
    }
    return DefWindowProc(pane, message, wParam, lParam);
}

} // namespace

void RegisterConsolePaneClasses()
{
    WNDCLASS command{};
    command.lpfnWndProc = ConsoleCommandProc;
    command.lpszClassName = CommandPaneClass;
    RegisterClass(&command);
    WNDCLASS variables{};
    variables.lpfnWndProc = ConsoleVariablesProc;
    variables.lpszClassName = VariablesPaneClass;
    RegisterClass(&variables);
}

std::string VariablesPaneText()
{
    size_t length = 2 * (VariablesLines.size() - 1);
    for (const std::string& line : VariablesLines)
        length += line.size();
    std::string text;
    text.reserve(length);
    for (size_t i = 0; i < VariablesLines.size(); ++i) {
        if (i > 0)
            text += "\r\n";
        text += VariablesLines[i];
    }
    return text;
}
