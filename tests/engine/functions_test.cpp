// The table of operations: each function's argument limits tested just inside and at the
// limit, the rules of "^" in their order, underflow to 0 without report, values beyond the
// double range from the arithmetic operators, and the math error hook's naming.
#include <cmath>
#include <cstdio>

#include "engine/reports.h"
#include "tests/engine/engine_fixture.h"

namespace {

using Functions = EngineTest;

// Exact binary forms of the limits: 726817/1024 = 709.7822265625, 727527/1024 =
// 710.4755859375, 708 + 811/2048 = 708.39599609375, 22713/32 = 709.78125; 2^-43 is one
// step of a double between 512 and 1024.
TEST_F(Functions, ExpOverflowsFromItsLimitAndFlushesToZeroAtItsLowerLimit)
{
    // Both limits are inclusive, which the pairs one step apart pin down. 709.7822265625 minus
    // 2^-43 still gives 1.79681907372937e+308, while 709.7822265625 itself is reported although
    // its true exponential would just fit a double. At the lower end one step above the limit
    // gives 2.22601401396698e-308, still a normal double, and the limit itself gives a plain 0
    // with no report.
    ExpectLines({
        {"exp 0", Ans("1")},
        {"exp 709.78", Ans("1.79282279439472e+308")},
        {"exp(726817/1024 - 2^(-43))", Ans("1.79681907372937e+308")},
        {"exp 709.7822265625", RangeOverflow("exp")},
        {"exp(726817/1024)", RangeOverflow("exp")},
        {"exp 710", RangeOverflow("exp")},
        {"exp(1000)", RangeOverflow("exp")},
        {"exp(-708.395)", Ans("2.22823243730887e-308")},
        {"exp(-(708+811/2048) + 2^(-43))", Ans("2.22601401396698e-308")},
        {"exp(-(708+811/2048))", Ans("0")},
        {"exp(-800)", Ans("0")},
        {"exp(-1000)", Ans("0")},
    });
}

// The limit applies to the magnitude of the argument, so both signs are tried. It is higher than
// that of exp because both functions grow as half of e^|x|, which moves the limit up by about ln
// 2, from 709.78 to 710.48. Below it cosh gives the same value for either sign and sinh carries
// the sign of its argument.
TEST_F(Functions, HyperbolicCosineAndSineOverflowFromTheirLimitOnBothSides)
{
    ExpectLines({
        {"cosh 0", Ans("1")},
        {"cosh 710.475", Ans("1.79614765054852e+308")},
        {"cosh(-710.475)", Ans("1.79614765054852e+308")},
        {"cosh(727527/1024 - 2^(-43))", Ans("1.79720038920168e+308")},
        {"cosh 710.4755859375", RangeOverflow("cosh")},
        {"cosh(727527/1024)", RangeOverflow("cosh")},
        {"cosh(-(727527/1024))", RangeOverflow("cosh")},
        {"sinh 710.475", Ans("1.79614765054852e+308")},
        {"sinh(-710.475)", Ans("-1.79614765054852e+308")},
        {"sinh(-(727527/1024 - 2^(-43)))", Ans("-1.79720038920168e+308")},
        {"sinh 710.4755859375", RangeOverflow("sinh")},
        {"sinh(-(727527/1024))", RangeOverflow("sinh")},
        {"sinh 711", RangeOverflow("sinh")},
    });
}

TEST_F(Functions, TrigonometricFunctionsLoseSignificanceFromTwoToTheFiftyThird)
{
    // 9007199254740991 is 2^53 - 1, the last value accepted, and 2^53 is the first one reported.
    // The limit is met both as a typed literal and as the result of "^", and on both sides of
    // zero, so a comparison that forgot the sign would show here.
    ExpectLines({
        {"sin 9007199254740991", Ans("-0.0139493245880329")},
        {"sin(-9007199254740991)", Ans("0.0139493245880329")},
        {"cos 9007199254740991", Ans("-0.999902703438458")},
        {"tan 9007199254740991", Ans("0.013950681941417")},
        {"sin 9007199254740992", TotalLoss("sin")},
        {"cos 9007199254740992", TotalLoss("cos")},
        {"tan 9007199254740992", TotalLoss("tan")},
        {"sin(-9007199254740992)", TotalLoss("sin")},
        {"cos(-(2^53))", TotalLoss("cos")},
        {"tan(-(2^53))", TotalLoss("tan")},
        {"sin 1e16", TotalLoss("sin")},
        {"sin(1e16)", TotalLoss("sin")},
    });
}

TEST_F(Functions, LogarithmsRefuseZeroAsSingularityAndNegativesAsDomain)
{
    // Negative zero compares equal to zero and so belongs with the singularities; a test of the
    // sign bit would wrongly make it a domain error. -1e-300 guards the other side: however small,
    // a negative argument must not be taken for zero.
    ExpectLines({
        {"log 1", Ans("0")},
        {"log 1000", Ans("3")},
        {"log 0", Singularity("log")},
        {"log(-0)", Singularity("log")},
        {"log(-1)", Domain("log")},
        {"log(-1e-300)", Domain("log")},
        {"ln 1", Ans("0")},
        {"ln 0", Singularity("ln")},
        {"ln(-0)", Singularity("ln")},
        {"ln(-1)", Domain("ln")},
    });
}

TEST_F(Functions, RootsAndInverseFunctionsRefuseArgumentsOutsideTheirDomain)
{
    // 1+2^(-52) is the next double above 1, so the domain of acos and asin ends exactly at 1 with
    // no tolerance. The root of negative zero keeps its sign while abs clears it. tanh 1000 must
    // settle at 1, which a quotient of sinh and cosh could not give, since both overflow long
    // before that. Some texts look one digit short because a trailing zero is dropped:
    // 1.41421356237310 prints as 1.4142135623731.
    ExpectLines({
        {"sqrt 0", Ans("0")},
        {"sqrt(-0)", Ans("-0")},
        {"sqrt 2", Ans("1.4142135623731")},
        {"sqrt(-1)", Domain("sqrt")},
        {"sqrt(-1e-300)", Domain("sqrt")},
        {"acos 1", Ans("0")},
        {"acos(-1)", Ans("3.14159265358979")},
        {"acos 2", Domain("acos")},
        {"acos(-2)", Domain("acos")},
        {"acos(1+2^(-52))", Domain("acos")},
        {"asin 1", Ans("1.5707963267949")},
        {"asin(-1)", Ans("-1.5707963267949")},
        {"asin 1.5", Domain("asin")},
        {"asin(-1-2^(-52))", Domain("asin")},
        {"atan 1e308", Ans("1.5707963267949")},
        {"tanh 1000", Ans("1")},
        {"tanh(-1000)", Ans("-1")},
        {"abs(-0)", Ans("0")},
        {"abs 1e308", Ans("1e+308")},
    });
}

// With b = e the power's exponent t = x * ln b is x itself, so the limits of t can be met
// exactly.
TEST_F(Functions, PowerFollowsItsRulesInOrder)
{
    // The order decides cases where two rules meet. A zero base is settled first, so 0^0 is a
    // domain error and not 1; then an exponent of 0 gives 1 even for a negative base. A negative
    // base needs a whole exponent of magnitude below 2^63, and 2^63-1024 is the largest double
    // under that. This check precedes the range check, so (-0.5)^(2^63) is a domain error and not
    // 0. Last come the limits of t: 2^1024 has t = 709.7827, past 709.78125, and overflows, while
    // 2^(-1074) has t near -744 and gives 0.
    ExpectLines({
        {"0^0", Domain("^")},
        {"0^(-1)", Domain("^")},
        {"(-0)^(-2)", Domain("^")},
        {"0^2", Ans("0")},
        {"0^0.5", Ans("0")},
        {"(-0)^0.5", Ans("0")},
        {"x^0", Ans("1")},
        {"(-8)^0", Ans("1")},
        {"1e308^0", Ans("1")},
        {"(-8)^(1/3)", Domain("^")},
        {"(-2)^0.5", Domain("^")},
        {"(-2)^3", Ans("-8")},
        {"(-2)^2", Ans("4")},
        {"(-2)^(-3)", Ans("-0.125")},
        {"(-1)^(2^52+1)", Ans("-1")},
        {"(-1)^(2^62)", Ans("1")},
        {"(-1)^(2^63-1024)", Ans("1")},
        {"(-1)^(2^63)", Domain("^")},
        {"(-1)^(-(2^63))", Domain("^")},
        {"(-0.5)^(2^63)", Domain("^")},
        {"10^5", Ans("100000")},
        {"10^308", Ans("1e+308")},
        {"10^400", RangeOverflow("^")},
        {"10^-400", CaretError(3, kNumericFormat)},
        {"10^(-400)", Ans("0")},
        {"2^1023", Ans("8.98846567431158e+307")},
        {"2^1024", RangeOverflow("^")},
        {"(-2)^1023", Ans("-8.98846567431158e+307")},
        {"(-2)^1024", RangeOverflow("^")},
        {"2^(-1022)", Ans("2.2250738585072e-308")},
        {"2^(-1074)", Ans("0")},
        {"b^(22713/32 - 1/1024)", Ans("1.7933130864064e+308")},
        {"b^(22713/32)", RangeOverflow("^")},
        {"b^(-(22713/32 - 1/1024))", Ans("5.57627113514178e-309")},
        {"b^(-(22713/32))", Ans("0")},
    }, {{"x", 2}, {"b", std::exp(1.0)}});
}

// The sign shown for a NaN depends on the C library and the processor, so the expected text is
// made at run time instead of being written out. The longest "%.15g" text has 22 characters, which
// fits the buffer.
std::string Printed(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

TEST_F(Functions, ArithmeticBeyondTheDoubleRangePrintsAsFormattedOutputPrintsIt)
{
    // The volatile reads keep the compiler from working out infinity minus infinity itself. A NaN
    // folded at compile time may carry another sign than the one the processor produces, and the
    // text compared below shows that sign.
    volatile double big = 1e308;
    const double infinity = big * 10;
    volatile double left = infinity;
    const double notANumber = left - infinity;
    // Unlike "^" and the functions, the operators raise no report when they leave the range: the
    // infinity or NaN is shown as an ordinary result.
    ExpectLines({
        {"1e308 + 1e308", Ans("inf")},
        {"-1e308 - 1e308", Ans("-inf")},
        {"1e308*10", Ans("inf")},
        {"1e308*10 - 1e308*10", Ans(Printed(notANumber))},
        {"1e-200*1e-200", Ans("0")},
    });
}

TEST_F(Functions, DivisionByNotANumberIsDivisionByZero)
{
    // A NaN is not equal to 0, so a plain equality test on the divisor would let 1/n through and
    // print a NaN. This case holds the division to reporting it.
    RunLine("n = 1e308*10 - 1e308*10");
    EXPECT_EQ(RunLine("1/n"), kDivideByZero);
}

struct HookCase {
    int16_t kind;
    // The name the C library passes to the hook, which may differ from what the user typed.
    const char* libraryName;
    std::string report;
};

TEST_F(Functions, TheMathErrorHookReportsEachKindUnderTheUsersNameForTheFunction)
{
    // The two logarithms cross over: the library's log is the user's ln, and its log10 is the
    // user's log. Passing library names through unchanged would blame the wrong function.
    const HookCase cases[] = {
        {DOMAIN, "pow", Domain("^")},
        {DOMAIN, "sqrt", Domain("sqrt")},
        {DOMAIN, "acos", Domain("acos")},
        {DOMAIN, "asin", Domain("asin")},
        {DOMAIN, "fabs", Domain("abs")},
        {SING, "log", Singularity("ln")},
        {SING, "log10", Singularity("log")},
        {OVERFLOW, "exp", RangeOverflow("exp")},
        {OVERFLOW, "cosh", RangeOverflow("cosh")},
        {OVERFLOW, "sinh", RangeOverflow("sinh")},
        {OVERFLOW, "pow", RangeOverflow("^")},
        {TLOSS, "sin", TotalLoss("sin")},
        {TLOSS, "cos", TotalLoss("cos")},
        {TLOSS, "tan", TotalLoss("tan")},
    };
    for (const HookCase& c : cases) {
        SCOPED_TRACE(c.libraryName);
        StartOver();
        // The numbers are fillers; the expected report depends on the kind and the name alone.
        MathErrorRecord record{c.kind, c.libraryName, 1, 2, 3};
        try {
            HandleMathError(&record);
            // For these kinds the hook must leave by throwing, since a normal return would let the
            // statement carry on with a meaningless value.
            ADD_FAILURE() << "the hook returned";
        } catch (const StatementTrap& trap) {
            EXPECT_EQ(trap.code, MathErrorCode(c.kind));
        }
        // The text is compared only after pending messages have run, because a report is delivered
        // through the message queue and not by the hook's own call.
        PumpMessages();
        EXPECT_EQ(RecordedCommandText, c.report);
    }
}

TEST_F(Functions, TheMathErrorHookLetsAnUnderflowThroughAsZero)
{
    // The return value starts as 1e-300 so that finding 0 afterwards proves the hook wrote it. A
    // nonzero return follows the matherr convention for an error that has been handled.
    MathErrorRecord record{UNDERFLOW, "exp", -800, 0, 1e-300};
    EXPECT_NE(HandleMathError(&record), 0);
    EXPECT_EQ(record.retval, 0);
    PumpMessages();
    EXPECT_EQ(RecordedCommandText, "");
}

} // namespace
