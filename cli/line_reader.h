// Lines of standard input, as the Command pane's input line would hold them.
#pragma once

// Chooses the line editor when standard input is a terminal.
void OpenLineReader();
// Puts the next line into text (LongestTypedLine characters at most, as Enter takes them
// from the input line, then a terminator); false at the end of the input.
bool ReadInputLine(char* text);
