// The program's icons by resource number, each as a picture and as a drawing. The picture
// is XPM text: a header line "32 32 colours 1", one line per colour, then the 32 rows of
// pixels. The drawing is the same icon in shapes on the picture's 32 by 32 square, for the
// sizes at which the picture would show its pixels. Plain data, for the presentation to load.
#pragma once

#include <span>

// One shape of a drawing: a box from corner (x1, y1) to (x2, y2), its corners rounded by
// `size`, or a stroke from (x1, y1) to (x2, y2), `size` wide, with round ends. Shapes are
// opaque and painted in order, each over those before it.
struct IconShape {
    enum Kind { Box, Stroke } kind;
    float x1, y1, x2, y2;
    float size;
    unsigned rgb; // 0xRRGGBB
};

// The picture of icon `number`, or null when the program has no such icon.
const char* const* FindIconPicture(int number);
// The drawing of icon `number`, or none when the program has no such icon.
std::span<const IconShape> FindIconDrawing(int number);
