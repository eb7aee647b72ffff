// Result texts: the engine's own number formatter against "%.15g" of formatted output, for
// hand-picked values and for large sweeps of every kind of double, and result lines whose
// names take the whole input line.
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/number_format.h"
#include "tests/engine/engine_fixture.h"

namespace {

// Checks the returned length on each call as well as the text, so the sweeps below also hold
// FormatNumber to terminating its text and to leaving the terminator out of the count.
std::string Formatted(double value)
{
    char text[NumberTextSize];
    size_t length = FormatNumber(value, text);
    EXPECT_EQ(length, std::strlen(text)) << "length returned for " << text;
    return text;
}

std::string Printed(double value)
{
    char text[NumberTextSize];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

// The values whose texts differ from formatted output's, with their bits for a rerun.
std::string Mismatches(const std::vector<double>& values)
{
    // An empty result means that the two formatters agreed on the whole set, which is what the
    // callers compare against.
    std::string report;
    int shown = 0;
    for (double value : values) {
        std::string ours = Formatted(value);
        std::string expected = Printed(value);
        // The counter moves only on a mismatch, because the right side of the condition is skipped
        // when the texts agree. Ten lines are kept so that a broad failure stays readable; the
        // report is not empty from the first mismatch on.
        if (ours != expected && shown++ < 10) {
            char line[128];
            std::snprintf(line, sizeof line, "%a: \"%s\", formatted output \"%s\"\n", value, ours.c_str(),
                          expected.c_str());
            report += line;
        }
    }
    return report;
}

// Copying the bytes gives the exact bit pattern, including NaN payloads and subnormals, without
// breaking the aliasing rules as a pointer cast would.
double FromBits(uint64_t bits)
{
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

struct NumberCase {
    double value;
    const char* text;
};

TEST(NumberFormat, PicksPlainOrExponentFormAndDropsTrailingZerosAsPercentGDoes)
{
    // The form is chosen from the decimal exponent after rounding to fifteen digits: plain from -4
    // to 14, exponent form outside. Choosing before rounding would go wrong on both sides of the
    // range, as the two marked cases show.
    const NumberCase cases[] = {
        {0.0, "0"},
        {-0.0, "-0"},
        {1.5, "1.5"},
        {-2.75, "-2.75"},
        {0.1, "0.1"},
        {0.30000000000000004, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {649.08655949491094, "649.086559494911"},
        {0.0001, "0.0001"},
        {0.000099999999999999991, "0.0001"}, // rounds up into the plain form
        {1e-5, "1e-05"},
        {6.666666666666666e-07, "6.66666666666667e-07"},
        {9.9999999999999995e-08, "1e-07"},
        {123456789012345.0, "123456789012345"},
        {999999999999999.88, "1e+15"}, // rounds up into the exponent form
        {1e15, "1e+15"},
        {1e21, "1e+21"},
        {1e100, "1e+100"},
        {DBL_MAX, "1.79769313486232e+308"},
        {DBL_MIN, "2.2250738585072e-308"},
        {DBL_TRUE_MIN, "4.94065645841247e-324"},
        {HUGE_VAL, "inf"},
        {-HUGE_VAL, "-inf"},
    };
    for (const NumberCase& c : cases)
        EXPECT_EQ(Formatted(c.value), c.text) << "value " << Printed(c.value);
}

TEST(NumberFormat, RoundsHalfwayCasesToEvenAsFormattedOutputDoes)
{
    // These values are exact in binary, so the sixteenth digit is a true tie and the even
    // neighbour wins: 100000000000000.5 goes down to ...000 and 100000000000001.5 goes up to
    // ...002.
    const NumberCase cases[] = {
        {100000000000000.5, "100000000000000"},
        {100000000000001.5, "100000000000002"},
        {12345678901234.25, "12345678901234.2"},
        {12345678901234.75, "12345678901234.8"},
    };
    for (const NumberCase& c : cases)
        EXPECT_EQ(Formatted(c.value), c.text);

    // Fifteen digits and then exactly one half, at every scale a double can hold it.
    std::mt19937_64 random(15);
    std::vector<double> halves;
    for (int i = 0; i < 20000; ++i) {
        // Gives a number of exactly fifteen digits, from 100000000000000 to 999999999999999.
        uint64_t digits = 100'000'000'000'000 + random() % 900'000'000'000'000;
        // 2 * digits + 1 stays below 2^53 and converts exactly, and scaling by a power of two adds
        // no rounding. A shift of 1 gives digits + 0.5, the plain tie.
        halves.push_back(std::ldexp(static_cast<double>(2 * digits + 1), -static_cast<int>(1 + random() % 60)));
        halves.push_back(static_cast<double>(digits) + 0.5);
    }
    EXPECT_EQ(Mismatches(halves), "");
}

TEST(NumberFormat, PrintsPowersOfTenAndTheirNeighboursAsFormattedOutputDoes)
{
    std::vector<double> values;
    // The range runs past both ends of double on purpose: 10^-330 is 0 and 10^310 is infinity.
    // Stepping from there still gives useful values, the smallest subnormals above 0 and the
    // largest doubles below infinity.
    for (int exponent = -330; exponent <= 310; ++exponent) {
        double power = std::pow(10.0, exponent);
        double below = power;
        double above = power;
        values.push_back(power);
        // Just beside a power of ten, rounding can carry through all the digits and change the
        // exponent, so four doubles on either side are tried with both signs.
        for (int step = 0; step < 4; ++step) {
            below = std::nextafter(below, 0.0);
            above = std::nextafter(above, HUGE_VAL);
            values.insert(values.end(), {below, above, -below, -above});
        }
    }
    EXPECT_EQ(Mismatches(values), "");
}

TEST(NumberFormat, PrintsEveryKindOfDoubleAsFormattedOutputDoes)
{
    // The fixed seed makes the sweep repeat the same values on each run, so a reported mismatch
    // can be reproduced.
    std::mt19937_64 random(42);
    std::vector<double> values;
    for (int i = 0; i < 100000; ++i) {
        values.push_back(FromBits(random()));                             // any bits at all
        // The mask clears the eleven exponent bits and keeps the sign and the fraction, which
        // leaves a subnormal or a zero.
        values.push_back(FromBits(random() & 0x800F'FFFF'FFFF'FFFF));      // subnormals
        int scale = static_cast<int>(random() % 90) - 40;                  // the usual results
        // 53 random bits scaled by 2^-53 make a mantissa from 1 up to 2; the scale then spreads it
        // from 2^-40 to 2^49.
        double mantissa = 1 + static_cast<double>(random() >> 11) * 0x1p-53;
        values.push_back((i % 2 ? -1 : 1) * std::ldexp(mantissa, scale));
        values.push_back(static_cast<double>(random() % 2'000'000) / 1000); // few decimals
    }
    EXPECT_EQ(Mismatches(values), "");
}

TEST(NumberFormat, PrintsNotANumberWithItsSignAsFormattedOutputDoes)
{
    // Quiet and signalling patterns with the sign bit clear and set. The comparison has to be one
    // of texts, since a NaN is unequal even to itself.
    const std::vector<double> values = {
        FromBits(0x7FF8'0000'0000'0000), FromBits(0xFFF8'0000'0000'0000),
        FromBits(0x7FF0'0000'0000'0001), FromBits(0xFFFF'FFFF'FFFF'FFFF),
    };
    EXPECT_EQ(Mismatches(values), "");
}

using ResultLines = EngineTest;

TEST_F(ResultLines, NamesAsLongAsTheLineAllowsShowInFullInBothPanes)
{
    // The shown line is longer than the typed one: " = " and the line end bring 201 typed
    // characters to 204, so room for the input line alone would not hold the result.
    const std::string longest(199, 'n'); // with "=1", the 201 characters a worksheet line holds
    EXPECT_EQ(RunLine(longest + "=1"), Shown(longest, "1"));
    EXPECT_EQ(RecordedVariablesText, Shown(longest, "1"));

    const std::string name(192, 'm');
    EXPECT_EQ(RunLine(name + " = 2"), Shown(name, "2"));
    EXPECT_EQ(RunLine(name + "=-1e-300"), Shown(name, "-1e-300"));
    // Assigning to a name again replaces its line where it stands, so the longest name stays first
    // and the other appears once, with its second value.
    EXPECT_EQ(RecordedVariablesText, Shown(longest, "1") + Shown(name, "-1e-300"));
}

} // namespace
