// Numbers as the result lines show them: "%.15g", 15 significant digits.
#pragma once

#include <cstddef>

// Room for the longest text, "-2.22507385850720e-308", its terminator, and the bytes that
// the formatter's wide copies write past the end.
constexpr size_t NumberTextSize = 40;

// Writes value into text exactly as "%.15g" prints it, with a terminator; returns its length.
size_t FormatNumber(double value, char* text);
