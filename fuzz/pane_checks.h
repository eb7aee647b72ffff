// The rules that the recording panes' text obeys after any run of the engine, for the
// fuzz targets: every line of the Command pane is a result line or a known report, every
// caret stands within the line, and the Variables pane mirrors the variable table.
// A broken rule ends the program with a message naming it, so that libFuzzer keeps the input.
#pragma once

#include <cstddef>
#include <string>

#include "engine/front_end.h"

[[noreturn]] void Violation(const std::string& rule, const std::string& detail);

// Default options with `Case` and `MaxVar` as given, an empty table, empty records and an
// empty queue.
void StartRun(WORD caseSetting, WORD maxVar);

// Each line of the Command pane: "name = value", a caret report whose caret stands at most
// `longestLine` columns in, or a plain report that the engine can raise.
void CheckCommandPane(size_t longestLine);
// The Variables pane holds one "name = value" line per variable of the table, in table
// order, each showing the variable's value: its line count is the number of variables plus one.
void CheckVariablesPane();
// Each variable's line shows the last result line of its name, and every result line whose
// name has no line belongs to a refused variable, each with its one warning box.
void CheckPanesAgree();
