// The front end's state that the engine reads, filled in by whichever front end runs it.
#include "engine/front_end.h"

SettingsRecord Settings;
HWND FrameWindow = nullptr;
HWND CommandPane = nullptr;
HWND VariablesPane = nullptr;
void (*TypedLineHook)(const char* line) = nullptr;
