// Arbitrary bytes as the settings file beside the program, read by LoadSettings and the
// profile functions, then changed by two writes that the input's first bytes choose. Reads
// must agree with each other (strings trimmed and cut to any buffer, numbers as the string
// reads, each option as its key reads), and a write must read back, leave every other key
// as it was, change no other line of the file and leave no stray file behind.
#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/front_end.h"
#include "files/settings.h"
#include "fuzz/pane_checks.h"
#include "platform/core/profile.h"

namespace {

namespace fs = std::filesystem;

struct Probe {
    const char* section;
    const char* key;
};

// The keys the program reads, in other case too, and a key of a section no file has.
const Probe Probes[] = {
    {"Config", "MaxInp"},  {"Config", "MaxOut"},  {"Config", "DelOut"}, {"Config", "MaxVar"},
    {"Config", "Case"},    {"Config", "SaveLayout"}, {"config", "fontface"}, {"Window", "Pos"},
    {"WINDOW", "COMSTAT"}, {"Fresh", "Key"},
};
constexpr size_t ProbeCount = std::size(Probes);

struct Option {
    size_t probe;
    WORD SettingsRecord::*field;
    WORD builtIn;
};

const Option Options[] = {
    {0, &SettingsRecord::MaxInp, 100}, {1, &SettingsRecord::MaxOut, 200}, {2, &SettingsRecord::DelOut, 5},
    {3, &SettingsRecord::MaxVar, 100}, {4, &SettingsRecord::Case, 1},     {5, &SettingsRecord::SaveLayout, 1},
};

const char* const WrittenValues[] = {"1234", "0", "-7", "99999999999", "Courier New", "a=b;c", "[Window]", ""};

// Two defaults that no value equals both of: a key reads as one of them only when missing.
constexpr const char* MissingA = "\x01missing-a";
constexpr const char* MissingB = "\x01missing-b";

fs::path Folder;
std::string SettingsPath;

using KeyValues = std::vector<std::optional<std::string>>;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string ReadString(const Probe& probe, const char* defaultText, size_t size)
{
    std::vector<char> buffer(size, '\x7f'); // exactly `size` bytes: AddressSanitizer guards the end
    int count = GetPrivateProfileString(probe.section, probe.key, defaultText, buffer.data(),
                                        static_cast<int>(size), SettingsPath.c_str());
    std::string text(buffer.data(), strnlen(buffer.data(), size));
    if (text.size() == size || count != static_cast<int>(text.size()))
        Violation("a string read is terminated and its count is its length", probe.key);
    return text;
}

std::optional<std::string> ReadKey(const Probe& probe)
{
    // Room for any value of the file, and for either default whole.
    size_t whole = std::max<size_t>(fs::file_size(SettingsPath), std::strlen(MissingA)) + 2;
    std::string a = ReadString(probe, MissingA, whole);
    std::string b = ReadString(probe, MissingB, whole);
    if (a == MissingA && b == MissingB)
        return std::nullopt;
    if (a != b)
        Violation("a key that is present reads the same whatever the default", probe.key);
    if (!a.empty() && (IsBlank(a.front()) || IsBlank(a.back())))
        Violation("a value reads without the blanks around it", probe.key + (": " + a));
    for (size_t size : {1, 2, 5, 20})
        if (ReadString(probe, MissingA, size) != a.substr(0, size - 1))
            Violation("a string read into a small buffer is the start of the whole value", probe.key);
    return a;
}

// What the platform's integer reader makes of a value, where the C library agrees on it.
std::optional<int> NumberOf(const std::string& value)
{
    if (!value.empty() && std::isspace(static_cast<unsigned char>(value[0])))
        return std::nullopt;
    long long number = std::strtoll(value.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(number, INT_MIN, INT_MAX));
}

void CheckNumberRead(const Probe& probe, const std::optional<std::string>& value)
{
    int a = GetPrivateProfileInt(probe.section, probe.key, 12345, SettingsPath.c_str());
    int b = GetPrivateProfileInt(probe.section, probe.key, -54321, SettingsPath.c_str());
    if (!value) {
        if (a != 12345 || b != -54321)
            Violation("a missing key reads as the default number", probe.key);
        return;
    }
    std::optional<int> expected = NumberOf(*value);
    if (a != b || (expected && a != *expected))
        Violation("a number reads as its decimal text, clamped to int", probe.key + (": " + *value));
}

KeyValues ReadAllKeys()
{
    KeyValues values;
    for (const Probe& probe : Probes) {
        values.push_back(ReadKey(probe));
        CheckNumberRead(probe, values.back());
    }
    return values;
}

void CheckLoadedOptions(const KeyValues& values)
{
    Settings = SettingsRecord{};
    LoadSettings();
    for (const Option& option : Options) {
        const std::optional<std::string>& value = values[option.probe];
        std::optional<int> number = value ? NumberOf(*value) : std::optional<int>(option.builtIn);
        if (number && Settings.*option.field != static_cast<WORD>(*number))
            Violation("each option is its key's number as a 16-bit word", Probes[option.probe].key);
    }
}

std::string FileText()
{
    std::ifstream in(SettingsPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The bytes that differ between the two texts, after their common start and end, lie
// within one line of the old text.
void CheckOneLineChanged(const std::string& before, const std::string& after)
{
    size_t start = std::mismatch(before.begin(), before.end(), after.begin(), after.end()).first - before.begin();
    size_t common = std::min(before.size(), after.size()) - start;
    size_t end = 0;
    while (end < common && before[before.size() - 1 - end] == after[after.size() - 1 - end])
        ++end;
    if (before.substr(start, before.size() - start - end).find('\n') != std::string::npos)
        Violation("a write changes no line but its key's", after);
}

void CheckNoStrayFile()
{
    for (const fs::directory_entry& entry : fs::directory_iterator(Folder))
        if (entry.path() != SettingsPath)
            Violation("a write leaves no file but the settings file", entry.path().string());
}

void CheckWrite(size_t written, const char* value, KeyValues& values)
{
    const Probe& probe = Probes[written];
    std::string before = FileText();
    if (!WritePrivateProfileString(probe.section, probe.key, value, SettingsPath.c_str()))
        Violation("a write to a writable folder succeeds", probe.key);
    CheckNoStrayFile();
    CheckOneLineChanged(before, FileText());
    values[written] = value;
    KeyValues now = ReadAllKeys();
    for (size_t i = 0; i < ProbeCount; ++i)
        if (now[i] != values[i])
            Violation(i == written ? "a written value reads back" : "a write leaves other keys as they were",
                      std::string(Probes[i].section) + "/" + Probes[i].key);
}

void RemoveFolder()
{
    std::error_code ignored;
    fs::remove_all(Folder, ignored);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Memory-backed where the machine has it: every write replaces the file and syncs it.
    fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "orlimo-settings-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        Violation("a temporary folder can be made", pattern);
    Folder = pattern;
    SetModulePath((Folder / "orlimo").c_str());
    SettingsPath = SettingsFilePath();
    std::atexit(RemoveFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::ofstream(SettingsPath, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                        static_cast<std::streamsize>(size));
    KeyValues values = ReadAllKeys();
    CheckLoadedOptions(values);
    uint8_t choice = size > 0 ? data[0] : 0;
    CheckWrite(choice % ProbeCount, WrittenValues[choice % std::size(WrittenValues)], values);
    CheckWrite((choice / ProbeCount) % ProbeCount, WrittenValues[(choice / 7) % std::size(WrittenValues)], values);
    CheckLoadedOptions(values);
    return 0;
}
