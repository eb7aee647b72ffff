// Writes that fail as on a full disk: the file layer's write call lets a given number of
// bytes through, then fails with ENOSPC, a transfer that reaches the limit cut short there.
#pragma once

#include <cstddef>

void FailWritesAfter(size_t bytes);
// The system's own write call again.
void EndWriteFaults();
