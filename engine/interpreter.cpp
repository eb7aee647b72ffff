// The statement interpreter: a line in InputBuffer is a command word, or statements cut
// at each ";", each run under its own trap. Results are sent to both panes at once;
// reports were queued by the failing statement and show after the line.
#include "engine/interpreter.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/character_classes.h"
#include "engine/evaluator.h"
#include "engine/front_end.h"
#include "engine/number_format.h"
#include "engine/reports.h"
#include "engine/variables.h"
#include "platform/core/message_box.h"
#include "platform/core/messages.h"
#include "platform/core/queue.h"
#include "platform/core/strings.h"
#include "platform/core/window.h"
#include "resources/resource_ids.h"

char InputBuffer[InputBufferSize];
char* ParsePos = InputBuffer;

namespace {

struct CommandWord {
    const char* word;
    UINT message;
    WPARAM wParam;
};

const CommandWord CommandWords[] = {
    {"help", WM_COMMAND, HelpContentsCommand},
    {"exit", WM_CLOSE, 0},
    {"quit", WM_CLOSE, 0},
    {"close", WM_CLOSE, 0},
};
constexpr size_t LongestCommandWord = 5;

void TrimTrailingWhiteSpace(char* text)
{
    char* end = text + std::strlen(text);
    while (end > text && IsWhiteSpace(end[-1]))
        --end;
    *end = '\0';
}

// The word that a line without trailing white space is, or null.
const CommandWord* FindCommandWord(const char* line)
{
    // A longer line matches no word; most lines are passed over here.
    if (strnlen(line, LongestCommandWord + 1) > LongestCommandWord)
        return nullptr;
    for (const CommandWord& command : CommandWords)
        if (lstrcmpi(line, command.word) == 0)
            return &command;
    return nullptr;
}

bool RunCommandWord()
{
    const CommandWord* command = FindCommandWord(InputBuffer);
    if (command)
        PostMessage(FrameWindow, command->message, command->wParam, 0);
    return command != nullptr;
}

bool RunAssignment()
{
    if (!std::strchr(ParsePos, '='))
        return false;
    char* name = ParsePos;
    if (!IsLetter(*ParsePos) || StartsWithFunctionName(ParsePos))
        ReportError(VariableNameError);
    ++ParsePos;
    while (IsNameCharacter(*ParsePos))
        ++ParsePos;
    char* nameEnd = ParsePos;
    while (*ParsePos == ' ')
        ++ParsePos;
    if (*ParsePos != '=')
        ReportError(VariableNameError);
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

// Names come from InputBuffer or are the engine's own, so the area holds every result
// line; a longer name would be cut rather than written past it.
constexpr size_t LongestName = LongestLine;
constexpr size_t ResultAreaSize = LongestName + 3 + NumberTextSize + 2;

// Builds "name = value\r\n" in line and returns the length before the line end.
size_t FormatResult(const char* name, double value, char* line)
{
    size_t length = std::min(std::strlen(name), LongestName);
    std::memcpy(line, name, length);
    std::memcpy(line + length, " = ", 3);
    length += 3;
    length += FormatNumber(value, line + length);
    std::memcpy(line + length, "\r\n", 3);
    return length;
}

} // namespace

bool IsCommandWord(const char* line)
{
    std::string trimmed(line);
    TrimTrailingWhiteSpace(trimmed.data());
    return FindCommandWord(trimmed.c_str()) != nullptr;
}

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

void EchoInputLine()
{
    SendMessage(CommandPane, WM_SETTEXT, AppendText, reinterpret_cast<LPARAM>("\r\n"));
    SendMessage(CommandPane, WM_SETTEXT, AppendText, reinterpret_cast<LPARAM>(InputBuffer));
    SendMessage(CommandPane, WM_SETTEXT, AppendText, reinterpret_cast<LPARAM>("\r\n"));
}

void ShowResult(const char* name, const double* value)
{
    int16_t position = SetVariable(name, *value);
    char line[ResultAreaSize];
    size_t length = FormatResult(name, *value, line);
    LPARAM text = reinterpret_cast<LPARAM>(line);
    SendMessage(CommandPane, WM_SETTEXT, AppendText, text);
    if (position >= 0) {
        line[length] = '\0'; // a replaced line keeps the pane's own line break
        SendMessage(VariablesPane, WM_SETTEXT, static_cast<WPARAM>(position), text);
    } else if (position == VariableAppended) {
        SendMessage(VariablesPane, WM_SETTEXT, AppendText, text);
    } else {
        MessageBox(FrameWindow, "Out of memory.\nVariable not recorded.", "Warning", MB_ICONEXCLAMATION);
    }
}
