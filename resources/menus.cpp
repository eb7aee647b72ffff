// The menu "IDOrlimoMenu" (resource 1) and the accelerators (resource 5): F1 is Using
// Help, Tab switches panes.
#include "resources/menus.h"

#include <cstring>

namespace {

constexpr MenuItemResource Separator{0, nullptr};

constexpr MenuItemResource FileItems[] = {
    {1001, "&New"}, {1002, "&Open..."}, {1003, "&Save"}, {1004, "Save &As..."}, Separator, {1006, "E&xit"},
};
constexpr MenuItemResource EditItems[] = {
    {772, "&Undo\t^Z"}, Separator, {768, "Cu&t\t^X"}, {769, "&Copy\t^C"}, {770, "&Paste\t^V"},
};
constexpr MenuItemResource OptionsItems[] = {
    {2001, "&Configure..."}, {2002, "&Font..."}, {2003, "&Save Layout on Exit"},
};
constexpr MenuItemResource WindowItems[] = {
    {550, "&Tile"}, {551, "&Cascade"}, {552, "Arrange &Icons"},
};
constexpr MenuItemResource HelpItems[] = {
    {3001, "&Contents"}, {3004, "&Search for Help on..."}, {3002, "&Using Help"}, Separator, {3003, "&About Orlimo..."},
};

constexpr PopupResource OrlimoPopups[] = {
    {"&File", FileItems}, {"&Edit", EditItems}, {"&Options", OptionsItems}, {"&Window", WindowItems}, {"&Help", HelpItems},
};

constexpr MenuResource Menus[] = {{1, "IDOrlimoMenu", OrlimoPopups}};

constexpr uintptr_t KeyF1 = 0x70;
constexpr uintptr_t KeyTab = 0x09;

constexpr AcceleratorResource OrlimoAccelerators[] = {{KeyF1, 3002}, {KeyTab, 2501}};

constexpr AcceleratorTableResource AcceleratorTables[] = {{5, OrlimoAccelerators}};

// Resource names below 0x10000 are numbers, as the platform packs them.
bool IsNumber(const char* name, unsigned number)
{
    return reinterpret_cast<uintptr_t>(name) == number;
}

bool IsIntegerName(const char* name)
{
    return reinterpret_cast<uintptr_t>(name) < 0x10000;
}

} // namespace

const MenuResource* FindMenuResource(const char* name)
{
    for (const MenuResource& menu : Menus)
        if (IsIntegerName(name) ? IsNumber(name, menu.number) : std::strcmp(name, menu.name) == 0)
            return &menu;
    return nullptr;
}

const AcceleratorTableResource* FindAcceleratorResource(const char* name)
{
    for (const AcceleratorTableResource& table : AcceleratorTables)
        if (IsIntegerName(name) && IsNumber(name, table.number))
            return &table;
    return nullptr;
}
