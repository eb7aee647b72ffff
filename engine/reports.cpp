// Reports: each error and warning is queued for the Command pane as its own text, and an
// error then unwinds to the running statement's trap. Also the math error hook, through
// which the checked math functions report.
#include "engine/reports.h"

#include <iterator>
#include <span>
#include <string>

#include "engine/front_end.h"
#include "engine/interpreter.h"
#include "platform/core/messages.h"
#include "platform/core/queue.h"

namespace {

struct ReportText {
    int16_t code;
    const char* text;
};

// Indexed by code: each entry names its code, and the checks below keep them in step.
constexpr ReportText ErrorTexts[] = {
    {0, ""},
    {NumericFormatError, "numeric format"},
    {ExpressionSyntaxError, "expression syntax"},
    {UndefinedVariableError, "undefined variable"},
    {VariableNameError, "variable name"},
    {StatementSyntaxError, "statement syntax"},
    {StackOverflowError, "internal -- stack overflow"},
    {StackEmptyError, "internal -- stack empty"},
    {DivideByZeroError, "Error: divide by 0"},
    {ArgumentDomainError, "Error: argument domain: %s"},
    {ArgumentSingularityError, "Error: argument singularity: %s"},
    {RangeOverflowError, "Error: math range overflow: %s"},
    {RangeUnderflowError, ""},
    {TotalLossError, "Error: total loss of significance: %s"},
    {PartialLossError, ""},
};

constexpr ReportText WarningTexts[] = {
    {0, ""},
    {ConstantOverflowWarning, "constant overflow"},
    {ResultUnderflowWarning, "result underflow -- precision may be lost"},
};

constexpr bool IndexedByCode(std::span<const ReportText> texts)
{
    for (size_t index = 0; index < texts.size(); ++index)
        if (texts[index].code != static_cast<int16_t>(index))
            return false;
    return true;
}
static_assert(IndexedByCode(ErrorTexts) && std::size(ErrorTexts) == PartialLossError + 1);
static_assert(IndexedByCode(WarningTexts) && std::size(WarningTexts) == ResultUnderflowWarning + 1);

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
    PostMessage(CommandPane, WM_SETTEXT, AppendText, reinterpret_cast<LPARAM>(text.c_str()));
}

} // namespace

void ReportError(ErrorCode code, const char* name)
{
    const char* text = ErrorTexts[code].text;
    QueueReport(code <= StatementSyntaxError ? CaretText("Error", text) : PlainText(text, name));
    QueueReport("\r\n");
    throw StatementTrap{code};
}

void ReportWarning(WarningCode code)
{
    QueueReport(CaretText("Warning", WarningTexts[code].text) + "\r\n");
}

int HandleMathError(MathErrorRecord* record)
{
    if (record->type == UNDERFLOW) {
        record->retval = 0;
        return 1;
    }
    ReportError(MathErrorCode(record->type), UserFunctionName(record->name));
}
