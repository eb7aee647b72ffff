// The literal reader: digits with one ".", an optional lower-case exponent, the digit
// accumulation that fixes each literal's value, where every malformed literal is reported,
// and the constant overflow warning.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "tests/engine/engine_fixture.h"

namespace {

using Literals = EngineTest;

TEST_F(Literals, WellFormedLiteralsReadAsTheirValue)
{
    ExpectLines({
        {".5", Ans("0.5")},
        {"-.5", Ans("-0.5")},
        {"1.", Ans("1")},
        {"12.5", Ans("12.5")},
        {"00012", Ans("12")},
        {"1.e5", Ans("100000")},
        {"1e2", Ans("100")},
        {"1e02", Ans("100")},
        {"1e+2", Ans("100")},
        {"2e+1", Ans("20")},
        {"2e-1", Ans("0.2")},
        {"1.5e3", Ans("1500")},
        {"2.5e-3", Ans("0.0025")},
        {"1e-5", Ans("1e-05")},
        {"1e15", Ans("1e+15")},
        {"123456789012345", Ans("123456789012345")},
        {"0e5", Ans("0")},
        {"0.0e-5", Ans("0")},
        {"1e-308", Ans("1e-308")},
    });
}

TEST_F(Literals, DigitAccumulationCancelsInTheSumsUsersWriteMost)
{
    ExpectLines({
        {"0.1+0.2-0.3", Ans("0")},
        {"1e2-100", Ans("0")},
        {"0.7-7*0.1", Ans("0")},
    });
}

struct ExactCase {
    const char* literal;
    double value;
};

// Each fraction digit adds its weight to the mantissa and rounds once; these literals read
// as the accumulation gives them, not as the nearest double to their decimal text.
TEST_F(Literals, FractionDigitsAccumulateByTenthsRoundedOncePerDigit)
{
    const ExactCase cases[] = {
        {"0.3", 0x1.3333333333334p-2},
        {"0.7", 0x1.6666666666667p-1},
        {"0.12", 0x1.eb851eb851eb9p-4},
        {"0.35", 0x1.6666666666667p-2},
        {"0.01", 0x1.47ae147ae147cp-7},
        {"0.0001", 0x1.a36e2eb1c432fp-14},
        {"99.99", 0x1.8ff5c28f5c290p+6},
        {"3.14159", 0x1.921f9f01b866fp+1},
        {"12345678901234567890", 0x1.56a95319d63e2p+63},
        // Rounding the product and the sum apart would give the next double up or down.
        {"0.59", 0x1.2e147ae147ae1p-1},
        {"18113133726133215", 0x1.016732560faf8p+54},
        {"0.1", 0.1},
        {"1.1", 1.1},
        {"2.675", 2.675},
        {"9007199254740993", 9007199254740992.0},
        {"1e2", 100.0},
    };
    for (const ExactCase& c : cases) {
        SCOPED_TRACE(c.literal);
        StartOver();
        RunLine(c.literal);
        EXPECT_EQ(GetVariable("ans"), c.value);
    }
}

// A literal with an exponent reads as the double nearest to its decimal text: written
// with or without an exponent, the same number is the same double.
TEST_F(Literals, ExponentLiteralsAreTheNearestDoubleToTheirText)
{
    const char* literals[] = {"1314e19", "84e-31", "8.4e-30", "1.5e3", "2.5e-3", "9.5367431640625e-07",
                              "1.7976931348623157e307", "5.6e-309", "3.0000000000000004e-5", "1.e5", ".5e1",
                              "123456789012345678e-2", "1e+22", "7.2057594037927933e16"};
    for (const char* literal : literals) {
        SCOPED_TRACE(literal);
        StartOver();
        RunLine(literal);
        EXPECT_EQ(GetVariable("ans"), std::strtod(literal, nullptr));
    }
    ExpectLines({
        {"1314e19 - 13140000000000000000000", Ans("0")},
        {"84e-31 - 8.4e-30", Ans("0")},
        {"1e22 - 10000000000000000000000", Ans("0")},
    });
}

TEST_F(Literals, EveryMalformedLiteralIsReportedWhereTheReaderStopped)
{
    ExpectLines({
        {".", CaretError(1, kNumericFormat)},
        {"-.", CaretError(2, kNumericFormat)},
        {"x + .", CaretError(5, kNumericFormat)},
        {".e5", CaretError(1, kNumericFormat)},
        {"..5", CaretError(1, kNumericFormat)},
        {"1..2", CaretError(2, kNumericFormat)},
        {"1.2.3", CaretError(3, kNumericFormat)},
        {"2e5e3", CaretError(3, kNumericFormat)},
        {"2e5.3", CaretError(3, kNumericFormat)},
        {"1e5.", CaretError(3, kNumericFormat)},
        {"2e.5", CaretError(2, kNumericFormat)},
        {"1.5e2.5", CaretError(5, kNumericFormat)},
        {"1e", CaretError(2, kNumericFormat)},
        {"2e", CaretError(2, kNumericFormat)},
        {"2ex", CaretError(2, kNumericFormat)},
        {"1ee", CaretError(2, kNumericFormat)},
        {"1e+", CaretError(3, kNumericFormat)},
        {"1e-", CaretError(3, kNumericFormat)},
        {"1e+e", CaretError(3, kNumericFormat)},
        {"5e+-1", CaretError(3, kNumericFormat)},
        {"1 + 2e", CaretError(6, kNumericFormat)},
        {"3*#", CaretError(2, kNumericFormat)},
    }, {{"x", 2}});
}

TEST_F(Literals, OnlyALowerCaseEBelongsToTheLiteral)
{
    ExpectLines({
        {"2E5", Ans("6")},
        {"2 e", Ans("8")},
        {"2e1", Ans("20")},
    }, {{"E5", 3}, {"e", 4}});
    ExpectLines({{"2E5", CaretError(1, kUndefinedVariable)}});
}

TEST_F(Literals, ALiteralBeyondTheLargestDoubleWarnsAtItsFirstCharacterAndReadsAsThatDouble)
{
    ExpectLines({
        {"1e309", Ans(kLargestDouble) + CaretWarning(0, kConstantOverflow)},
        {"1e400", Ans(kLargestDouble) + CaretWarning(0, kConstantOverflow)},
        {"1.8e308", Ans(kLargestDouble) + CaretWarning(0, kConstantOverflow)},
        {"-1e400", Ans("-" + kLargestDouble) + CaretWarning(1, kConstantOverflow)},
        {"x = 1e309", Shown("x", kLargestDouble) + CaretWarning(4, kConstantOverflow)},
        {"2*1e309", Ans("inf") + CaretWarning(2, kConstantOverflow)},
        {"1e400; 1e400", Ans(kLargestDouble) + Ans(kLargestDouble) + CaretWarning(0, kConstantOverflow)
                             + CaretWarning(7, kConstantOverflow)},
    });
    StartOver();
    RunLine("1e309");
    EXPECT_EQ(GetVariable("ans"), 1.7976931348623157e308);
}

// The exponent goes through the power rules: just under the largest double the power's
// range limit is met first, and tiny values flush to 0 without a report.
TEST_F(Literals, ExponentLiteralsMeetThePowerLimits)
{
    ExpectLines({
        {"1.797e308", RangeOverflow("^")},
        {"1.7976e308", RangeOverflow("^")},
        {"1e-309", Ans("0")},
        {"5.5e-309", Ans("0")},
        {"1e-400", Ans("0")},
    });
    for (double expected : {1.79e308, 5.6e-309}) {
        StartOver();
        char line[32];
        std::snprintf(line, sizeof line, "%.3g", expected);
        SCOPED_TRACE(line);
        const std::string shown = RunLine(line);
        EXPECT_EQ(shown.substr(0, 6), "ans = ");
        EXPECT_EQ(shown.find("^"), std::string::npos);
        EXPECT_NEAR(GetVariable("ans") / expected, 1.0, 1e-11);
    }
}

} // namespace
