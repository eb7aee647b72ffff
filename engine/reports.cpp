// Reports: each error and warning is queued for the Command pane as its own text, and an
// error then unwinds to the running statement's trap. Also the math error hook, through
// which the checked math functions report.
#include "engine/reports.h"

#include <string>

#include "engine/front_end.h"
#include "engine/interpreter.h"
#include "platform/core/messages.h"
#include "platform/core/queue.h"

namespace {

constexpr int16_t LastCaretError = 5;

const char* const ErrorTexts[] = {
    "",
    "numeric format",
    "expression syntax",
    "undefined variable",
    "variable name",
    "statement syntax",
    "internal -- stack overflow",
    "internal -- stack empty",
    "Error: divide by 0",
    "Error: argument domain: %s",
    "Error: argument singularity: %s",
    "Error: math range overflow: %s",
    "",
    "Error: total loss of significance: %s",
    "",
};

const char* const WarningTexts[] = {
    "",
    "constant overflow",
    "result underflow -- precision may be lost",
};

struct UserName {
    const char* library;
    const char* user;
};

// The math library's names where the user writes the function differently.
const UserName UserNames[] = {{"pow", "^"}, {"log", "ln"}, {"log10", "log"}, {"fabs", "abs"}};

const char* UserFunctionName(const char* libraryName)
{
    for (const UserName& entry : UserNames)
        if (std::string_view(entry.library) == libraryName)
            return entry.user;
    return libraryName;
}

std::string CaretText(const char* kind, const char* text)
{
    std::string report(static_cast<size_t>(ParsePos - InputBuffer), ' ');
    return report.append("^ ").append(kind).append(": ").append(text).append(".");
}

std::string PlainText(const char* text, const char* name)
{
    std::string report(text);
    if (size_t slot = report.find("%s"); slot != std::string::npos)
        report.replace(slot, 2, name);
    return report;
}

void QueueReport(const std::string& text)
{
    PostMessage(CommandPane, WM_SETTEXT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
}

} // namespace

void ReportError(int16_t code, const char* name)
{
    const char* text = ErrorTexts[code];
    QueueReport(code <= LastCaretError ? CaretText("Error", text) : PlainText(text, name));
    QueueReport("\r\n");
    throw StatementTrap{code};
}

void ReportWarning(int16_t code)
{
    QueueReport(CaretText("Warning", WarningTexts[code]) + "\r\n");
}

int HandleMathError(MathErrorRecord* record)
{
    if (record->type == UNDERFLOW) {
        record->retval = 0;
        return 1;
    }
    ReportError(static_cast<int16_t>(record->type + 8), UserFunctionName(record->name));
}
