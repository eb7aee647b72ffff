// The engine's reports: errors end the running statement, warnings let it go on.
#pragma once

#include <cstdint>

// Thrown by ReportError and caught by the running statement's trap.
struct StatementTrap {
    int16_t code;
};

// Codes up to StatementSyntaxError show a caret under the failing column; the others show
// their text alone, with the function's name in place of its "%s".
enum ErrorCode : int16_t {
    NumericFormatError = 1,
    ExpressionSyntaxError,
    UndefinedVariableError,
    VariableNameError,
    StatementSyntaxError,
    StackOverflowError,
    StackEmptyError,
    DivideByZeroError,
    ArgumentDomainError,
    ArgumentSingularityError,
    RangeOverflowError,
    RangeUnderflowError,
    TotalLossError,
    PartialLossError,
};

enum WarningCode : int16_t {
    ConstantOverflowWarning = 1,
    ResultUnderflowWarning,
};

[[noreturn]] void ReportError(ErrorCode code, const char* name = "");
void ReportWarning(WarningCode code);

enum MathErrorKind : int16_t { DOMAIN = 1, SING, OVERFLOW, UNDERFLOW, TLOSS, PLOSS };

// The math library's kinds of error follow its order, from the domain error on.
constexpr ErrorCode MathErrorCode(int16_t kind)
{
    return static_cast<ErrorCode>(kind - DOMAIN + ArgumentDomainError);
}
static_assert(MathErrorCode(SING) == ArgumentSingularityError && MathErrorCode(OVERFLOW) == RangeOverflowError &&
              MathErrorCode(UNDERFLOW) == RangeUnderflowError && MathErrorCode(TLOSS) == TotalLossError &&
              MathErrorCode(PLOSS) == PartialLossError);

struct MathErrorRecord {
    int16_t type;
    const char* name; // the math library's name of the function
    double arg1;
    double arg2;
    double retval;
};

int HandleMathError(MathErrorRecord* record);
