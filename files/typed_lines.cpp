// The typed lines as a worksheet's text, made as they come.
#include "files/typed_lines.h"

#include <cmath>
#include <cstdio>

#include "engine/interpreter.h"
#include "engine/variables.h"

namespace {

std::string Text;

// "name = value" with 17 significant digits, which read back as the same double; a value
// that no digits give stays as the pane shows it.
std::string ExactLine(std::string_view shown)
{
    size_t equals = shown.find(" = ");
    if (equals == std::string_view::npos)
        return std::string(shown);
    std::string name(shown.substr(0, equals));
    double value = GetVariable(name.c_str());
    if (!std::isfinite(value))
        return std::string(shown);
    char number[32];
    std::snprintf(number, sizeof number, "%.17g", value);
    return name + " = " + number;
}

} // namespace

void BeginTypedLines(std::string_view variablesText)
{
    Text.clear();
    for (size_t end; (end = variablesText.find("\r\n")) != std::string_view::npos;
         variablesText.remove_prefix(end + 2))
        Text += ExactLine(variablesText.substr(0, end)) + "\r\n";
}

void KeepTypedLine(const char* line)
{
    if (IsCommandWord(line))
        return;
    Text += line;
    Text += "\r\n";
}

const std::string& TypedLinesText()
{
    return Text;
}
