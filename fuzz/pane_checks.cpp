// The rules that the recording panes' text obeys after any run of the engine. Results are
// "name = value" with the value as "%.15g" prints it; reports are the caret and plain texts
// that the engine can raise, with the function names under which the user writes them.
#include "fuzz/pane_checks.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string_view>
#include <vector>

#include "engine/reports.h"
#include "engine/variables.h"
#include "tests/support/recording_panes.h"

namespace {

// Both views point into the recorded pane text, so they hold only while that string stays
// unchanged.
struct ResultLine {
    std::string_view name;
    std::string_view value;
};

// No name holds "#", so the probe never meets a variable of the run.
constexpr const char* CountProbe = "#count";
// Put into Settings.MaxVar while the probe is added, so that a table already filled to the run's
// own limit does not refuse it.
constexpr WORD RoomForProbe = 30000;

const char* const CaretErrorTexts[] = {"numeric format", "expression syntax", "undefined variable", "variable name"};
const char* const CaretWarningTexts[] = {"constant overflow"};

struct MathReport {
    const char* text;
    std::vector<const char*> names; // the functions that can raise it, as the user writes them
};

const MathReport MathReports[] = {
    {"Error: argument domain: ", {"^", "sqrt", "ln", "log", "acos", "asin"}},
    {"Error: argument singularity: ", {"ln", "log"}},
    {"Error: math range overflow: ", {"^", "exp", "cosh", "sinh"}},
    {"Error: total loss of significance: ", {"sin", "cos", "tan"}},
};

// Built on the first call and kept. Each math text is joined with each of its names, giving
// entries such as "Error: argument singularity: ln", so a report with a function not listed for it
// is no match.
const std::set<std::string>& PlainReports()
{
    static const std::set<std::string> reports = [] {
        std::set<std::string> texts = {"internal -- stack overflow", "Error: divide by 0"};
        for (const MathReport& report : MathReports)
            for (const char* name : report.names)
                texts.insert(std::string(report.text) + name);
        return texts;
    }();
    return reports;
}

// CR and LF stay as they are, so a pane still prints as lines. The loop variable is unsigned
// because a negative char would widen in the "%02x" and print as ffffffe9 instead of e9.
std::string Escaped(std::string_view text)
{
    std::string shown;
    for (unsigned char c : text) {
        if (c == '\r' || c == '\n' || (c >= 0x20 && c < 0x7f)) {
            shown += static_cast<char>(c);
        } else {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02x", c);
            shown += code;
        }
    }
    return shown;
}

// Empty text gives no lines, and "a\r\nb\r\n" gives "a" and "b". Text left after the last line
// break is a violation, which never returns, so end is a real position below it.
std::vector<std::string_view> PaneLines(const std::string& text, const char* pane)
{
    std::vector<std::string_view> lines;
    std::string_view rest = text;
    while (!rest.empty()) {
        size_t end = rest.find("\r\n");
        if (end == std::string_view::npos)
            Violation(std::string("the ") + pane + " pane's text ends with a line break", std::string(rest));
        lines.push_back(rest.substr(0, end));
        rest.remove_prefix(end + 2);
    }
    return lines;
}

// Plain ASCII ranges, so the locale has no say and bytes from 0x80 on are never letters.
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsNameCharacter(char c) { return IsLetter(c) || (c >= '0' && c <= '9') || c == '_'; }

bool IsName(std::string_view text)
{
    if (text.empty() || !IsLetter(text[0]))
        return false;
    for (char c : text)
        if (!IsNameCharacter(c))
            return false;
    return true;
}

std::string Printed(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

// Read back in a wider format, since the largest doubles print above the double range.
bool IsPrintedValue(std::string_view text)
{
    // strtold needs a terminated string, which a view into the pane text is not.
    std::string copy(text);
    char* end = nullptr;
    long double value = std::strtold(copy.c_str(), &end);
    char printed[40];
    std::snprintf(printed, sizeof printed, "%.15Lg", value);
    // Printing the number again accepts only the form that "%.15g" itself gives: "2.50" comes back
    // as "2.5" and "1e5" as "100000", so both are refused.
    return !copy.empty() && *end == '\0' && copy == printed;
}

// Splits at the first " = ". The result may be filled in even when the answer is false, so callers
// use it only after true.
bool ParseResult(std::string_view line, ResultLine& result)
{
    size_t equals = line.find(" = ");
    if (equals == std::string_view::npos)
        return false;
    result = {line.substr(0, equals), line.substr(equals + 3)};
    return IsName(result.name) && IsPrintedValue(result.value);
}

bool IsOneOf(std::string_view text, const auto& texts)
{
    for (std::string_view candidate : texts)
        if (text == candidate)
            return true;
    return false;
}

// "^ Error: text." or "^ Warning: text." after the caret's column of spaces.
bool IsCaretReport(std::string_view line, size_t longestLine)
{
    size_t column = line.find_first_not_of(' ');
    if (column == std::string_view::npos || !line.substr(column).starts_with("^ ") || !line.ends_with('.'))
        return false;
    // A column equal to longestLine is allowed: the caret then stands just past the last
    // character.
    if (column > longestLine)
        Violation("every caret stands within its line", std::string(line));
    // Drops the spaces, the "^ " and the final dot. For "  ^ Error: variable name." the column is
    // 2 and the size 25, so 20 characters from position 4 remain. The tests above ensure at least
    // column + 3 characters, so the length cannot wrap below zero.
    std::string_view report = line.substr(column + 2, line.size() - column - 3);
    if (report.starts_with("Error: "))
        return IsOneOf(report.substr(7), CaretErrorTexts);
    if (report.starts_with("Warning: "))
        return IsOneOf(report.substr(9), CaretWarningTexts);
    return false;
}

double LookUp(std::string_view name)
{
    std::string copy(name);
    try {
        return GetVariable(copy.c_str());
    } catch (const StatementTrap&) {
        Violation("every variable of the Variables pane is in the table", copy);
    }
}

} // namespace

void Violation(const std::string& rule, const std::string& detail)
{
    std::fprintf(stderr,
                 "\n*** Broken rule: %s\n*** At: %s\n*** Command pane:\n%s\n*** Variables pane:\n%s\n",
                 rule.c_str(), Escaped(detail).c_str(), Escaped(RecordedCommandText).c_str(),
                 Escaped(RecordedVariablesText).c_str());
    std::abort();
}

void StartRun(WORD caseSetting, WORD maxVar)
{
    Settings = SettingsRecord{};
    Settings.Case = caseSetting;
    Settings.MaxVar = maxVar;
    ClearVariables();
    // Messages still queued are delivered before the records are emptied, so nothing from an
    // earlier run lands in the new one's records.
    PumpMessages();
    RecordedCommandText.clear();
    RecordedVariablesText.clear();
    RecordedBoxes.clear();
    RecordedFrameMessages.clear();
}

void CheckCommandPane(size_t longestLine)
{
    for (std::string_view line : PaneLines(RecordedCommandText, "Command")) {
        ResultLine result;
        if (!ParseResult(line, result) && !IsCaretReport(line, longestLine) &&
            !PlainReports().contains(std::string(line)))
            Violation("every Command pane line is a result line or a report", std::string(line));
    }
}

// The probe added at the end stays in the table until the variables are cleared, so this check
// belongs after anything else that looks at the table.
void CheckVariablesPane()
{
    std::vector<std::string_view> lines = PaneLines(RecordedVariablesText, "Variables");
    SettingsRecord saved = Settings;
    Settings.Case = 1; // exact lookups: with Case off a name could find an earlier variable
    std::set<std::string_view> names;
    for (size_t position = 0; position < lines.size(); ++position) {
        ResultLine variable;
        if (!ParseResult(lines[position], variable))
            Violation("every Variables pane line is \"name = value\"", std::string(lines[position]));
        if (!names.insert(variable.name).second)
            Violation("each variable has one Variables pane line", std::string(variable.name));
        double value = LookUp(variable.name);
        if (Printed(value) != variable.value)
            Violation("each Variables pane line shows its variable's value", std::string(lines[position]));
        // Storing the value just read changes nothing, but the call answers the variable's
        // position: the third line must give 2.
        if (SetVariable(std::string(variable.name).c_str(), value) != static_cast<int16_t>(position))
            Violation("each variable's line number is its table position", std::string(lines[position]));
    }
    Settings.MaxVar = RoomForProbe;
    bool added = SetVariable(CountProbe, 0) == VariableAppended;
    // The second call finds the probe and answers its position, which is the number of variables
    // before it. With five lines it must be 5; a variable without a line would push it to 6.
    if (!added || SetVariable(CountProbe, 0) != static_cast<int16_t>(lines.size()))
        Violation("the Variables pane's line count is the number of variables plus one",
                  std::to_string(lines.size()) + " lines");
    Settings = saved;
}

void CheckPanesAgree()
{
    std::map<std::string_view, std::string_view> shown; // each variable's line, by name
    for (std::string_view line : PaneLines(RecordedVariablesText, "Variables")) {
        ResultLine variable;
        // A malformed line is passed over here, since CheckVariablesPane reports it.
        if (ParseResult(line, variable))
            shown[variable.name] = line;
    }
    std::map<std::string_view, std::string_view> lastResult;
    size_t refused = 0;
    for (std::string_view line : PaneLines(RecordedCommandText, "Command")) {
        ResultLine result;
        if (!ParseResult(line, result))
            continue;
        // A later result overwrites an earlier one of the same name, so the last one remains.
        lastResult[result.name] = line;
        refused += shown.contains(result.name) ? 0 : 1;
    }
    for (const auto& [name, line] : shown)
        if (lastResult[name] != line)
            Violation("each variable's line shows the last result of its name", std::string(line));
    // Only the totals are compared: two results without a pane line need two boxes, whichever
    // names they carry.
    if (refused != RecordedBoxes.size())
        Violation("each result of a refused variable comes with one warning box",
                  std::to_string(refused) + " unrecorded results, " + std::to_string(RecordedBoxes.size()) + " boxes");
    for (const RecordedBox& box : RecordedBoxes)
        if (box.caption != "Warning" || box.text != "Out of memory.\nVariable not recorded.")
            Violation("the only box is the refusal warning", box.caption + ": " + box.text);
}
