// The variable table: named values in creation order.
#pragma once

#include <cstdint>

int16_t SetVariable(const char* name, double value);
double GetVariable(const char* name);
void ClearVariables();
