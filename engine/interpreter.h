// The statement interpreter: runs the line in InputBuffer and shows its results.
#pragma once

#include "engine/front_end.h"

extern char InputBuffer[InputBufferSize];
extern char* ParsePos;

void ProcessInputLine();
void ShowResult(const char* name, const double* value);
