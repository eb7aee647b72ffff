// The program's dialog templates as plain tables looked up by number: the dialog's caption,
// style, place and size, and its controls in tab order, all places and sizes in dialog units.
#pragma once

#include <cstdint>
#include <span>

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
