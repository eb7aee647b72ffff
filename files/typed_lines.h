// The lines typed since the worksheet began, for the desktop's Save Lines As and
// orlimo-cli's --save-lines. A worksheet may hold any line the engine takes, so these
// lines opened as a worksheet compute every variable again from its formula.
#pragma once

#include <string>
#include <string_view>

// New, Open, a restored session: nothing typed yet. Opening a file starts from no
// variables at all and the typed lines may use those the worksheet began with, so the
// text starts with a line for each variable of the Variables pane's text, giving it its
// exact value (the pane rounds it).
void BeginTypedLines(std::string_view variablesText);
// One line as it ran (what ProcessInputLine got). A line that is only a command word is
// left out: opening the file would run it, and "quit" there would end the program.
void KeepTypedLine(const char* line);
// The starting variables, then the lines kept, in order, "\r\n" after each.
const std::string& TypedLinesText();
