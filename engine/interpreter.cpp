// The statement interpreter: a line in InputBuffer is a command word, or statements cut
// at each ";", each run under its own trap. Results are sent to both panes at once;
// reports were queued by the failing statement and show after the line.
#include "engine/interpreter.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/evaluator.h"
#include "engine/front_end.h"
#include "engine/reports.h"
#include "engine/variables.h"
#include "platform/core/message_box.h"
#include "platform/core/messages.h"
#include "platform/core/queue.h"
#include "platform/core/strings.h"
#include "platform/core/window.h"

char InputBuffer[InputBufferSize];
char* ParsePos = InputBuffer;

namespace {

constexpr WPARAM HelpContents = 3001;
constexpr WPARAM AppendText = static_cast<WPARAM>(-1);

struct CommandWord {
    const char* word;
    UINT message;
    WPARAM wParam;
};

const CommandWord CommandWords[] = {
    {"help", WM_COMMAND, HelpContents},
    {"exit", WM_CLOSE, 0},
    {"quit", WM_CLOSE, 0},
    {"close", WM_CLOSE, 0},
};

bool IsWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsNameCharacter(char c) { return IsLetter(c) || (c >= '0' && c <= '9') || c == '_'; }

void TrimTrailingWhiteSpace(char* text)
{
    char* end = text + std::strlen(text);
    while (end > text && IsWhiteSpace(end[-1]))
        --end;
    *end = '\0';
}

bool RunCommandWord()
{
    for (const CommandWord& command : CommandWords) {
        if (lstrcmpi(InputBuffer, command.word) == 0) {
            PostMessage(FrameWindow, command.message, command.wParam, 0);
            return true;
        }
    }
    return false;
}

bool RunAssignment()
{
    if (!std::strchr(ParsePos, '='))
        return false;
    char* name = ParsePos;
    if (!IsLetter(*ParsePos) || StartsWithFunctionName(ParsePos))
        ReportError(4);
    ++ParsePos;
    while (IsNameCharacter(*ParsePos))
        ++ParsePos;
    char* nameEnd = ParsePos;
    while (*ParsePos == ' ')
        ++ParsePos;
    if (*ParsePos != '=')
        ReportError(4);
    ++ParsePos;
    *nameEnd = '\0';
    double value = EvaluateExpression();
    ShowResult(name, &value);
    return true;
}

void RunStatement()
{
    while (IsWhiteSpace(*ParsePos))
        ++ParsePos;
    TrimTrailingWhiteSpace(ParsePos);
    try {
        if (!RunAssignment()) {
            double value = EvaluateExpression();
            ShowResult("ans", &value);
        }
    } catch (const StatementTrap&) {
        // The report is queued; the statement ends here and the line goes on.
    }
}

std::string FormatResult(const char* name, double value)
{
    char number[32];
    std::snprintf(number, sizeof number, "%.15g", value);
    return std::string(name).append(" = ").append(number);
}

} // namespace

void ProcessInputLine()
{
    ParsePos = InputBuffer;
    TrimTrailingWhiteSpace(InputBuffer);
    if (RunCommandWord())
        return;
    char* statement = InputBuffer;
    for (char* semicolon; (semicolon = std::strchr(statement, ';')); statement = semicolon + 1) {
        *semicolon = '\0';
        ParsePos = statement;
        RunStatement();
    }
    ParsePos = statement;
    RunStatement();
}

void ShowResult(const char* name, const double* value)
{
    int16_t position = SetVariable(name, *value);
    std::string line = FormatResult(name, *value);
    std::string appended = line + "\r\n";
    SendMessage(CommandPane, WM_SETTEXT, AppendText, reinterpret_cast<LPARAM>(appended.c_str()));
    if (position >= 0)
        SendMessage(VariablesPane, WM_SETTEXT, static_cast<WPARAM>(position), reinterpret_cast<LPARAM>(line.c_str()));
    else if (position == -1)
        SendMessage(VariablesPane, WM_SETTEXT, AppendText, reinterpret_cast<LPARAM>(appended.c_str()));
    else
        MessageBox(FrameWindow, "Out of memory.\nVariable not recorded.", "Warning", MB_ICONEXCLAMATION);
}
