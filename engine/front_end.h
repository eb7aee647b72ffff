// What the engine reads of the front end that runs it: the options, the two panes it
// writes into and the frame it posts command words to; and what the panes call after a
// typed line. Defined here, filled in by the desktop shell or by orlimo-cli before the
// first line runs.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/core/types.h"

// The pane text protocol: WM_SETTEXT with wParam AppendText (any negative number) appends
// the text to a pane's output log; wParam n >= 0 replaces line n of the Variables pane.
constexpr WPARAM AppendText = static_cast<WPARAM>(-1);
inline bool AppendsText(WPARAM target) { return static_cast<intptr_t>(target) < 0; }

// InputBuffer holds one line and its terminator. Enter takes at most LongestTypedLine
// characters of the input line; a worksheet line or a recalled one may have one more.
constexpr size_t InputBufferSize = 202;
constexpr size_t LongestLine = InputBufferSize - 1;
constexpr size_t LongestTypedLine = LongestLine - 1;

struct SettingsRecord {
    WORD MaxInp = 100;
    WORD MaxOut = 200;
    WORD DelOut = 5;
    WORD MaxVar = 100;
    WORD Case = 1;
    WORD SaveLayout = 0;
};

// The five options, by the key the settings file and orlimo-cli's -o name them with; each
// a 16-bit word.
struct OptionKey {
    const char* key;
    WORD SettingsRecord::*field;
};
inline constexpr OptionKey OptionKeys[] = {
    {"MaxInp", &SettingsRecord::MaxInp}, {"MaxOut", &SettingsRecord::MaxOut}, {"DelOut", &SettingsRecord::DelOut},
    {"MaxVar", &SettingsRecord::MaxVar}, {"Case", &SettingsRecord::Case},
};

extern SettingsRecord Settings;
extern HWND FrameWindow;
extern HWND CommandPane;
extern HWND VariablesPane;
// Called once a line typed into the Command pane has run, with the line as it ran; the
// desktop keeps the line and its recovery file there. Null where nothing is kept.
extern void (*TypedLineHook)(const char* line);
