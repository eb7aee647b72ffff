// The recent worksheets: full paths, one a line, in $XDG_STATE_HOME/orlimo/recent, and the
// numbered items of the File menu that show them. The file is read again before each
// change, so that instances running side by side keep one list between them.
#include "shell/recent.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "engine/front_end.h"
#include "files/worksheet_reader.h"
#include "platform/core/message_box.h"
#include "platform/core/safe_replace.h"
#include "platform/core/user_folders.h"
#include "platform/user.h"
#include "resources/resource_ids.h"
#include "shell/worksheet.h"

namespace {

// A path of up to this many characters is shown whole.
constexpr size_t LongestShownWhole = 40;
constexpr char Ellipsis[] = "\u2026";

std::vector<std::string> Recent;

std::string RecentFolder()
{
    std::string state = UserFolder("XDG_STATE_HOME", ".local/state");
    return state.empty() ? state : state + "/orlimo";
}

// Only a path that a line can hold is kept.
bool Keepable(const std::string& path)
{
    return !path.empty() && path[0] == '/' && path.find_first_of("\r\n") == std::string::npos;
}

void ReadRecent()
{
    Recent.clear();
    std::string folder = RecentFolder();
    if (folder.empty())
        return;
    std::ifstream file(folder + "/recent", std::ios::binary);
    for (std::string line; Recent.size() < MostRecentWorksheets && std::getline(file, line);)
        if (Keepable(line) && std::ranges::count(Recent, line) == 0)
            Recent.push_back(line);
}

// A list that cannot be kept is still shown for this run, and standard error says why.
void WriteRecent()
{
    std::string folder = RecentFolder();
    if (folder.empty())
        return;
    std::string content;
    for (const std::string& path : Recent)
        content += path + "\n";
    std::string file = folder + "/recent";
    int error = MakePrivateFolders(folder) ? ReplaceFileSafely(file.c_str(), content, Outlives::Program).error
                                           : errno;
    if (error)
        std::fprintf(stderr, "orlimo: the recent worksheets are not kept in %s: %s\n", file.c_str(),
                     std::strerror(error));
}

size_t CharactersOf(const std::string& text)
{
    auto startsCharacter = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; };
    return static_cast<size_t>(std::ranges::count_if(text, startsCharacter));
}

// A long path keeps its first two folders and the file's name: "/home/u/…/work.olm".
std::string Shortened(const std::string& shown)
{
    if (CharactersOf(shown) <= LongestShownWhole)
        return shown;
    size_t kept = 0;
    for (int folder = 0; folder < 3 && kept != std::string::npos; ++folder)
        kept = shown.find('/', kept + (folder > 0));
    size_t nameStart = shown.rfind('/');
    if (kept == std::string::npos || kept >= nameStart)
        return shown;
    return shown.substr(0, kept + 1) + Ellipsis + shown.substr(nameStart);
}

// "&1 " and the path, its own "&" doubled so that the digit stays the mnemonic.
std::string ItemText(size_t index, const std::string& path)
{
    std::string text = "&" + std::to_string(index + 1) + " ";
    for (char c : Shortened(ShownFileName(path.c_str())))
        text += c == '&' ? std::string("&&") : std::string(1, c);
    return text;
}

void ShowInMenu()
{
    HMENU menu = GetMenu(FrameWindow);
    DeleteMenu(menu, RecentSeparatorCommand, MF_BYCOMMAND);
    for (unsigned index = 0; index < MostRecentWorksheets; ++index)
        DeleteMenu(menu, FirstRecentCommand + index, MF_BYCOMMAND);
    for (size_t index = 0; index < Recent.size(); ++index)
        InsertMenu(menu, ExitCommand, MF_BYCOMMAND | MF_STRING, FirstRecentCommand + static_cast<unsigned>(index),
                   ItemText(index, Recent[index]).c_str());
    if (!Recent.empty())
        InsertMenu(menu, ExitCommand, MF_BYCOMMAND | MF_SEPARATOR, RecentSeparatorCommand, nullptr);
}

void Forget(const std::string& path)
{
    ReadRecent();
    std::erase(Recent, path);
    WriteRecent();
    ShowInMenu();
}

} // namespace

void ShowRecentWorksheets()
{
    ReadRecent();
    ShowInMenu();
}

void RememberWorksheet(const std::string& path)
{
    if (!Keepable(path))
        return;
    ReadRecent();
    std::erase(Recent, path);
    Recent.insert(Recent.begin(), path);
    if (Recent.size() > MostRecentWorksheets)
        Recent.pop_back();
    WriteRecent();
    ShowInMenu();
}

bool IsRecentCommand(WPARAM command)
{
    return command >= FirstRecentCommand && command < FirstRecentCommand + MostRecentWorksheets;
}

void OpenRecentWorksheet(WPARAM command)
{
    size_t index = command - FirstRecentCommand;
    if (index >= Recent.size())
        return;
    std::string path = Recent[index];
    std::error_code failed;
    if (std::filesystem::exists(path, failed)) {
        OpenCommandLineWorksheet(path.c_str());
        return;
    }
    Forget(path);
    std::string text =
        "Cannot open \"" + ShownFileName(path.c_str()) + "\": it no longer exists, and is taken off the list.";
    MessageBox(FrameWindow, text.c_str(), nullptr, MB_ICONHAND);
}
