// The literal reader: digits with at most one ".", then optionally a lower-case "e", a
// sign and exponent digits. A literal without an exponent takes its value from its own
// digit accumulation, each step rounded once; one with an exponent goes through log10 and
// the power operator's checks, and its value is its decimal text correctly rounded.
#include <cfloat>
#include <charconv>
#include <cmath>

#include "engine/character_classes.h"
#include "engine/evaluator_state.h"
#include "engine/interpreter.h"
#include "engine/reports.h"

namespace {

enum LiteralFlag : unsigned { DigitRead = 1, PointOrExponent = 2, ExponentRead = 4, NegativeExponent = 8 };

constexpr double FirstFractionWeight = 0.1;
constexpr double LiteralLimit = DBL_MAX;

[[noreturn]] void NumericFormatAt(char* cursor)
{
    ParsePos = cursor;
    ReportError(NumericFormatError);
}

double ExponentValue(const char* literal, const char* end, double mantissa, double exponent)
{
    if (mantissa == 0)
        return 0;
    double power = std::log10(mantissa) + exponent;
    if (!(std::log10(LiteralLimit) >= power)) {
        ReportWarning(ConstantOverflowWarning);
        return LiteralLimit;
    }
    // The power operator's checks decide overflow and underflow; what passes them is a
    // finite double. Its value is not 10^(log10 M + E), which lands a unit off in the last
    // place now and then, so that 1314e19 would differ from 13140000000000000000000.
    if (CheckedPower(10, power) == 0)
        return 0;
    double value = 0;
    std::from_chars(literal, end, value);
    return value;
}

} // namespace

void ReadNumber()
{
    char* cursor = ParsePos;
    unsigned flags = 0;
    double mantissa = 0, exponent = 0, weight = FirstFractionWeight;
    for (; IsDigit(*cursor) || *cursor == '.' || *cursor == 'e'; ++cursor) {
        if (*cursor == '.') {
            if (flags & ~DigitRead)
                NumericFormatAt(cursor);
            flags |= PointOrExponent;
        } else if (*cursor == 'e') {
            if (!(flags & DigitRead) || (flags & ExponentRead))
                NumericFormatAt(cursor);
            // The exponent needs digits of its own.
            flags = PointOrExponent | ExponentRead;
            if (cursor[1] == '+') {
                ++cursor;
            } else if (cursor[1] == '-') {
                flags |= NegativeExponent;
                ++cursor;
            }
        } else {
            double digit = *cursor - '0';
            flags |= DigitRead;
            if (flags & ExponentRead) {
                exponent = std::fma(exponent, 10, digit);
            } else if (flags & PointOrExponent) {
                mantissa = std::fma(digit, weight, mantissa);
                weight *= 0.1;
            } else {
                mantissa = std::fma(mantissa, 10, digit);
            }
        }
    }
    if (!(flags & DigitRead))
        NumericFormatAt(cursor);
    double value = mantissa;
    if (flags & ExponentRead)
        value = ExponentValue(ParsePos, cursor, mantissa, flags & NegativeExponent ? -exponent : exponent);
    ValueStack.Push(value);
    NextPos = cursor;
    ParserState = ExpectOperator;
}
