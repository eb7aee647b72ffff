// The program's icons by resource number, as XPM text: a header line "32 32 colours 1",
// one line per colour, then the 32 rows of pixels. Plain data, for the presentation to load.
#pragma once

// The picture of icon `number`, or null when the program has no such icon.
const char* const* FindIconPicture(int number);
