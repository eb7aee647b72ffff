// The variable table: named values in creation order.
#pragma once

#include <cstdint>

// What SetVariable answers besides the position (0 or more) of a variable that existed.
constexpr int16_t VariableAppended = -1;
constexpr int16_t VariableRefused = -2; // the table is full, or memory ran out

int16_t SetVariable(const char* name, double value);
double GetVariable(const char* name);
void ClearVariables();
