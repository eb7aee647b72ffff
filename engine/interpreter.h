// The statement interpreter: runs the line in InputBuffer and shows its results.
#pragma once

#include "engine/front_end.h"

extern char InputBuffer[InputBufferSize];
extern char* ParsePos;

void ProcessInputLine();
// The Command pane's echo of the line in InputBuffer, written before it runs: an empty
// line, then the line as typed.
void EchoInputLine();
// Whether ProcessInputLine would take the line, as it would get it in InputBuffer, for one
// of the command words (help, exit, quit, close).
bool IsCommandWord(const char* line);
void ShowResult(const char* name, const double* value);
