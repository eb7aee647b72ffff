// The evaluator's own state, shared by the driver, the literal reader and the operations:
// the two fixed stacks, the parser state and the position of the next token.
#pragma once

#include <cstdint>

#include "engine/reports.h"

constexpr int16_t StackCapacity = 30;

// The operations are defined here so that every reader and operation inlines them.
class ValueStackType {
public:
    void Push(double value)
    {
        if (count == StackCapacity)
            ReportError(StackOverflowError);
        entries[count++] = value;
    }
    double Pop()
    {
        if (count == 0)
            ReportError(StackEmptyError);
        return entries[--count];
    }
    void Clear() { count = 0; }

private:
    double entries[StackCapacity];
    int16_t count = 0;
};

class OperatorStackType {
public:
    void Push(int16_t code)
    {
        if (count == StackCapacity)
            ReportError(StackOverflowError);
        entries[count++] = code;
    }
    int16_t Pop()
    {
        if (count == 0)
            ReportError(StackEmptyError);
        return entries[--count];
    }
    int16_t Top() const
    {
        if (count == 0)
            ReportError(StackEmptyError);
        return entries[count - 1];
    }
    bool IsEmpty() const { return count == 0; }
    void Clear() { count = 0; }

private:
    int16_t entries[StackCapacity];
    int16_t count = 0;
};

enum OperatorCode : int16_t {
    OpNone = 0,
    OpAdd,
    OpSubtract,
    OpMultiply,
    OpDivide,
    OpPower,
    OpGroup,
    OpNegate,
    OpFirstFunction,
};

enum ParserStateCode : int16_t { ExpectSigned = 0, ExpectOperand = 1, ExpectOperator = 2 };

extern ValueStackType ValueStack;
extern OperatorStackType OperatorStack;
extern int16_t ParserState;
extern char* NextPos;

constexpr int FunctionCount = 14;

// Reads the literal at ParsePos and pushes its value.
void ReadNumber();
// Applies the operation of code to x, the operand taken from the top of the ValueStack.
double ApplyOperation(int16_t code, double x);
// left to the power x, with the power operator's checks and reports.
double CheckedPower(double left, double x);
