// The typed lines as a worksheet's text: the starting variables with their exact values,
// then which lines are kept, in order, each with CR LF, and a line that only closes (or only opens help) left out whatever its case and the
// white space after it, as the interpreter takes command words.
#include <gtest/gtest.h>

#include <string>

#include "engine/variables.h"
#include "files/typed_lines.h"

namespace {

struct LineCase {
    const char* line;
    bool kept;
};

const LineCase kLineCases[] = {
    {"x = 3*y", true},
    {"1/0", true},              // a failing line ran all the same
    {"", true},                 // an empty line too
    {"quit", false},
    {"EXIT", false},
    {"Close \t ", false},       // trailing white space is trimmed before the words
    {"help", false},
    {" quit", true},            // leading white space makes it a statement
    {"quit; x = 1", true},
    {"quits", true},
    {"exit = 2", true},
};

TEST(TypedLines, KeepsEveryLineButTheCommandWordsInOrderWithCrLf)
{
    ClearVariables();
    SetVariable("third", 1.0 / 3);
    SetVariable("two", 2);
    BeginTypedLines("third = 0.333333333333333\r\ntwo = 2\r\n");
    std::string expected = "third = 0.33333333333333331\r\ntwo = 2\r\n";
    for (const LineCase& c : kLineCases) {
        KeepTypedLine(c.line);
        if (c.kept)
            expected += std::string(c.line) + "\r\n";
    }
    EXPECT_EQ(TypedLinesText(), expected);
}

TEST(TypedLines, BeginningAgainForgetsTheLinesBefore)
{
    KeepTypedLine("a = 1");
    BeginTypedLines("");
    EXPECT_EQ(TypedLinesText(), "");
    KeepTypedLine("b = 2");
    EXPECT_EQ(TypedLinesText(), "b = 2\r\n");
}

} // namespace
