// The resource formats the presentation reads and their lookups: the menu bars and
// accelerator tables, the dialog templates, the icons. Plain declarations: the program's
// resources define them, and the presentation finds them through these alone.
#pragma once

#include <cstdint>
#include <span>

// Menus and accelerators: looked up by number or name. Command numbers of the Edit and
// Window items are the messages that carry them out.
struct MenuItemResource {
    unsigned command; // 0 with no text: a separator
    const char* text;
};

struct PopupResource {
    const char* text;
    std::span<const MenuItemResource> items;
};

struct MenuResource {
    unsigned number;
    const char* name;
    std::span<const PopupResource> popups;
};

struct AcceleratorResource {
    uintptr_t virtualKey;
    unsigned command;
    unsigned modifiers = 0; // FSHIFT, FCONTROL: held with the key
};

struct AcceleratorTableResource {
    unsigned number;
    std::span<const AcceleratorResource> entries;
};

// By name, or by number when name is a small integer resource name; null when unknown.
const MenuResource* FindMenuResource(const char* name);
const AcceleratorTableResource* FindAcceleratorResource(const char* name);

// Dialog templates: the dialog's caption, style, place and size, and its controls in tab
// order, all places and sizes in dialog units.
struct DialogItemResource {
    const char* className; // "Button", "Edit" or "Static"
    const char* text;      // an icon control names its icon resource: "#1" is icon 1
    int id;                // -1 for a control that the program never asks for
    int x, y, cx, cy;
    int32_t style;
};

struct DialogResource {
    unsigned number;
    const char* caption;
    int32_t style;
    int x, y, cx, cy;
    std::span<const DialogItemResource> items;
};

// By number, given as a small integer resource name; null when unknown.
const DialogResource* FindDialogResource(const char* name);

// Icons, each as a picture and as a drawing. The picture is XPM text: a header line
// "32 32 colours 1", one line per colour, then the 32 rows of pixels. The drawing is the
// same icon in shapes on the picture's 32 by 32 square, for the sizes at which the picture
// would show its pixels.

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
