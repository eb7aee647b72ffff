// The expression evaluator: computes the expression from ParsePos to its terminator.
#pragma once

double EvaluateExpression();
bool StartsWithFunctionName(const char* text);
