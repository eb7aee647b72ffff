// The settings path made from the module path (dots in folders, names without a dot, paths
// at the edge of the buffer) and the options read from hand-made settings files.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/front_end.h"
#include "shell/settings.h"

namespace {

namespace fs = std::filesystem;

// Two things are checked: the path built beside the module for a given extension, and the six
// option words that LoadSettings leaves in the global Settings. SetModulePath has to run first, as
// ModulePathWithExt works from the stored path and returns a buffer that its next call overwrites.
// The file tests point the module path into a fresh temporary folder, write an orlimo.ini there,
// load it and compare the words in a fixed order.
struct PathCase {
    std::string modulePath;
    const char* extension;
    std::string expected;
};

// A path of exactly `length` characters: a folder of "a"s, then "/" and `name`.
std::string PathOfLength(size_t length, const std::string& name)
{
    // The 2 counts the slashes: for length 251 and "orlimo" that is 251 - 6 - 2 = 243 letters. The
    // length must be at least the name's size plus 2, or the unsigned subtraction wraps to a huge
    // count.
    return "/" + std::string(length - name.size() - 2, 'a') + "/" + name;
}

// What counts at the edge is the length after the old extension is dropped. 251 characters plus
// the four of ".ini" make 255, the longest result allowed, and 252 already gives the empty string.
// So "orl.x" fits at 253, where 251 remain, but not at 254. A name that starts with its dot has
// nothing before it to keep, hence "/x/.ini".
const PathCase kPathCases[] = {
    {"/opt/orlimo/bin/orlimo", "ini", "/opt/orlimo/bin/orlimo.ini"},
    {"/opt/orlimo/bin/orlimo", "hlp", "/opt/orlimo/bin/orlimo.hlp"},
    {"/opt/v1.2/orlimo", "ini", "/opt/v1.2/orlimo.ini"},
    {"/home/user/.local/bin/orlimo", "ini", "/home/user/.local/bin/orlimo.ini"},
    {"/x/orlimo.bin.old", "ini", "/x/orlimo.ini"},
    {"/x.y/orlimo.exe", "hlp", "/x.y/orlimo.hlp"},
    {"/x/orlimo.", "ini", "/x/orlimo.ini"},
    {"/x/.orlimo", "ini", "/x/.ini"},
    {"orlimo", "ini", "orlimo.ini"},
    {"orlimo.bin", "ini", "orlimo.ini"},
    // ".ini" ends exactly at the last byte before the terminator.
    {PathOfLength(251, "orlimo"), "ini", PathOfLength(251, "orlimo") + ".ini"},
    {PathOfLength(250, "orlimo.bin"), "ini", PathOfLength(250, "orlimo.bin").substr(0, 246) + ".ini"},
    {PathOfLength(253, "orl.x"), "ini", PathOfLength(253, "orl.x").substr(0, 251) + ".ini"},
    {PathOfLength(255, "orlimo.longtail"), "hlp", PathOfLength(255, "orlimo.longtail").substr(0, 246) + ".hlp"},
    // No room for the whole extension: no file at all rather than a cut name.
    {PathOfLength(252, "orlimo"), "ini", ""},
    {PathOfLength(255, "orlimo"), "hlp", ""},
    {PathOfLength(254, "orl.x"), "ini", ""},
};

TEST(ModulePath, SettingsPathReplacesEverythingAfterTheFirstDotOfTheFileName)
{
    for (const PathCase& c : kPathCases) {
        SetModulePath(c.modulePath.c_str());
        EXPECT_EQ(ModulePathWithExt(c.extension), c.expected) << c.modulePath;
    }
}

TEST(ModulePath, ModulePathItselfStaysThePathGiven)
{
    SetModulePath("/opt/v1.2/orlimo.bin.old");
    // The results are ignored: the calls are made only to show that they leave ModulePath uncut.
    ModulePathWithExt("ini");
    ModulePathWithExt("hlp");
    EXPECT_STREQ(ModulePath, "/opt/v1.2/orlimo.bin.old");
}

TEST(ModulePath, EachCallOverwritesTheOneResultBuffer)
{
    SetModulePath("/opt/orlimo");
    const char* settings = ModulePathWithExt("ini");
    const char* help = ModulePathWithExt("hlp");
    // Two char pointers are compared here by address, not by text, which proves the shared buffer.
    // The text behind the first pointer is now the help path, so a caller who needs both must copy
    // the first.
    EXPECT_EQ(settings, help);
    EXPECT_STREQ(help, "/opt/orlimo.hlp");
}

TEST(ModulePath, PathLongerThanTheBufferIsCutToItsLastByte)
{
    std::string longPath = PathOfLength(300, "orlimo");
    SetModulePath(longPath.c_str());
    EXPECT_EQ(std::string(ModulePath), longPath.substr(0, ModulePathSize - 1));
    // The cut path fills the buffer and has no dot to shorten it at, so no extension fits.
    EXPECT_STREQ(ModulePathWithExt("ini"), "");
}

TEST(ModulePath, InitTakesTheRunningProgramsOwnPath)
{
    InitModulePath();
    // On Linux this link names the running program, which gives the expected path independently of
    // InitModulePath.
    std::string program = fs::read_symlink("/proc/self/exe").string();
    EXPECT_EQ(std::string(ModulePath), program);
    std::string name = fs::path(program).filename().string();
    // Without a dot, find returns npos and substr then takes the whole name.
    std::string stem = name.substr(0, name.find('.'));
    EXPECT_EQ(std::string(ModulePathWithExt("ini")),
              (fs::path(program).parent_path() / (stem + ".ini")).string());
}

using SettingsWords = std::array<WORD, 6>;

// The order here is the order of every expected list below: MaxInp, MaxOut, DelOut, MaxVar, Case,
// SaveLayout.
SettingsWords WordsOf(const SettingsRecord& settings)
{
    return {settings.MaxInp, settings.MaxOut, settings.DelOut,
            settings.MaxVar, settings.Case,   settings.SaveLayout};
}

class LoadSettingsFile : public testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "orlimo-settings-XXXXXX").string();
        // mkdtemp creates the folder and writes its real name over the six X's, so it needs the
        // string's own writable buffer, and the folder is taken from the pattern only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        SetModulePath((folder / "orlimo").c_str());
        // Settings is global and keys missing from a file keep their current values, so one test's
        // options would otherwise show up in the next.
        Settings = SettingsRecord{};
    }
    void TearDown() override
    {
        Settings = SettingsRecord{};
        fs::remove_all(folder);
    }
    void MakeSettingsFile(const std::string& content) const
    {
        // Binary mode keeps the "\r\n" as written. The temporary stream closes at the end of the
        // statement, so the file is complete before it is loaded, and opening it again empties the
        // previous case's text.
        std::ofstream(folder / "orlimo.ini", std::ios::binary) << content;
    }

    fs::path folder;
};

TEST_F(LoadSettingsFile, NoFileGivesTheBuiltInOptionsAndTheLayoutSwitchOn)
{
    LoadSettings();
    EXPECT_EQ(WordsOf(Settings), (SettingsWords{100, 200, 5, 100, 1, 1}));
}

struct SettingsCase {
    const char* config; // the lines of [Config]
    SettingsWords expected;
};

// Each row names all six words, so a key that also changed a neighbour's option would fail.
// Numbers outside 16 bits wrap by 65536: -1 becomes 65535, -5 becomes 65531, and 70000 - 65536
// leaves 4464.
const SettingsCase kSettingsCases[] = {
    {"MaxInp=150\r\n", {150, 200, 5, 100, 1, 1}},
    {"MaxOut=300\r\n", {100, 300, 5, 100, 1, 1}},
    {"DelOut=7\r\n", {100, 200, 7, 100, 1, 1}},
    {"MaxVar=20\r\n", {100, 200, 5, 20, 1, 1}},
    {"Case=0\r\n", {100, 200, 5, 100, 0, 1}},
    {"SaveLayout=0\r\n", {100, 200, 5, 100, 1, 0}},
    {"SaveLayout=8\r\n", {100, 200, 5, 100, 1, 8}},
    {"MaxInp=1\r\nMaxOut=2\r\nDelOut=3\r\nMaxVar=4\r\nCase=5\r\nSaveLayout=6\r\n", {1, 2, 3, 4, 5, 6}},
    // A value that is not a number reads as 0, not as the default.
    {"MaxOut=lots\r\n", {100, 0, 5, 100, 1, 1}},
    {"MaxVar=\r\n", {100, 200, 5, 0, 1, 1}},
    {"SaveLayout=on\r\n", {100, 200, 5, 100, 1, 0}},
    // Out of range values are taken as they are, as 16-bit words.
    {"MaxInp=-1\r\n", {65535, 200, 5, 100, 1, 1}},
    {"DelOut=-5\r\n", {100, 200, 65531, 100, 1, 1}},
    {"MaxVar=70000\r\n", {100, 200, 5, 4464, 1, 1}},
    {"MaxInp=0\r\n", {0, 200, 5, 100, 1, 1}},
};

TEST_F(LoadSettingsFile, EachKeyOfConfigSetsItsOwnOption)
{
    for (const SettingsCase& c : kSettingsCases) {
        MakeSettingsFile(std::string("[Config]\r\n") + c.config);
        // Without this reset the 150 that the first row puts into MaxInp would still be there in
        // the second, which expects 100.
        Settings = SettingsRecord{};
        LoadSettings();
        EXPECT_EQ(WordsOf(Settings), c.expected) << c.config;
    }
}

TEST_F(LoadSettingsFile, KeysOfAnotherSectionAreNotOptions)
{
    MakeSettingsFile("[Window]\r\nMaxInp=150\r\nSaveLayout=0\r\nSize=10 20\r\n");
    LoadSettings();
    EXPECT_EQ(WordsOf(Settings), (SettingsWords{100, 200, 5, 100, 1, 1}));
}

TEST_F(LoadSettingsFile, MissingKeysKeepTheCurrentOptionsButTheLayoutSwitchDefaultsToOn)
{
    MakeSettingsFile("[Config]\r\nMaxOut=300\r\n");
    // None of these values is a default, so a kept option can be told from a reset one. Case and
    // SaveLayout both start at 0 and are both missing from the file, yet only SaveLayout comes out
    // as 1.
    Settings = {40, 50, 6, 70, 0, 0};
    LoadSettings();
    EXPECT_EQ(WordsOf(Settings), (SettingsWords{40, 300, 6, 70, 0, 1}));
}

TEST_F(LoadSettingsFile, SettingsFileIsTheOneBesideTheModule)
{
    fs::create_directory(folder / "v1.2");
    SetModulePath((folder / "v1.2" / "orlimo.bin").c_str());
    std::ofstream(folder / "v1.2" / "orlimo.ini", std::ios::binary) << "[Config]\r\nMaxVar=9\r\n";
    // A decoy: cutting the path at the dot in the folder "v1.2" would lead to this file and give 1
    // instead of 9.
    std::ofstream(folder / "v1.ini", std::ios::binary) << "[Config]\r\nMaxVar=1\r\n";
    LoadSettings();
    EXPECT_EQ(Settings.MaxVar, 9);
}

} // namespace
