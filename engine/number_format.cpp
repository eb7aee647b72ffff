// "%.15g" without formatted output for the values results mostly hold (1e-7 up to 1e15):
// those are rounded to 15 digits, ties to even, in exact integer arithmetic on the
// double's own bits, then laid out by the %g rules. Zero is written directly; every other
// value (tiny, huge, subnormal, infinite, not a number) goes through snprintf itself.
#include "engine/number_format.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

__extension__ typedef unsigned __int128 Wide;

constexpr int Digits = 15;
constexpr uint64_t DigitsLimit = 1'000'000'000'000'000; // 10^15
constexpr double SmallestExact = 1e-7;                   // below it 10^p outgrows Wide
constexpr double LargestExact = 1e15;                    // from it on, whole digits are dropped
constexpr int MantissaBits = 52;
constexpr int ExponentBias = 1023;
constexpr int WideCopy = 16; // digits are moved this many bytes at a time

constexpr std::array<Wide, 23> PowersOfTen = [] {
    std::array<Wide, 23> powers{};
    Wide power = 1;
    for (Wide& entry : powers) {
        entry = power;
        power *= 10;
    }
    return powers;
}();

// floor(log10(2^k)) for the small k met here.
int FloorLog10OfPowerOfTwo(int k) { return (k * 78913) >> 18; }

struct Rounded {
    uint64_t digits; // 10^14 to 10^15 - 1: the 15 significant digits
    int exponent;    // of the first digit, as the exponent form would show it
};

// magnitude = mantissa / 2^shift lies in [2^k, 2^(k+1)) with k = 52 - shift, so its decimal
// exponent is floor(k log10 2) or one more. Scaling by 10^(14 - that) gives 15 or 16
// whole digits and an exact remainder over 2^shift, which decides the rounding.
Rounded RoundToDigits(double magnitude)
{
    uint64_t bits = std::bit_cast<uint64_t>(magnitude);
    int shift = ExponentBias + MantissaBits - static_cast<int>(bits >> MantissaBits);
    uint64_t mantissa = (bits & ((uint64_t{1} << MantissaBits) - 1)) | (uint64_t{1} << MantissaBits);
    int exponent = FloorLog10OfPowerOfTwo(MantissaBits - shift);
    Wide scaled = mantissa * PowersOfTen[static_cast<size_t>(Digits - 1 - exponent)];
    uint64_t whole = static_cast<uint64_t>(scaled >> shift); // below 10^16
    Wide rest = scaled & ((Wide{1} << shift) - 1);
    Wide half = Wide{1} << (shift - 1);
    if (whole >= DigitsLimit) {
        rest += Wide{whole % 10} << shift;
        half *= 10;
        whole /= 10;
        ++exponent;
    }
    if (rest > half || (rest == half && (whole & 1)))
        ++whole;
    if (whole == DigitsLimit) {
        whole /= 10;
        ++exponent;
    }
    return {whole, exponent};
}

// The eight decimal digits of value (below 10^8), the first in the lowest byte. Each step
// splits every lane of the word in two at once, dividing by a multiply and a shift.
uint64_t EightDigits(uint32_t value)
{
    uint64_t lanes = value / 10000 | uint64_t{value % 10000} << 32;
    uint64_t hundreds = (lanes * 10486) >> 20 & 0x0000007F'0000007F;
    lanes = (lanes - hundreds * 100) << 16 | hundreds;
    uint64_t tens = (lanes * 103) >> 10 & 0x000F000F'000F000F;
    lanes = (lanes - tens * 10) << 8 | tens;
    return lanes | 0x30303030'30303030;
}

// The lowest byte is the first digit, so it goes first on a little-endian machine.
void StoreDigits(uint64_t digits, char* out)
{
    static_assert(std::endian::native == std::endian::little);
    std::memcpy(out, &digits, sizeof digits);
}

// The 15 digits of value (below 10^15) into digits[0, 15); digits[-1] is overwritten too.
void WriteDigits(uint64_t value, char* digits)
{
    constexpr uint64_t Split = 100'000'000;
    StoreDigits(EightDigits(static_cast<uint32_t>(value / Split)), digits - 1);
    StoreDigits(EightDigits(static_cast<uint32_t>(value % Split)), digits + 7);
}

char* WriteExponent(char* out, int exponent)
{
    *out++ = 'e';
    *out++ = exponent < 0 ? '-' : '+';
    int size = exponent < 0 ? -exponent : exponent;
    *out++ = static_cast<char>('0' + size / 10);
    *out++ = static_cast<char>('0' + size % 10);
    return out;
}

// Copies digits[first, count) with one wide move: the bytes past count land beyond the
// text's end, where the terminator closes it.
char* CopyDigits(char* out, const char* digits, int first, int count)
{
    std::memcpy(out, digits + first, WideCopy);
    return out + (count - first);
}

// The %g layout of digits[0, count) with the first digit's exponent: the exponent form
// below 10^-4 and from 10^15 on, else the plain form; no trailing zeros, no bare point.
char* LayOut(char* out, const char* digits, int count, int exponent)
{
    if (exponent < -4 || exponent >= Digits) {
        *out++ = digits[0];
        if (count > 1) {
            *out++ = '.';
            out = CopyDigits(out, digits, 1, count);
        }
        return WriteExponent(out, exponent);
    }
    if (exponent < 0) {
        std::memcpy(out, "0.000", 5);
        return CopyDigits(out + 1 - exponent, digits, 0, count);
    }
    int whole = exponent + 1;
    CopyDigits(out, digits, 0, whole);
    out += whole;
    if (count > whole) {
        *out++ = '.';
        out = CopyDigits(out, digits, whole, count);
    }
    return out;
}

} // namespace

size_t FormatNumber(double value, char* text)
{
    double magnitude = std::fabs(value);
    if (!(magnitude >= SmallestExact && magnitude < LargestExact)) {
        if (value != 0)
            return static_cast<size_t>(std::snprintf(text, NumberTextSize, "%.15g", value));
        char* out = text;
        if (std::signbit(value))
            *out++ = '-';
        *out++ = '0';
        *out = '\0';
        return static_cast<size_t>(out - text);
    }
    Rounded rounded = RoundToDigits(magnitude);
    char area[1 + Digits + WideCopy] = {};
    char* digits = area + 1;
    WriteDigits(rounded.digits, digits);
    int count = Digits;
    while (digits[count - 1] == '0')
        --count;
    char* out = text;
    if (value < 0)
        *out++ = '-';
    out = LayOut(out, digits, count, rounded.exponent);
    *out = '\0';
    return static_cast<size_t>(out - text);
}
