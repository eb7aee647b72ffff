// What the engine reads of the front end that runs it: the options, the two panes it
// writes into and the frame it posts command words to. Defined here, filled in by the
// desktop shell or by orlimo-cli before the first line runs.
#pragma once

#include "platform/core/types.h"

struct SettingsRecord {
    WORD MaxInp = 100;
    WORD MaxOut = 200;
    WORD DelOut = 5;
    WORD MaxVar = 100;
    WORD Case = 1;
    WORD SaveLayout = 0;
};

extern SettingsRecord Settings;
extern HWND FrameWindow;
extern HWND CommandPane;
extern HWND VariablesPane;
