// The module file name: the running executable's own path.
#pragma once

#include "platform/core/types.h"

int GetModuleFileName(HINSTANCE instance, char* buffer, int size);
