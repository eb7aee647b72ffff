// Reading a worksheet back: every line of the file runs through the engine as if typed,
// without echo. Also the variables that a new worksheet starts with.
#pragma once

// Both panes and the variable table emptied.
void ClearAll();
// True when the next line of the open worksheet has been put into InputBuffer.
bool ReadWorksheetLine();
// Called after each line of a replay has run: lines read so far, bytes read so far, and the file's size.
using ReplayProgress = void (*)(long lines, long long bytesRead, long long fileSize);
// Opens fileName, clears everything, replays each line and closes the file. A file that
// cannot be opened gives no lines (everything is cleared all the same): then false, with
// the reason's errno in *openError (0 after a successful open).
bool ReplayWorksheet(const char* fileName, int* openError, ReplayProgress progress = nullptr);
// Pi, e and deg, recorded and shown in both panes.
void ShowNewWorksheetVariables();
