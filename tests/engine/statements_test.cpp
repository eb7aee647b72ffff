// The statement interpreter seen from the Command pane: how a line is split into
// statements, the command words, assignments and the name rule, and the order in which
// results, reports and the refusal box reach the user.
#include <cstring>

#include "engine/interpreter.h"
#include "platform/core/platform.h"
#include "resources/resource_ids.h"
#include "tests/engine/engine_fixture.h"

namespace {

using Statements = EngineTest;

TEST_F(Statements, EverySemicolonEndsAStatementAndEmptyStatementsReportSyntaxWhereTheyEnd)
{
    // Columns count from the start of the whole line, not of the statement: in "q; 1; r" the
    // second report is at 6. Blanks at the end of the line do not move the caret, so "a = 1;   "
    // reports at 6 just as "a = 1;" does. In "1 + ;2" the caret stands right behind the "+", at 3,
    // and not under the semicolon. A failed statement does not stop the ones after it.
    ExpectLines({
        {"", CaretError(0, kExpressionSyntax)},
        {"   ", CaretError(0, kExpressionSyntax)},
        {"\t", CaretError(0, kExpressionSyntax)},
        {"a = 1;", "a = 1\r\n" + CaretError(6, kExpressionSyntax)},
        {"a = 1;   ", "a = 1\r\n" + CaretError(6, kExpressionSyntax)},
        {";", CaretError(0, kExpressionSyntax) + CaretError(1, kExpressionSyntax)},
        {"1;;2", Ans("1") + Ans("2") + CaretError(2, kExpressionSyntax)},
        {"1; ;2", Ans("1") + Ans("2") + CaretError(3, kExpressionSyntax)},
        {"1 ;", Ans("1") + CaretError(3, kExpressionSyntax)},
        {"1 + ;2", Ans("2") + CaretError(3, kExpressionSyntax)},
        {" 1 ; 2 ", Ans("1") + Ans("2")},
        {"\t1;\t2", Ans("1") + Ans("2")},
        {"1; 2; 3", Ans("1") + Ans("2") + Ans("3")},
        {"q; 1; r", Ans("1") + CaretError(0, kUndefinedVariable) + CaretError(6, kUndefinedVariable)},
    });
}

struct CommandWordCase {
    const char* line;
    UINT message; // WM_CLOSE, or the WM_COMMAND wParam
};

TEST_F(Statements, CommandWordsIgnoreCaseAndTrailingSpaceAndOnlyPostToTheFrame)
{
    const CommandWordCase cases[] = {
        {"help", HelpContentsCommand}, {"HELP", HelpContentsCommand}, {"Help", HelpContentsCommand},
        {"help   ", HelpContentsCommand}, {"help\t", HelpContentsCommand},
        {"exit", WM_CLOSE}, {"EXIT", WM_CLOSE}, {"quit", WM_CLOSE}, {"Quit  ", WM_CLOSE},
        {"close", WM_CLOSE}, {"cLoSe", WM_CLOSE},
    };
    // Both settings are tried because the command words ignore case even when names do not.
    for (WORD caseSetting : {1, 0}) {
        for (const CommandWordCase& c : cases) {
            SCOPED_TRACE(std::string("line \"") + c.line + "\", Case " + std::to_string(caseSetting));
            StartOver();
            // Set after StartOver, so that nothing done there can replace the setting under test.
            Settings.Case = caseSetting;
            EXPECT_EQ(RunLine(c.line), "");
            // Comparing the whole list also proves that the message was posted once and that no
            // other came with it.
            EXPECT_EQ(RecordedFrameMessages, std::vector<UINT>{c.message});
            EXPECT_EQ(RecordedVariablesText, "");
        }
    }
}

TEST_F(Statements, CommandWordReachesTheFrameOnlyAfterTheLineHasRun)
{
    // Calls the interpreter directly because RunLine also delivers the pending messages, which
    // would hide the moment this test looks at. The buffer is cleared first so that no text of an
    // earlier line follows the word.
    std::memset(InputBuffer, 0, sizeof InputBuffer);
    std::strcpy(InputBuffer, "exit");
    ProcessInputLine();
    EXPECT_TRUE(RecordedFrameMessages.empty());
    PumpMessages();
    EXPECT_EQ(RecordedFrameMessages, std::vector<UINT>{WM_CLOSE});
}

TEST_F(Statements, ACommandWordThatIsNotTheWholeLineIsAnOrdinaryStatement)
{
    // A command word counts only when it starts at column 0 and nothing but blanks follow it.
    // Otherwise it is read as a variable name, and the caret points at the name: column 2 for "
    // help", column 3 for "1; quit".
    ExpectLines({
        {"  help", CaretError(2, kUndefinedVariable)},
        {"help; 1", Ans("1") + CaretError(0, kUndefinedVariable)},
        {"help;", CaretError(0, kUndefinedVariable) + CaretError(5, kExpressionSyntax)},
        {"1; quit", Ans("1") + CaretError(3, kUndefinedVariable)},
        {"helpme", CaretError(0, kUndefinedVariable)},
        {"exit 1", CaretError(0, kUndefinedVariable)},
        {"he lp", CaretError(0, kUndefinedVariable)},
    });
    EXPECT_TRUE(RecordedFrameMessages.empty());
}

TEST_F(Statements, ACommandWordWithLeadingSpaceReadsTheVariableOfThatName)
{
    // "help = 5" is more than the bare word and so assigns. The leading blanks in the next line
    // are what keep it from opening the help contents.
    EXPECT_EQ(RunLine("help = 5"), Shown("help", "5"));
    EXPECT_EQ(RunLine("  help"), Ans("5"));
    EXPECT_TRUE(RecordedFrameMessages.empty());
}

TEST_F(Statements, AssignmentsTakeALetterThenNameCharactersThenAnEqualsSign)
{
    // The caret marks the first character that breaks the name rule: the second word at column 2
    // in "a b = 3", the "-" at 1 in "a-b = 1". Spaces may stand before the equals sign but a tab
    // may not. Once the name is accepted, errors belong to the expression: in "a == 1" it starts
    // at the second "=", column 3, which is no number.
    ExpectLines({
        {"a = 1", Shown("a", "1")},
        {"a=1", Shown("a", "1")},
        {"a =1", Shown("a", "1")},
        {"a= 1", Shown("a", "1")},
        {"  a  =  1", Shown("a", "1")},
        {"a = 2 + 3", Shown("a", "5")},
        {"a_1 = 5", Shown("a_1", "5")},
        {"Zz9_ = 2", Shown("Zz9_", "2")},
        {"2x = 3", CaretError(0, kVariableName)},
        {"_a = 1", CaretError(0, kVariableName)},
        {"= 1", CaretError(0, kVariableName)},
        {" = 1", CaretError(1, kVariableName)},
        {"  2x = 3", CaretError(2, kVariableName)},
        {"a b = 3", CaretError(2, kVariableName)},
        {"a\t= 1", CaretError(1, kVariableName)},
        {"a-b = 1", CaretError(1, kVariableName)},
        {"a =", CaretError(3, kExpressionSyntax)},
        {"a = ", CaretError(3, kExpressionSyntax)},
        {"a == 1", CaretError(3, kNumericFormat)},
        {"a = b = 1", CaretError(4, kUndefinedVariable)},
        {"a = 1 = 2", CaretError(6, kNumericFormat)},
        {"x = 1; 2x = 3", Shown("x", "1") + CaretError(7, kVariableName)},
    });
}

TEST_F(Statements, TextAfterTheFirstEqualsSignIsTheExpressionWhateverItHolds)
{
    // With b defined the reader gets past it and stops at the second "=", column 6. The same line
    // with b undefined stops at b itself, column 4, so assignments do not chain.
    ExpectLines({{"a = b = 1", CaretError(6, kNumericFormat)}}, {{"b", 2}});
}

TEST_F(Statements, ANameMustNotBeginWithAFunctionNameUnlessALetterFollowsIt)
{
    // The character after the function name decides: "cosine" goes on with the letter i and is a
    // name, while "cos2", "abs_x" and "log10" go on with a digit or an underscore and are refused.
    // The caret stands at the start of the name, not at the character that decided it.
    ExpectLines({
        {"cosine = 1", Shown("cosine", "1")},
        {"tanhx = 1", Shown("tanhx", "1")},
        {"lnx = 3", Shown("lnx", "3")},
        {"expo = 1", Shown("expo", "1")},
        {"absolute = 1", Shown("absolute", "1")},
        {"sin = 1", CaretError(0, kVariableName)},
        {"sinh = 1", CaretError(0, kVariableName)},
        {"cos2 = 1", CaretError(0, kVariableName)},
        {"abs_x = 1", CaretError(0, kVariableName)},
        {"log10 = 1", CaretError(0, kVariableName)},
        {"ln = 1", CaretError(0, kVariableName)},
        {"exp = 1", CaretError(0, kVariableName)},
        {"sqrt = 1", CaretError(0, kVariableName)},
        {"tan(1) = 1", CaretError(0, kVariableName)},
        {"  atan = 1", CaretError(2, kVariableName)},
    });
}

TEST_F(Statements, FunctionNamesInOtherCaseAreRefusedAsNamesOnlyWhenCaseIsOff)
{
    Settings.Case = 1;
    ExpectLines({
        {"SIN = 1", Shown("SIN", "1")},
        {"Sqrt = 2", Shown("Sqrt", "2")},
        {"LOG10 = 1", Shown("LOG10", "1")},
        {"sin = 1", CaretError(0, kVariableName)},
    });
    // With Case off the function names match in any case, so the three names accepted above are
    // now refused. "SINE" still passes because a letter follows the match.
    Settings.Case = 0;
    ExpectLines({
        {"SIN = 1", CaretError(0, kVariableName)},
        {"Sqrt = 2", CaretError(0, kVariableName)},
        {"LOG10 = 1", CaretError(0, kVariableName)},
        {"sin = 1", CaretError(0, kVariableName)},
        {"SINE = 1", Shown("SINE", "1")},
    });
}

// Refusing a function name as a variable name must not leave the function behind on the
// evaluator's stack, or the thirty-first refusal would overflow it.
TEST_F(Statements, RefusedFunctionNamesNeverFillTheEvaluatorStack)
{
    // Forty separate lines go well past the thirty-first refusal, so a function left behind by
    // each would show before the loop ends.
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE("refusal " + std::to_string(i + 1));
        EXPECT_EQ(RunLine("sin = 1"), CaretError(0, kVariableName));
    }
    // A refusal must also leave the evaluator able to run the same function properly.
    EXPECT_EQ(RunLine("sin 0"), Ans("0"));
}

TEST_F(Statements, RefusedFunctionNamesInOneLineEachReportTheirOwnName)
{
    std::string line;
    std::string expected;
    // Here the refusals pile up within one line, where nothing done between lines could clear the
    // stack. Thirty-three statements of five characters with their separators take 197 columns,
    // and each starts six after the last, which puts the carets at 0, 6 and so on up to 192.
    for (int i = 0; i < 33; ++i) {
        line += (i ? ";" : "") + std::string("sin=1");
        expected += CaretError(6 * i, kVariableName);
    }
    EXPECT_EQ(RunLine(line), expected);
    EXPECT_EQ(RunLine("cos 0"), Ans("1"));
}

TEST_F(Statements, ResultsComeFirstAndReportsFollowInTheOrderRaised)
{
    // A result is shown as its statement ends, while reports wait until the line has run; "1/0;
    // 2+2" therefore shows 4 before the error. A warning does not stop its statement: "1e400"
    // still gives a result, and "1e400 + q" goes on to raise the error for q, which then leaves no
    // result.
    ExpectLines({
        {"1/0; 2+2", Ans("4") + kDivideByZero},
        {"1/0; x", kDivideByZero + CaretError(5, kUndefinedVariable)},
        {"a = 1; b = a/0", Shown("a", "1") + kDivideByZero},
        {"1e400; 2", Ans(kLargestDouble) + Ans("2") + CaretWarning(0, kConstantOverflow)},
        {"1e400 + q", CaretWarning(0, kConstantOverflow) + CaretError(8, kUndefinedVariable)},
        {"q; 1e400; 1/0",
         Ans(kLargestDouble) + CaretError(0, kUndefinedVariable) + CaretWarning(3, kConstantOverflow) + kDivideByZero},
        {"w = 1e400", Shown("w", kLargestDouble) + CaretWarning(4, kConstantOverflow)},
        {"sqrt(-1); ln 0; 3", Ans("3") + Domain("sqrt") + Singularity("ln")},
        {"x = sqrt(-1)", Domain("sqrt")},
        {"ln(0)", Singularity("ln")},
        {"log(0)", Singularity("log")},
    });
}

TEST_F(Statements, AFailedStatementChangesNoVariable)
{
    // Sets both x and ans, so that failed assignments and failed bare expressions each have a
    // value they could wrongly overwrite.
    RunLine("x = 1; 5");
    const std::string before = RecordedVariablesText;
    // The failures come from division, a function's domain, an undefined name and bad syntax. In
    // each case the value must be stored only after the whole expression has succeeded.
    for (const char* line : {"x = 1/0", "x = sqrt(-1)", "x = 2 + q", "x = (", "q", "1/0", "ln 0"}) {
        SCOPED_TRACE(line);
        RunLine(line);
        EXPECT_EQ(GetVariable("x"), 1);
        EXPECT_EQ(GetVariable("ans"), 5);
        EXPECT_EQ(RecordedVariablesText, before);
    }
}

TEST_F(Statements, TheRefusalBoxDeliversEarlierReportsBeforeLaterResults)
{
    // With this setting a and b are both stored and c is the first name refused, so the next line
    // meets a full table.
    Settings.MaxVar = 1;
    RunLine("a = 1; b = 2");
    RecordedCommandText.clear();
    // The refused c still shows its value before the box opens. The box handles messages while it
    // is up, which lets the waiting division report through ahead of a = 4. Assigning to a
    // succeeds because the name already has its place.
    EXPECT_EQ(RunLine("1/0; c = 3; a = 4"), Shown("c", "3") + kDivideByZero + Shown("a", "4"));
    ASSERT_EQ(RecordedBoxes.size(), 1u);
    EXPECT_EQ(RecordedBoxes[0].caption, "Warning");
    EXPECT_EQ(RecordedBoxes[0].text, "Out of memory.\nVariable not recorded.");
    EXPECT_EQ(RecordedVariablesText, "a = 4\r\nb = 2\r\n");
    EXPECT_EQ(RunLine("c"), CaretError(0, kUndefinedVariable));
}

TEST_F(Statements, ANameOfOneHundredAndNinetyNineCharactersPrintsWhole)
{
    // With "=1" the line is 201 characters long. Reading the name back shows that it is stored and
    // compared at full length, and not only printed so.
    const std::string name = "n" + std::string(198, 'a');
    EXPECT_EQ(RunLine(name + "=1"), Shown(name, "1"));
    EXPECT_EQ(RunLine(name), Ans("1"));
    EXPECT_EQ(RunLine(name + "=2"), Shown(name, "2"));
    EXPECT_EQ(RecordedVariablesText, Shown(name, "2") + Ans("1"));
}

TEST_F(Statements, ALongNameWithTheLongestValuePrintsWhole)
{
    // The twelve characters after the name fill the line to 201. The value takes 22 characters,
    // the widest a fifteen-digit result can be, so the shown line reaches 214 before its line end.
    // Dividing by 2^1000 is a short way to type a result with a sign, full digits and a
    // three-digit negative exponent.
    const std::string name = "m" + std::string(188, 'b');
    const std::string line = name + "=-1/3/2^1000";
    ASSERT_EQ(line.size(), 201u);
    EXPECT_EQ(RunLine(line), Shown(name, "-3.11087872834406e-302"));
    EXPECT_EQ(RecordedVariablesText, Shown(name, "-3.11087872834406e-302"));
}

TEST_F(Statements, ReportsAtTheLastColumnsOfALongLineKeepTheirWholeText)
{
    // The caret is placed by leading blanks, so these reports carry about 200 of them before their
    // text begins. The first two lines end in an operator and report one column past their last
    // character, at 200 and 201. In the last one the literal starts at 196, and adding 1 to the
    // largest double leaves it unchanged.
    ExpectLines({
        {"1" + std::string(198, ' ') + "+", CaretError(200, kExpressionSyntax)},
        {"1" + std::string(199, ' ') + "+", CaretError(201, kExpressionSyntax)},
        {"1" + std::string(198, ' ') + "+#", CaretError(200, kNumericFormat)},
        {"1" + std::string(194, ' ') + "+1e400", Ans(kLargestDouble) + CaretWarning(196, kConstantOverflow)},
    });
}

TEST_F(Statements, ShowResultWorksOutsideAnyStatementAndReplacesTheVariablesLine)
{
    const double pi = 3.14159265358979323846;
    const double three = 3;
    // Called with no input line running, so the result must reach both panes without any state
    // that a statement would have set up.
    ShowResult("Pi", &pi);
    EXPECT_EQ(RecordedCommandText, Shown("Pi", "3.14159265358979"));
    EXPECT_EQ(RecordedVariablesText, Shown("Pi", "3.14159265358979"));
    // The second call with the same name must also store the new value, which the last check reads
    // back through GetVariable.
    ShowResult("Pi", &three);
    EXPECT_EQ(RecordedVariablesText, Shown("Pi", "3"));
    EXPECT_EQ(GetVariable("Pi"), 3);
}

} // namespace
