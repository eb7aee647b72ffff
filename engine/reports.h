// The engine's reports: errors end the running statement, warnings let it go on.
#pragma once

#include <cstdint>

// Thrown by ReportError and caught by the running statement's trap.
struct StatementTrap {
    int16_t code;
};

[[noreturn]] void ReportError(int16_t code, const char* name = "");
void ReportWarning(int16_t code);

enum MathErrorKind : int16_t { DOMAIN = 1, SING, OVERFLOW, UNDERFLOW, TLOSS, PLOSS };

struct MathErrorRecord {
    int16_t type;
    const char* name; // the math library's name of the function
    double arg1;
    double arg2;
    double retval;
};

int HandleMathError(MathErrorRecord* record);
