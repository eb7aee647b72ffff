// The console's two panes, core windows of their own classes: the Command pane prints
// what is appended to it, the Variables pane keeps its text line by line for saving.
#pragma once

#include <cstddef>
#include <string>

extern const char CommandPaneClass[];
extern const char VariablesPaneClass[];

// While set, the Command pane drops what it is given (a new worksheet's own lines).
extern bool CommandPaneQuiet;
// Spaces that the Command pane prints before each report with a caret.
extern size_t CaretShift;

void RegisterConsolePaneClasses();
// The Variables pane's whole text, "\r\n" between lines, as File Save writes it.
std::string VariablesPaneText();
