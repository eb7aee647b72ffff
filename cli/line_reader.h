// Lines of standard input, as the Command pane's input line would hold them.
#pragma once

#include <cstddef>

// Chooses the line editor when standard input is a terminal.
void OpenLineReader();
// The width of the prompt before each typed line in standard output: the prompt's on a
// terminal that is standard input and output at once, else 0.
size_t PromptWidthOnOutput();
// Puts the next line into text (LongestTypedLine characters at most, as Enter takes them
// from the input line, then a terminator); false at the end of the input.
bool ReadInputLine(char* text);
