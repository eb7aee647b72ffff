// Private profile (settings) files: "[section]" headers and "key=value" lines. Sections
// and keys match without regard to case; a missing file, section or key reads as the
// default. A write changes only its own line and keeps every other byte as it was; it
// replaces the file through a temporary file beside it, so a failed write changes nothing
// and leaves the failure's errno for the caller to tell.
#pragma once

#include "platform/core/types.h"

int GetPrivateProfileString(const char* section, const char* key, const char* defaultText,
                            char* buffer, int size, const char* fileName);
int GetPrivateProfileInt(const char* section, const char* key, int defaultValue,
                         const char* fileName);
BOOL WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const char* fileName);
