// Test stand-ins for the frame and the two panes: core windows that record what the
// engine writes into them, so engine, shell and benchmark programs need no display.
#pragma once

#include <string>
#include <vector>

#include "platform/core/types.h"

struct RecordedBox {
    std::string caption;
    std::string text;
};

extern std::string RecordedCommandText;   // everything appended to the Command pane
extern std::string RecordedVariablesText; // the Variables pane's text, lines replaced in place
extern std::vector<RecordedBox> RecordedBoxes;
extern std::vector<UINT> RecordedFrameMessages; // WM_CLOSE, or WM_COMMAND (as its wParam)

// Creates the windows, points the engine at them, routes message boxes here and clears
// the records and the variable table.
void CreateRecordingPanes();
void DestroyRecordingPanes();
// Dispatches everything queued, as the message loop would.
void PumpMessages();
// Runs one line as typed (without echo) and returns what it wrote into the Command pane,
// reports included.
std::string RunLine(const std::string& line);
