// The settings file beside the program: the module path, the settings and help paths made
// from it, the five options and the layout switch read at start, and the five options
// written by Configure. The layout, the font and the exit save are left to the layout code.
#include "shell/settings.h"

#include <cstdio>
#include <cstring>

#include "engine/front_end.h"
#include "platform/core/module.h"
#include "platform/core/profile.h"

char ModulePath[ModulePathSize];

namespace {

// ModulePath with an extension in place, kept apart so that ModulePath stays the program's.
char PathWithExt[ModulePathSize];
// Just after the first "." of the file's name; for a name without one, just after the "."
// that ModulePathWithExt adds at the path's end.
size_t ExtensionPos = 1;

struct OptionKey {
    const char* key;
    WORD SettingsRecord::*field;
};

const OptionKey OptionKeys[] = {
    {"MaxInp", &SettingsRecord::MaxInp},
    {"MaxOut", &SettingsRecord::MaxOut},
    {"DelOut", &SettingsRecord::DelOut},
    {"MaxVar", &SettingsRecord::MaxVar},
    {"Case", &SettingsRecord::Case},
};

constexpr int SaveLayoutDefault = 1;

// A dot in a folder name does not count: only the part after the last "/" is searched.
void FindExtensionPos()
{
    const char* slash = std::strrchr(ModulePath, '/');
    const char* name = slash ? slash + 1 : ModulePath;
    const char* dot = std::strchr(name, '.');
    const char* stemEnd = dot ? dot : ModulePath + std::strlen(ModulePath);
    ExtensionPos = static_cast<size_t>(stemEnd - ModulePath) + 1;
}

WORD ReadOptionWord(const char* key, int defaultValue, const char* fileName)
{
    // The profile reader answers an int; the options are 16-bit words, so a larger or
    // negative number wraps as it does on the platform.
    return static_cast<WORD>(GetPrivateProfileInt("Config", key, defaultValue, fileName));
}

} // namespace

void InitModulePath()
{
    GetModuleFileName(nullptr, ModulePath, ModulePathSize);
    FindExtensionPos();
}

void SetModulePath(const char* path)
{
    std::strncpy(ModulePath, path, ModulePathSize - 1);
    ModulePath[ModulePathSize - 1] = '\0';
    FindExtensionPos();
}

const char* ModulePathWithExt(const char* extension)
{
    size_t length = std::strlen(extension);
    // An extension that does not fit whole names no file: a cut one could name the program
    // itself, or give the settings and the help the same file.
    if (ExtensionPos + length >= ModulePathSize) {
        PathWithExt[0] = '\0';
        return PathWithExt;
    }
    std::memcpy(PathWithExt, ModulePath, ExtensionPos - 1);
    PathWithExt[ExtensionPos - 1] = '.';
    std::memcpy(PathWithExt + ExtensionPos, extension, length + 1);
    return PathWithExt;
}

void LoadSettings()
{
    const char* fileName = ModulePathWithExt("ini");
    for (const OptionKey& option : OptionKeys)
        Settings.*option.field = ReadOptionWord(option.key, Settings.*option.field, fileName);
    Settings.SaveLayout = ReadOptionWord("SaveLayout", SaveLayoutDefault, fileName);
}

void SaveOptions()
{
    const char* fileName = ModulePathWithExt("ini");
    for (const OptionKey& option : OptionKeys) {
        char value[8];
        std::snprintf(value, sizeof value, "%u", unsigned{Settings.*option.field});
        WritePrivateProfileString("Config", option.key, value, fileName);
    }
}
