// The expression evaluator: precedence and left-associative operators, signs, implicit
// multiplication, functions without parentheses, syntax errors with their carets, the
// characters an expression may not hold, the nesting limits and the case of function names.
#include <cmath>

#include "tests/engine/engine_fixture.h"

namespace {

using Evaluator = EngineTest;

// The table starts empty for each line, without the constants of a new worksheet, so "e" has to be
// set here for "2 e" to mean a product.
const VariableList kXY = {{"x", 2}, {"y", 3}, {"e", std::exp(1.0)}};

std::string Repeated(const std::string& text, int times)
{
    std::string result;
    for (int i = 0; i < times; ++i)
        result += text;
    return result;
}

// The powers tell the grouping: 2^3^2 is (2^3)^2 = 64 where grouping from the right would give
// 512, and 2^2^3 is 4^3 = 64, not 256. In the same way 8/4/2 is 1, not 4. Results have 15
// significant digits with trailing zeros dropped, so 2^0.5 shows one digit fewer.
TEST_F(Evaluator, BinaryOperatorsAreLeftAssociativeWithPowerAboveProductAboveSum)
{
    ExpectLines({
        {"1+2*3", Ans("7")},
        {"(1+2)*3", Ans("9")},
        {"2^3^2", Ans("64")},
        {"2^2^3", Ans("64")},
        {"2*3^2", Ans("18")},
        {"2^3*2", Ans("16")},
        {"10-2^3", Ans("2")},
        {"1-2-3", Ans("-4")},
        {"7-2+1", Ans("6")},
        {"8/4/2", Ans("1")},
        {"2/4*2", Ans("1")},
        {"2*(3+4)^2/7", Ans("14")},
        {"2 ^ 3", Ans("8")},
        {"1/3", Ans("0.333333333333333")},
        {"2^0.5", Ans("1.4142135623731")},
    }, kXY);
}

// Signs and functions bind tighter than "^", unlike in common notation: -2^2 is (-2)^2 = 4, and
// sin x^2 is (sin 2)^2. The argument ends after one operand, so "sin x y" is sin(2)*3 and "sqrt 16
// + 9" is 4 + 9 = 13.
TEST_F(Evaluator, ASignOrAFunctionAppliesToTheOneOperandThatFollowsIt)
{
    ExpectLines({
        {"-2^2", Ans("4")},
        {"-x^2", Ans("4")},
        {"-x*y", Ans("-6")},
        {"-abs 3", Ans("-3")},
        {"sin x^2", Ans("0.826821810431806")},
        {"sin x y", Ans("2.72789228047704")},
        {"sin x*y", Ans("2.72789228047704")},
        {"sin cos 0", Ans("0.841470984807897")},
        {"sqrt 16 + 9", Ans("13")},
        {"sqrt(16+9)", Ans("5")},
    }, kXY);
}

// The unwritten product has no higher rank than "*" or "/": 1/2x is (1/2)*2 = 1, not 1/4, while
// the power in 2x^2 still goes first, giving 2*4 = 8.
TEST_F(Evaluator, AdjacentFactorsMultiplyWithTheRankOfTimes)
{
    ExpectLines({
        {"2x", Ans("4")},
        {"2 3", Ans("6")},
        {"x y", Ans("6")},
        {"2(3)", Ans("6")},
        {"(1)(2)", Ans("2")},
        {"x(y)", Ans("6")},
        {"(x)y", Ans("6")},
        {"(2)3", Ans("6")},
        {"1/2x", Ans("1")},
        {"2x^2", Ans("8")},
        {"1+2 3", Ans("7")},
        {"x y^2", Ans("18")},
        {"2 sin x", Ans("1.81859485365136")},
        {"sin(1)(2)", Ans("1.68294196961579")},
        {"2 e", Ans("5.43656365691809")},
        {"x.5", Ans("1")},
        {"2 .5", Ans("1")},
    }, kXY);
}

// A digit ends a function name and a letter extends it: "sqrt4" is sqrt of 4, but "sinx" is one
// unknown name. So "log10" is log of 10, which is 1, and "log10 100" is that times 100. In "cos_x"
// the name ends before the underscore, so the caret stands at column 3.
TEST_F(Evaluator, FunctionNamesNeedNoParenthesesUnlessALetterFollows)
{
    ExpectLines({
        {"sin x", Ans("0.909297426825682")},
        {"sin(x)", Ans("0.909297426825682")},
        {"sqrt4", Ans("2")},
        {"log10", Ans("1")},
        {"log10 100", Ans("100")},
        {"ln2", Ans("0.693147180559945")},
        {"sinh1", Ans("1.1752011936438")},
        {"abs(-3)", Ans("3")},
        {"sinx", CaretError(0, kUndefinedVariable)},
        {"lnx", CaretError(0, kUndefinedVariable)},
        {"coshx", CaretError(0, kUndefinedVariable)},
        {"2 + sinx", CaretError(4, kUndefinedVariable)},
        {"cos_x", CaretError(3, kNumericFormat)},
        {"sin", CaretError(3, kExpressionSyntax)},
        {"abs", CaretError(3, kExpressionSyntax)},
        {"sin(", CaretError(4, kExpressionSyntax)},
    }, kXY);
    // The longer name is looked up as a variable: once "sinx" is set it gives 7, and "sin x" with
    // a space is still the function.
    ExpectLines({{"sinx", Ans("7")}, {"sin x", Ans("0.909297426825682")}}, {{"x", 2}, {"sinx", 7}});
}

// A sign after an operator or a function name needs parentheses: 2^(-1) is 0.5, while 2^-1 stops
// with the caret under the sign at column 2. The sign of zero is kept, so "-0" prints as "-0".
TEST_F(Evaluator, OneSignIsAllowedOnlyAtTheStartOfTheExpressionOrOfAGroup)
{
    ExpectLines({
        {"-(-5)", Ans("5")},
        {"+(+1)", Ans("1")},
        {"-(-2)", Ans("2")},
        {"- 2", Ans("-2")},
        {"(-x)", Ans("-2")},
        {"2^(-1)", Ans("0.5")},
        {"sin(-x)", Ans("-0.909297426825682")},
        {"-0", Ans("-0")},
        {"+0", Ans("0")},
        {"++1", CaretError(1, kNumericFormat)},
        {"--2", CaretError(1, kNumericFormat)},
        {"-+1", CaretError(1, kNumericFormat)},
        {"2^-1", CaretError(2, kNumericFormat)},
        {"2*-3", CaretError(2, kNumericFormat)},
        {"1+-1", CaretError(2, kNumericFormat)},
        {"3 - -1", CaretError(4, kNumericFormat)},
        {"sin -x", CaretError(4, kNumericFormat)},
        {"abs -3", CaretError(4, kNumericFormat)},
        {"5/-0", CaretError(2, kNumericFormat)},
        {"-", CaretError(1, kExpressionSyntax)},
        {"(-)", CaretError(2, kExpressionSyntax)},
    }, kXY);
}

// In "1/0 + q" the division is reported and not the unknown "q", so operations are carried out as
// the line is read. A division error has no column, hence the missing caret.
TEST_F(Evaluator, DivisionByEitherZeroIsReportedWithoutCaret)
{
    ExpectLines({
        {"5/0", kDivideByZero},
        {"5/(-0)", kDivideByZero},
        {"0/0", kDivideByZero},
        {"x/(x-x)", kDivideByZero},
        {"1/0 + q", kDivideByZero},
    }, kXY);
}

// A closing parenthesis that comes too early or too often gets the caret itself, as in "1)" at
// column 1. When something is still open the caret stands just past the last character: "((1)" is
// 4 characters long and reports column 4.
TEST_F(Evaluator, UnbalancedOrIncompleteExpressionsReportSyntaxAtTheParenthesisOrTheEnd)
{
    ExpectLines({
        {")", CaretError(0, kExpressionSyntax)},
        {"(", CaretError(1, kExpressionSyntax)},
        {"()", CaretError(1, kExpressionSyntax)},
        {"(1", CaretError(2, kExpressionSyntax)},
        {"1)", CaretError(1, kExpressionSyntax)},
        {"1 )", CaretError(2, kExpressionSyntax)},
        {"1 +", CaretError(3, kExpressionSyntax)},
        {"x*", CaretError(2, kExpressionSyntax)},
        {"1 + )", CaretError(4, kExpressionSyntax)},
        {"(1))", CaretError(3, kExpressionSyntax)},
        {"2+(3*4))", CaretError(7, kExpressionSyntax)},
        {"((1)", CaretError(4, kExpressionSyntax)},
        {"1(", CaretError(2, kExpressionSyntax)},
        {"1+()", CaretError(3, kExpressionSyntax)},
    }, kXY);
}

// A space separates, but a tab does not: "1\t+1" fails at column 1. Columns count bytes from 0,
// and bytes above 0x7F are refused like "#" or "$".
TEST_F(Evaluator, CharactersThatCannotBeginAnOperandAreNumericFormatErrorsAtThatByte)
{
    ExpectLines({
        {"1\t+1", CaretError(1, kNumericFormat)},
        {"1+\t1", CaretError(2, kNumericFormat)},
        {"1+\xC8", CaretError(2, kNumericFormat)},
        {"\xC8", CaretError(0, kNumericFormat)},
        {"x\xE9", CaretError(1, kNumericFormat)},
        {"#", CaretError(0, kNumericFormat)},
        {"1 + $", CaretError(4, kNumericFormat)},
        {"x$", CaretError(1, kNumericFormat)},
        {"2,5", CaretError(1, kNumericFormat)},
        {"_", CaretError(0, kNumericFormat)},
    }, kXY);
}

// Open parentheses, waiting functions, signs and binary operators share the 30 entries. "1+" with
// 29 parentheses fills them and a 30th overflows; each "-(" takes two, so 15 pairs fit and 16 do
// not. Fifteen sign changes leave -1. In the last row the overflow ends its own statement and
// "1+1" still runs; results are listed before reports.
TEST_F(Evaluator, ThirtyOpenEntriesFitOnTheOperatorStackAndTheThirtyFirstOverflows)
{
    ExpectLines({
        {Repeated("(", 30) + "1" + Repeated(")", 30), Ans("1")},
        {Repeated("(", 31) + "1" + Repeated(")", 31), kStackOverflow},
        {Repeated("abs ", 30) + "1", Ans("1")},
        {Repeated("abs ", 31) + "1", kStackOverflow},
        {"1+" + Repeated("(", 29) + "1" + Repeated(")", 29), Ans("2")},
        {"1+" + Repeated("(", 30) + "1" + Repeated(")", 30), kStackOverflow},
        {Repeated("-(", 15) + "1" + Repeated(")", 15), Ans("-1")},
        {Repeated("-(", 16) + "1" + Repeated(")", 16), kStackOverflow},
        {Repeated("(", 31) + "; 1+1", Ans("2") + kStackOverflow},
    });
}

TEST_F(Evaluator, FunctionNamesMatchWithCaseOnlyWhenCaseIsOn)
{
    // Set before the cases run and kept across them: StartOver renews the panes and the variables
    // but not the settings. TearDown restores the default.
    Settings.Case = 1;
    ExpectLines({
        {"SIN x", CaretError(0, kUndefinedVariable)},
        {"Sqrt4", CaretError(0, kUndefinedVariable)},
        {"sin x", Ans("0.909297426825682")},
    }, kXY);
    // With case on, "SIN" is free to be a variable, so this is the product 5*2 = 10.
    ExpectLines({{"SIN x", Ans("10")}}, {{"x", 2}, {"SIN", 5}});
    Settings.Case = 0;
    ExpectLines({
        {"SIN x", Ans("0.909297426825682")},
        {"Sqrt4", Ans("2")},
        {"LOG10", Ans("1")},
        {"COS_x", CaretError(3, kNumericFormat)},
        {"SINX", CaretError(0, kUndefinedVariable)},
    }, kXY);
    // The same line and variables as above now give sin(2): with case off the function name is
    // matched first and hides the variable.
    ExpectLines({{"SIN x", Ans("0.909297426825682")}}, {{"x", 2}, {"SIN", 5}});
}

} // namespace
