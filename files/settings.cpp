// The settings file and the help file: the module path, the paths made from it (the user's
// configuration folder for an installed program, else beside the program where this user
// can write there; the help beside the program or in the installed data folder), the writes
// and their one report, the five options and the layout switch read at start, and the five
// options written by Configure. The layout, the font and the exit save are left to the
// layout code.
#include "files/settings.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/front_end.h"
#include "platform/core/module.h"
#include "platform/core/profile.h"
#include "platform/core/user_folders.h"

char ModulePath[ModulePathSize];

namespace {

// A path made from ModulePath, kept apart so that ModulePath stays the program's. The chosen
// files may lie outside the program's folder, so it holds any path.
char PathWithExt[PATH_MAX];
// The files of this run, chosen once when the module path is set, so that reading and
// writing always use the same file.
std::string SettingsFile;
std::string HelpFile;
bool SettingsFailureReported = false;
// Just after the first "." of the file's name; for a name without one, just after the "."
// that ModulePathWithExt adds at the path's end.
size_t ExtensionPos = 1;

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

bool Exists(const std::string& path)
{
    struct stat status {};
    return stat(path.c_str(), &status) == 0;
}

std::string FolderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    return path.substr(path.rfind('/') + 1);
}

// A file this user can keep settings in: the safe replace makes a new file in its folder
// and refuses a file that no one may write, root's writes included.
bool CanKeepSettingsIn(const std::string& path)
{
    if (access(FolderOf(path).c_str(), W_OK) != 0)
        return false;
    struct stat status {};
    if (stat(path.c_str(), &status) != 0)
        return errno == ENOENT;
    return (status.st_mode & 0222) != 0 && access(path.c_str(), W_OK) == 0;
}

// An installed program keeps each user's settings in their own configuration folder, root's
// too: a file beside it would be the first writer's for every user. A build folder or a
// copy keeps them beside the program, where this user can write them there.
std::string ChooseSettingsFile(const std::string& beside, bool installed)
{
    if (beside.empty() || (!installed && CanKeepSettingsIn(beside)))
        return beside;
    std::string config = UserFolder("XDG_CONFIG_HOME", ".config");
    return config.empty() ? config : config + "/orlimo/" + NameOf(beside);
}

// Beside the program, else where an installation keeps its data: ../share/orlimo/.
std::string ChooseHelpFile(const std::string& beside)
{
    if (beside.empty() || Exists(beside))
        return beside;
    return std::filesystem::path(FolderOf(beside) + "/../share/orlimo/" + NameOf(beside)).lexically_normal();
}

// A path longer than any path names no file, as a cut one could name another.
std::string NoLongerThanAPath(const std::string& path)
{
    return path.size() < PATH_MAX ? path : std::string();
}

// Installed: the help file is not beside the program but under ../share/orlimo/.
void ChooseFiles()
{
    std::string besideHelp = ModulePathWithExt("hlp");
    HelpFile = NoLongerThanAPath(ChooseHelpFile(besideHelp));
    bool installed = HelpFile != besideHelp && Exists(HelpFile);
    SettingsFile = NoLongerThanAPath(ChooseSettingsFile(ModulePathWithExt("ini"), installed));
    SettingsFailureReported = false;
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
    ChooseFiles();
}

void SetModulePath(const char* path)
{
    std::strncpy(ModulePath, path, ModulePathSize - 1);
    ModulePath[ModulePathSize - 1] = '\0';
    FindExtensionPos();
    ChooseFiles();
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

const char* SettingsFilePath() { return SettingsFile.c_str(); }

const char* HelpFilePath() { return HelpFile.c_str(); }

void WriteSetting(const char* section, const char* key, const char* value)
{
    const char* fileName = SettingsFilePath();
    // A settings file in the user's configuration folder: its folders as needed.
    MakePrivateFolders(FolderOf(fileName));
    if (WritePrivateProfileString(section, key, value, fileName) || SettingsFailureReported)
        return;
    // Once: an exit save that fails fails for every key alike. The writer leaves its errno.
    std::fprintf(stderr, "orlimo: cannot write the settings file %s: %s\n", fileName, std::strerror(errno));
    SettingsFailureReported = true;
}

void LoadSettings()
{
    const char* fileName = SettingsFilePath();
    for (const OptionKey& option : OptionKeys)
        Settings.*option.field = ReadOptionWord(option.key, Settings.*option.field, fileName);
    Settings.SaveLayout = ReadOptionWord("SaveLayout", SaveLayoutDefault, fileName);
}

void SaveOptions()
{
    for (const OptionKey& option : OptionKeys) {
        char value[8];
        std::snprintf(value, sizeof value, "%u", unsigned{Settings.*option.field});
        WriteSetting("Config", option.key, value);
    }
}
