// The expression evaluator: one left-to-right pass over the text at ParsePos, a parser of
// three states, and two fixed stacks that carry out precedence by shifting and reducing.
// Adjacent factors multiply; functions take their one operand without parentheses.
#include "engine/evaluator.h"

#include <array>
#include <cstring>
#include <string>

#include "engine/character_classes.h"
#include "engine/evaluator_state.h"
#include "engine/front_end.h"
#include "engine/interpreter.h"
#include "engine/reports.h"
#include "engine/variables.h"

ValueStackType ValueStack;
OperatorStackType OperatorStack;
int16_t ParserState = ExpectSigned;
char* NextPos = nullptr;

namespace {

// "+" and "-" 1, "*" and "/" 2, "^" 3; groups, signs and functions are ranked apart.
constexpr int OperatorRank[] = {0, 1, 1, 2, 2, 3, 0, 0};

enum class GroupEnd { Parenthesis, Expression };

char FoldCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Each longer name stands before the shorter one that is its prefix.
constexpr const char* FunctionNames[FunctionCount] = {
    "abs", "acos", "asin", "atan", "cosh", "cos", "exp", "log", "ln", "sinh", "sin", "sqrt", "tanh", "tan",
};

constexpr std::array<size_t, FunctionCount> FunctionNameLengths = [] {
    std::array<size_t, FunctionCount> lengths{};
    for (int i = 0; i < FunctionCount; ++i)
        lengths[i] = std::char_traits<char>::length(FunctionNames[i]);
    return lengths;
}();

// For each letter a to z, the entries of FunctionNames from the first to the last name
// that begins with it, so that a lookup tries only those, still in the table's order.
struct NameRange {
    int first = 0;
    int end = 0;
};

constexpr std::array<NameRange, 26> NamesByLetter = [] {
    std::array<NameRange, 26> ranges{};
    for (int i = 0; i < FunctionCount; ++i) {
        NameRange& range = ranges[static_cast<size_t>(FunctionNames[i][0] - 'a')];
        if (range.first == range.end)
            range.first = i;
        range.end = i + 1;
    }
    return ranges;
}();

// Compares the lower-case name with as many bytes at text; a text that ends earlier does
// not match.
bool MatchName(const char* name, const char* text)
{
    if (Settings.Case) {
        for (; *name; ++name, ++text)
            if (*name != *text)
                return false;
    } else {
        for (; *name; ++name, ++text)
            if (*name != FoldCase(*text))
                return false;
    }
    return true;
}

// The index of the function name at text, or -1. The first name that matches decides:
// followed by a letter, the word is a variable name instead.
int FindFunctionName(const char* text)
{
    char letter = FoldCase(*text);
    if (letter < 'a' || letter > 'z')
        return -1;
    NameRange range = NamesByLetter[static_cast<size_t>(letter - 'a')];
    for (int index = range.first; index < range.end; ++index) {
        if (MatchName(FunctionNames[index], text))
            return IsLetter(text[FunctionNameLengths[index]]) ? -1 : index;
    }
    return -1;
}

bool TakesPrecedence(int16_t top, int16_t code)
{
    if (top == OpGroup)
        return false;
    if (top > OpGroup)
        return true;
    return OperatorRank[top] >= OperatorRank[code];
}

void ApplyTopOperator()
{
    double x = ValueStack.Pop();
    int16_t code = OperatorStack.Pop();
    ValueStack.Push(ApplyOperation(code, x));
}

void CloseGroup(GroupEnd end)
{
    if (ParserState != ExpectOperator)
        ReportError(ExpressionSyntaxError);
    while (!OperatorStack.IsEmpty() && OperatorStack.Top() != OpGroup)
        ApplyTopOperator();
    if (OperatorStack.IsEmpty() == (end == GroupEnd::Parenthesis))
        ReportError(ExpressionSyntaxError);
}

bool ReadParenthesis()
{
    if (*ParsePos == '(') {
        if (ParserState == ExpectOperator)
            return false;
        OperatorStack.Push(OpGroup);
        NextPos = ParsePos + 1;
        ParserState = ExpectSigned;
        return true;
    }
    if (*ParsePos == ')') {
        CloseGroup(GroupEnd::Parenthesis);
        NextPos = ParsePos + 1;
        OperatorStack.Pop();
        return true;
    }
    return false;
}

bool ReadSign()
{
    if (*ParsePos != '-' && *ParsePos != '+')
        return false;
    if (*ParsePos == '-')
        OperatorStack.Push(OpNegate);
    NextPos = ParsePos + 1;
    ParserState = ExpectOperand;
    return true;
}

bool ReadFunctionName()
{
    int index = FindFunctionName(ParsePos);
    if (index < 0)
        return false;
    OperatorStack.Push(static_cast<int16_t>(OpFirstFunction + index));
    NextPos = ParsePos + FunctionNameLengths[static_cast<size_t>(index)];
    ParserState = ExpectOperand;
    return true;
}

void ReadVariable()
{
    char* end = ParsePos;
    while (IsNameCharacter(*end))
        ++end;
    NextPos = end;
    // The name is terminated in place for the lookup; an unknown name unwinds from here.
    char saved = *end;
    *end = '\0';
    ValueStack.Push(GetVariable(ParsePos));
    *end = saved;
    ParserState = ExpectOperator;
}

void ReadOperand()
{
    if (IsLetter(*ParsePos))
        ReadVariable();
    else
        ReadNumber();
}

int16_t BinaryOperatorAt(char c)
{
    switch (c) {
    case '+': return OpAdd;
    case '-': return OpSubtract;
    case '*': return OpMultiply;
    case '/': return OpDivide;
    case '^': return OpPower;
    }
    return OpNone;
}

// Anything but an operator is an implicit multiplication: the byte is not consumed and
// is read again as the start of an operand.
void ReadBinaryOperator()
{
    int16_t code = BinaryOperatorAt(*ParsePos);
    if (code == OpNone)
        code = OpMultiply;
    else
        NextPos = ParsePos + 1;
    while (!OperatorStack.IsEmpty() && TakesPrecedence(OperatorStack.Top(), code))
        ApplyTopOperator();
    OperatorStack.Push(code);
    ParserState = ExpectOperand;
}

void ReadToken()
{
    if (ReadParenthesis())
        return;
    switch (ParserState) {
    case ExpectSigned:
        if (!ReadSign() && !ReadFunctionName())
            ReadOperand();
        break;
    case ExpectOperand:
        if (!ReadFunctionName())
            ReadOperand();
        break;
    default:
        ReadBinaryOperator();
        break;
    }
}

} // namespace

double EvaluateExpression()
{
    ParserState = ExpectSigned;
    ValueStack.Clear();
    OperatorStack.Clear();
    for (;;) {
        while (*ParsePos == ' ')
            ++ParsePos;
        if (*ParsePos == '\0') {
            CloseGroup(GroupEnd::Expression);
            return ValueStack.Pop();
        }
        ReadToken();
        ParsePos = NextPos;
    }
}

bool StartsWithFunctionName(const char* text)
{
    return FindFunctionName(text) >= 0;
}
