// The program's menu bar and accelerator table, as plain tables looked up by number or
// name. Command numbers of the Edit and Window items are the messages that carry them out.
#pragma once

#include <cstdint>
#include <span>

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
