// String comparison of the platform, with and without regard to the case of ASCII letters.
#pragma once

int lstrcmp(const char* a, const char* b);
int lstrcmpi(const char* a, const char* b);
