// Instances of the program: the handle of this one, and whether an earlier one still runs.
#pragma once

#include "platform/core/types.h"

HINSTANCE CurrentInstance();
// The handle of another running instance of the named program, or null. Every instance
// holds a shared lock on one file in the user's runtime folder while it runs.
HINSTANCE FindPreviousInstance(const char* programName);
