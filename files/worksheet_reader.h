// Reading a worksheet back: every line of the file runs through the engine as if typed,
// without echo, and the reading says how it ended. Also the variables that a new
// worksheet starts with, and file names as messages show them.
#pragma once

#include <string>

// How the reading of a worksheet ended.
struct WorksheetReading {
    bool whole = false; // every byte of the file was read as lines (an empty file too)
    long line = 0;      // the line where reading stopped, from 1 (one past the last when
                        // whole); 0 when the file could not be read at all
    std::string problem; // why it stopped, to stand after a colon; empty when whole
};

// Called after each line of a replay has run: lines read so far, bytes read so far, and the file's size.
using ReplayProgress = void (*)(long lines, long long bytesRead, long long fileSize);

enum class LineRead { Line, End, TooLong, NulByte, NotText, ReadError };

// Both panes and the variable table emptied.
void ClearAll();
// Line when the next line of the open worksheet has been put into InputBuffer; otherwise
// End at the end of the file (or with no file open), or what keeps the next line from being read.
LineRead ReadWorksheetLine();
// Opens fileName (a regular file only, never waiting), clears everything, runs each line
// up to the first that breaks the reader's rules, and closes the file; true when it was
// read whole. A file that cannot be read gives no lines, and everything is cleared all
// the same.
bool ReplayWorksheet(const char* fileName, WorksheetReading* reading, ReplayProgress progress = nullptr);
// The sentence that says why the reading stopped, naming the file as given; empty when
// it was read whole.
std::string ReadingMessage(const char* fileName, const WorksheetReading& reading);
// The name as it may stand in a message or a title: valid UTF-8 as it is, with each
// control character and each byte that is not part of valid UTF-8 written as \xhh.
std::string ShownFileName(const char* name);
// Pi, e and deg, recorded and shown in both panes.
void ShowNewWorksheetVariables();
