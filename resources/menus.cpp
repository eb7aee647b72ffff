// The menu "IDOrlimoMenu" (resource 1) and the accelerators (resource 5): F1 is Using
// Help, Tab switches panes, Ctrl+Shift+C copies the last result's value.
#include "platform/resources.h"

#include <cstring>

#include "platform/user.h"
#include "resources/resource_ids.h"

namespace {

constexpr MenuItemResource Separator{0, nullptr};

// The letter after & picks the item from the keyboard, so no two items of one menu share it.
constexpr MenuItemResource FileItems[] = {
    {NewCommand, "&New"}, {OpenCommand, "&Open..."}, {SaveCommand, "&Save"}, {SaveAsCommand, "Save &As..."},
    {SaveLinesAsCommand, "Save &Lines As..."}, Separator,
    {ExitCommand, "E&xit"},
};
// The text after the tab is a label only: OrlimoAccelerators has no entry for these keys.
constexpr MenuItemResource EditItems[] = {
    {WM_UNDO, "&Undo\t^Z"}, Separator, {WM_CUT, "Cu&t\t^X"}, {WM_COPY, "&Copy\t^C"}, {WM_PASTE, "&Paste\t^V"},
};
constexpr MenuItemResource OptionsItems[] = {
    {ConfigureCommand, "&Configure..."}, {FontCommand, "&Font..."}, {SaveLayoutCommand, "&Save Layout on Exit"},
};
// FrameCommand sends each of these numbers on to MdiClient as the message itself.
constexpr MenuItemResource WindowItems[] = {
    {WM_MDITILE, "&Tile"}, {WM_MDICASCADE, "&Cascade"}, {WM_MDIICONARRANGE, "Arrange &Icons"},
};
constexpr MenuItemResource HelpItems[] = {
    {HelpContentsCommand, "&Contents"}, {HelpSearchCommand, "&Search for Help on..."},
    {UsingHelpCommand, "&Using Help"}, Separator, {AboutCommand, "&About Orlimo..."},
};

// Order counts: SetEditMenuStates in frame.cpp knows the Edit menu by its position, 1.
constexpr PopupResource OrlimoPopups[] = {
    {"&File", FileItems}, {"&Edit", EditItems}, {"&Options", OptionsItems}, {"&Window", WindowItems}, {"&Help", HelpItems},
};

constexpr MenuResource Menus[] = {{OrlimoMenuResource, OrlimoMenuName, OrlimoPopups}};

constexpr uintptr_t KeyF1 = 0x70;
constexpr uintptr_t KeyTab = 0x09;
constexpr uintptr_t KeyC = 'C';

constexpr AcceleratorResource OrlimoAccelerators[] = {
    {KeyF1, UsingHelpCommand}, {KeyTab, SwitchFocusCommand}, {KeyC, CopyLastValueCommand, FCONTROL | FSHIFT}};

constexpr AcceleratorTableResource AcceleratorTables[] = {{OrlimoAcceleratorsResource, OrlimoAccelerators}};

// Resource names below 0x10000 are numbers, as the platform packs them.
bool IsNumber(const char* name, unsigned number)
{
    // Compares the pointer's own value and never reads through it.
    return reinterpret_cast<uintptr_t>(name) == number;
}

// A null name is below the limit too; as number 0 it matches no entry.
bool IsIntegerName(const char* name)
{
    return reinterpret_cast<uintptr_t>(name) < 0x10000;
}

} // namespace

// The kind of name is tested first, because a packed number such as 1 is no address that strcmp
// could read. Text names must match exactly, case included.
const MenuResource* FindMenuResource(const char* name)
{
    for (const MenuResource& menu : Menus)
        if (IsIntegerName(name) ? IsNumber(name, menu.number) : std::strcmp(name, menu.name) == 0)
            return &menu;
    return nullptr;
}

// These tables carry no text name, so a name that is a real string finds nothing and gives null.
const AcceleratorTableResource* FindAcceleratorResource(const char* name)
{
    for (const AcceleratorTableResource& table : AcceleratorTables)
        if (IsIntegerName(name) && IsNumber(name, table.number))
            return &table;
    return nullptr;
}
