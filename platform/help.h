// The help engine: WinHelp drives the program's own help viewer on its help file, with the
// platform's command numbers. Plain declarations: the presentation on Qt carries them out.
#pragma once

#include <cstdint>

#include "platform/core/types.h"

constexpr UINT HELP_CONTEXT = 0x0001;
constexpr UINT HELP_QUIT = 0x0002;
constexpr UINT HELP_CONTENTS = 0x0003;
constexpr UINT HELP_HELPONHELP = 0x0004;
constexpr UINT HELP_PARTIALKEY = 0x0105;

// The viewer's page on itself, HTML: defined by the program's resources.
extern const char UsingHelpPage[];

BOOL WinHelp(HWND owner, const char* helpFile, UINT command, uintptr_t data);
