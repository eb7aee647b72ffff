// The layout in the settings file. Pairs are read through a 20-byte text and parsed with
// "%d %d", each number that parses replacing its default; the face name is read whole.
// At exit the layout switch is always written, the layout and font only when it is on.
#include "shell/layout.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/front_end.h"
#include "files/settings.h"
#include "platform/core/profile.h"
#include "platform/help.h"
#include "resources/resource_ids.h"
#include "shell/desktop.h"

namespace {

constexpr int PairTextSize = 20;
constexpr int ItalicStyle = 1;
constexpr int BoldStyle = 2;

bool ReadPair(const char* key, int* first, int* second)
{
    char text[PairTextSize];
    GetPrivateProfileString("Window", key, "", text, sizeof text, SettingsFilePath());
    if (!*text)
        return false;
    std::sscanf(text, "%d %d", first, second);
    return true;
}

void WriteNumber(const char* section, const char* key, int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    WriteSetting(section, key, text);
}

void WritePair(const char* key, int first, int second)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d %d", first, second);
    WriteSetting("Window", key, text);
}

RECT WindowRectOf(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

void SavePanes(HWND client)
{
    RECT origin = WindowRectOf(client);
    WriteNumber("Window", "ComStat", IsZoomed(CommandPane) ? 1 : 0);
    if (!IsZoomed(CommandPane) && !IsIconic(CommandPane)) {
        RECT pane = WindowRectOf(CommandPane);
        WritePair("ComPos", pane.left - origin.left, pane.top - origin.top);
        WritePair("ComSize", pane.right - pane.left, pane.bottom - pane.top);
    }
    RECT variables = WindowRectOf(VariablesPane);
    WritePair("VarPos", variables.left - origin.left, variables.top - origin.top);
    if (!IsIconic(VariablesPane))
        WritePair("VarSize", variables.right - variables.left, variables.bottom - variables.top);
    WriteNumber("Window", "VarStat", IsIconic(VariablesPane) ? 1 : 0);
}

void SaveFont()
{
    LOGFONT font{};
    GetObject(CurrentFont, sizeof font, &font);
    WriteSetting("Config", "FontFace", font.lfFaceName);
    WriteNumber("Config", "FontSize", font.lfHeight);
    WriteNumber("Config", "FontStyle", (font.lfItalic ? ItalicStyle : 0) + (font.lfWeight > FW_NORMAL ? BoldStyle : 0));
}

// The panes line a caret up under its column by counting characters: only a fixed-pitch
// font keeps them in line.
bool HasFixedPitch(HFONT font)
{
    HDC screen = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(screen, font);
    TEXTMETRIC metrics{};
    GetTextMetrics(screen, &metrics);
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    return !(metrics.tmPitchAndFamily & TMPF_FIXED_PITCH);
}

} // namespace

bool ReadFramePlacement(bool firstInstance, Placement* frame)
{
    bool present = ReadPair("Size", &frame->cx, &frame->cy);
    // Where the desktop places windows itself, a place saved on another is not taken there.
    if (firstInstance && WindowPositionsKnown())
        ReadPair("Pos", &frame->x, &frame->y);
    return present;
}

HFONT ReadSettingsFont()
{
    // A whole face name: a shorter read would cut a long face and change the font.
    LOGFONT font{};
    const char* settings = SettingsFilePath();
    GetPrivateProfileString("Config", "FontFace", "", font.lfFaceName, sizeof font.lfFaceName, settings);
    if (!*font.lfFaceName)
        return nullptr;
    font.lfHeight = GetPrivateProfileInt("Config", "FontSize", 0, settings);
    int style = GetPrivateProfileInt("Config", "FontStyle", 0, settings);
    font.lfItalic = (style & ItalicStyle) ? 1 : 0;
    font.lfWeight = (style & BoldStyle) ? FW_BOLD : 0;
    HFONT made = CreateFontIndirect(&font);
    if (!made || HasFixedPitch(made))
        return made;
    DeleteObject(made);
    return nullptr;
}

bool ReadPanePlacement(const char* prefix, Placement* pane)
{
    std::string key(prefix);
    ReadPair((key + "Size").c_str(), &pane->cx, &pane->cy);
    ReadPair((key + "Pos").c_str(), &pane->x, &pane->y);
    return GetPrivateProfileInt("Window", (key + "Stat").c_str(), 0, SettingsFilePath()) != 0;
}

void SaveLayoutAndQuit(HWND frame)
{
    Settings.SaveLayout = static_cast<WORD>(GetMenuState(GetMenu(frame), SaveLayoutCommand, MF_BYCOMMAND) & MF_CHECKED);
    WriteNumber("Config", "SaveLayout", Settings.SaveLayout);
    if (Settings.SaveLayout) {
        if (!IsIconic(frame) && !IsZoomed(frame)) {
            RECT rect = WindowRectOf(frame);
            // Where positions are not known the saved one stays for the desktops that know them.
            if (WindowPositionsKnown())
                WritePair("Pos", rect.left, rect.top);
            WritePair("Size", rect.right - rect.left, rect.bottom - rect.top);
        }
        SavePanes(MdiClient);
        SaveFont();
    }
    WinHelp(frame, nullptr, HELP_QUIT, 0);
    PostQuitMessage(0);
}
