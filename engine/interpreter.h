// The statement interpreter: runs the line in InputBuffer and shows its results.
#pragma once

constexpr int InputBufferSize = 202;

extern char InputBuffer[InputBufferSize];
extern char* ParsePos;

void ProcessInputLine();
void ShowResult(const char* name, const double* value);
