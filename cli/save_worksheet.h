// Saving the worksheet at the end of a run, without ever destroying the old file.
#pragma once

#include <string>

// Writes text to fileName: 0, or the errno value that made the save fail (the old file,
// if any, is then unchanged and nothing else is left behind).
int SaveWorksheetFile(const char* fileName, const std::string& text);
