// The operations of the operator codes. The math library's own error reporting is not
// relied on: each function's conditions are tested here, and a failing one reaches the
// math error hook with its kind and the library's name of the function.
#include <cmath>
#include <cstdint>
#include <iterator>

#include "engine/evaluator_state.h"
#include "engine/reports.h"

namespace {

constexpr double HyperbolicLimit = 710.4755859375;
constexpr double TrigonometricLimit = 0x1p53;
constexpr double ExpOverflow = 709.7822265625;
constexpr double ExpUnderflow = -708.39599609375;
constexpr double PowerLimit = 709.78125;

// Returns only for an underflow, with the hook's result.
double MathError(MathErrorKind kind, const char* name, double arg1, double arg2 = 0)
{
    MathErrorRecord record{kind, name, arg1, arg2, kind == UNDERFLOW ? 0.0 : HUGE_VAL};
    HandleMathError(&record);
    return record.retval;
}

double Add(double x) { return ValueStack.Pop() + x; }
double Subtract(double x) { return ValueStack.Pop() - x; }
double Multiply(double x) { return ValueStack.Pop() * x; }

double Divide(double x)
{
    // -0, +0 and not-a-number all fail: only a divisor below or above 0 divides.
    if (!(x < 0 || x > 0))
        ReportError(DivideByZeroError);
    return ValueStack.Pop() / x;
}

double Power(double x)
{
    double left = ValueStack.Pop();
    return CheckedPower(left, x);
}

double Negate(double x) { return -x; }
double Abs(double x) { return std::fabs(x); }

double Acos(double x) { return x < -1 || x > 1 ? MathError(DOMAIN, "acos", x) : std::acos(x); }
double Asin(double x) { return x < -1 || x > 1 ? MathError(DOMAIN, "asin", x) : std::asin(x); }
double Atan(double x) { return std::atan(x); }

bool BeyondHyperbolic(double x) { return x >= HyperbolicLimit || x <= -HyperbolicLimit; }
double Cosh(double x) { return BeyondHyperbolic(x) ? MathError(OVERFLOW, "cosh", x) : std::cosh(x); }
double Sinh(double x) { return BeyondHyperbolic(x) ? MathError(OVERFLOW, "sinh", x) : std::sinh(x); }
double Tanh(double x) { return std::tanh(x); }

bool BeyondTrigonometric(double x) { return x >= TrigonometricLimit || x <= -TrigonometricLimit; }
double Cos(double x) { return BeyondTrigonometric(x) ? MathError(TLOSS, "cos", x) : std::cos(x); }
double Sin(double x) { return BeyondTrigonometric(x) ? MathError(TLOSS, "sin", x) : std::sin(x); }
double Tan(double x) { return BeyondTrigonometric(x) ? MathError(TLOSS, "tan", x) : std::tan(x); }

double Exp(double x)
{
    if (x >= ExpOverflow)
        return MathError(OVERFLOW, "exp", x);
    if (x <= ExpUnderflow)
        return MathError(UNDERFLOW, "exp", x);
    return std::exp(x);
}

double CheckedLog(double x, const char* name, double (*log)(double))
{
    if (x == 0)
        return MathError(SING, name, x);
    if (x < 0)
        return MathError(DOMAIN, name, x);
    return log(x);
}

double Log10(double x) { return CheckedLog(x, "log10", [](double v) { return std::log10(v); }); }
double Ln(double x) { return CheckedLog(x, "log", [](double v) { return std::log(v); }); }

// sqrt(-0) is -0, which the test below lets through.
double Sqrt(double x) { return x < 0 ? MathError(DOMAIN, "sqrt", x) : std::sqrt(x); }

using Operation = double (*)(double);

// Indexed by operator code; the function codes follow FunctionNames' order.
constexpr Operation OperatorTable[] = {
    nullptr, Add,  Subtract, Multiply, Divide, Power, nullptr, Negate, Abs,  Acos, Asin,
    Atan,    Cosh, Cos,      Exp,      Log10,  Ln,    Sinh,    Sin,    Sqrt, Tanh, Tan,
};
static_assert(std::size(OperatorTable) == OpFirstFunction + FunctionCount);

bool IsOdd(double whole) { return static_cast<int64_t>(whole) % 2 != 0; }

} // namespace

double ApplyOperation(int16_t code, double x)
{
    return OperatorTable[code](x);
}

double CheckedPower(double left, double x)
{
    if (left == 0)
        return x > 0 ? 0.0 : MathError(DOMAIN, "pow", left, x);
    if (x == 0)
        return 1;
    bool negative = left < 0;
    if (negative && (std::trunc(x) != x || std::fabs(x) >= 0x1p63))
        return MathError(DOMAIN, "pow", left, x);
    double magnitude = std::fabs(left);
    double t = x * std::log(magnitude);
    if (t >= PowerLimit)
        return MathError(OVERFLOW, "pow", left, x);
    if (t <= -PowerLimit)
        return MathError(UNDERFLOW, "pow", left, x);
    double result = std::pow(magnitude, x);
    return negative && IsOdd(x) ? -result : result;
}
