// Lines of standard input run through the whole engine: what a line prints, in which
// order, how the input is cut into lines, and the echo of each line with --echo.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/cli_runner.h"

namespace {

// Tables of input and expected output drive this suite: each case runs the program in its own
// folder and compares the whole of standard output with the table. Errors and warnings of
// statements are part of that output, so standard error must stay empty and the status 0 even
// where a line fails. The two LineCase tables share ExpectOutputs; the echo table has a loop of
// its own because its cases add --echo and may replay a worksheet first.
struct LineCase {
    const char* name;
    std::string input;
    std::string output;
};

// Each case in a fresh folder: the output is what the Command pane shows, less the echo.
template <size_t N>
void ExpectOutputs(const LineCase (&cases)[N])
{
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        CliFolder folder;
        CliRun run = folder.Run({}, c.input);
        EXPECT_EQ(run.out, c.output);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.status, 0);
    }
}

// The caret's indent is the zero-based column of the failing character: in "a = b + 1" the b is at
// index 4, hence four spaces, and in "1/0; x" the x is at index 5. Divide by 0 prints without a
// caret.
const LineCase kEngineCases[] = {
    {"BareExpressionGoesToAns", "1+2\n", "ans = 3\n"},
    {"NewWorksheetVariablesExistWithoutBeingPrinted", "Pi; e; deg\n",
     "ans = 3.14159265358979\nans = 2.71828182845905\nans = 0.0174532925199433\n"},
    {"AssignmentThenUse", "r = 2\narea = Pi r^2\n", "r = 2\narea = 12.5663706143592\n"},
    {"CaretStandsUnderTheFailingColumn", "a = b + 1\n", "    ^ Error: undefined variable.\n"},
    {"ReportFollowsTheLinesResults", "1/0; 2+2\n", "ans = 4\nError: divide by 0\n"},
    {"ReportsPrintBeforeTheNextLine", "1/0\n2+2\n", "Error: divide by 0\nans = 4\n"},
    {"ReportsKeepTheOrderRaised", "1/0; x\n", "Error: divide by 0\n     ^ Error: undefined variable.\n"},
    {"WarningFollowsItsResult", "1e400\n", "ans = 1.79769313486232e+308\n^ Warning: constant overflow.\n"},
    {"FailedStatementKeepsTheValue", "x = 1\nx = sqrt(-1)\nx\n",
     "x = 1\nError: argument domain: sqrt\nans = 1\n"},
    {"EmptyLineIsAnEmptyStatement", "\n", "^ Error: expression syntax.\n"},
    {"LeadingSpacesMakeHelpAStatement", "  help\n", "  ^ Error: undefined variable.\n"},
};

TEST(Lines, PrintTheirResultsThenTheirReportsBeforeTheNextLine)
{
    ExpectOutputs(kEngineCases);
}

// The 7 is character 200, after 199 spaces. A cut one later would run 78 and a cut one earlier
// would leave just spaces, so "ans = 7" pins the limit from both sides.
const std::string kCutAt200 = std::string(199, ' ') + "7" + std::string(50, '8') + "\n";
// "a = 1" fills the first 200 characters; "; b = 2" comes after them.
const std::string kAssignmentPast200 = "a = 1" + std::string(195, ' ') + "; b = 2" + std::string(43, ' ') + "\nb\n";

// Text holding a NUL needs its length given, or the string would end there: "2+2\0+1\n3\n" is 9
// bytes. The NUL hides "+1" but the line still runs on to its LF, so 3 is the next line.
const LineCase kInputCases[] = {
    {"LineFeedEndsALine", "1\n2\n", "ans = 1\nans = 2\n"},
    {"CarriageReturnLineFeedEndsALine", "1\r\n2\r\n", "ans = 1\nans = 2\n"},
    {"LastLineWithoutLineEndStillRuns", "1\n2", "ans = 1\nans = 2\n"},
    {"LastLineAfterCrLfWithoutLineEndStillRuns", "1\r\n2", "ans = 1\nans = 2\n"},
    {"LoneCarriageReturnIsNoLineEnd", "1\r2\n", " ^ Error: numeric format.\n"},
    {"NulByteEndsTheLinesText", std::string("2+2\0+1\n3\n", 9), "ans = 4\nans = 3\n"},
    {"NoInputRunsNothing", "", ""},
    {"LineIsCutToItsFirst200Characters", kCutAt200, "ans = 7\n"},
    {"CharactersPast200AreNotRun", kAssignmentPast200, "a = 1\n^ Error: undefined variable.\n"},
};

TEST(Lines, EndAtLfOrCrLfAndRunTheirFirst200CharactersUpToANul)
{
    ExpectOutputs(kInputCases);
}

struct EchoCase {
    const char* name;
    std::string worksheet; // empty: none
    std::string input;
    std::string output;
};

// An echo is a line feed, the line as run and another line feed. The text after kCutAt200 is 6
// bytes with its NUL and CR LF, and is echoed as "2" alone.
const EchoCase kEchoCases[] = {
    {"EachLineAfterAnEmptyLineBeforeItsOutput", "", "a = b + 1\nx = 1; 1/0\n",
     "\na = b + 1\n    ^ Error: undefined variable.\n\nx = 1; 1/0\nx = 1\nError: divide by 0\n"},
    {"EmptyLineIsEchoedEmpty", "", "\n", "\n\n^ Error: expression syntax.\n"},
    {"EchoIsTheLineAsRunCutAt200AndAtANul", "", kCutAt200 + std::string("2\0+1\r\n", 6),
     "\n" + kCutAt200.substr(0, 200) + "\nans = 7\n\n2\nans = 2\n"},
    {"ClosingWordIsEchoedAndEndsTheRun", "", "quit\n1\n", "\nquit\n"},
    {"WorksheetLinesAreNotEchoed", "w = 1\r\nv = q\r\n", "w\n",
     "w = 1\n    ^ Error: undefined variable.\n\nw\nans = 1\n"},
};

TEST(Echo, PrintsEachInputLineAsThePaneEchoesItBeforeItsOutput)
{
    for (const EchoCase& c : kEchoCases) {
        SCOPED_TRACE(c.name);
        CliFolder folder;
        std::vector<std::string> arguments{"--echo"};
        // An empty worksheet text means no file at all, so this table cannot express opening an
        // empty sheet.
        if (!c.worksheet.empty()) {
            WriteFile(folder.Work("sheet.olm"), c.worksheet);
            arguments.push_back(folder.Work("sheet.olm"));
        }
        CliRun run = folder.Run(arguments, c.input);
        EXPECT_EQ(run.out, c.output);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.status, 0);
    }
}

} // namespace
