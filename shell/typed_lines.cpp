// The typed lines as a worksheet's text, made as they come.
#include "shell/typed_lines.h"

#include "engine/interpreter.h"

namespace {

std::string Text;

} // namespace

void BeginTypedLines(std::string_view variables)
{
    Text = variables;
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
