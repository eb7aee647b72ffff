// The Configure dialog (the five options, with a range rule per field, applied to the
// Command pane and written to the settings file on OK), the font dialog for the panes'
// font, and the About box. Opening them and using the new font is the frame's affair.
#include "shell/dialogs.h"

#include "engine/front_end.h"
#include "files/settings.h"
#include "platform/help.h"
#include "resources/resource_ids.h"
#include "shell/desktop.h"

namespace {

// Delete Lines' greatest value is the stored MaxOut, not the number then in Max Output Lines.
constexpr WORD StoredMaxOut = 0;

struct ConfigField {
    int field;
    WORD SettingsRecord::*option;
    WORD least;
    WORD greatest;
};

constexpr ConfigField ConfigFields[] = {
    {MaxInpField, &SettingsRecord::MaxInp, 40, 300},
    {MaxOutField, &SettingsRecord::MaxOut, 10, 1000},
    {DelOutField, &SettingsRecord::DelOut, 3, StoredMaxOut},
    {MaxVarField, &SettingsRecord::MaxVar, 1, 1000},
};

const ConfigField* ConfigFieldOf(int field)
{
    for (const ConfigField& config : ConfigFields)
        if (config.field == field)
            return &config;
    return nullptr;
}

void CheckConfigField(HWND dialog, const ConfigField& config, UINT notification)
{
    WORD greatest = config.greatest == StoredMaxOut ? Settings.MaxOut : config.greatest;
    ValidateConfigField(dialog, config.field, notification, greatest, config.least, Settings.*config.option);
}

void FillConfigDialog(HWND dialog)
{
    for (const ConfigField& config : ConfigFields)
        SetDlgItemInt(dialog, config.field, Settings.*config.option, FALSE);
    CheckDlgButton(dialog, CaseSensitiveBox, Settings.Case ? BST_CHECKED : BST_UNCHECKED);
    HWND first = GetDlgItem(dialog, ConfigFields[0].field);
    SendMessage(first, EM_SETSEL, 0, MAKELONG(0, static_cast<uint32_t>(-1)));
    SetFocus(first);
}

// OK by Enter or Alt+O leaves the focus in its field, which then never loses it: its rule
// applies first, as if it had.
void CheckFocusedField(HWND dialog)
{
    HWND focus = GetFocus();
    const ConfigField* config = GetParent(focus) == dialog ? ConfigFieldOf(GetDlgCtrlID(focus)) : nullptr;
    if (config)
        CheckConfigField(dialog, *config, EN_KILLFOCUS);
}

void ApplyConfig(HWND dialog)
{
    CheckFocusedField(dialog);
    for (const ConfigField& config : ConfigFields)
        Settings.*config.option = static_cast<WORD>(GetDlgItemInt(dialog, config.field, nullptr, FALSE));
    Settings.Case = IsDlgButtonChecked(dialog, CaseSensitiveBox) ? 1 : 0;
    SendMessage(CommandPane, EM_LIMITTEXT, Settings.MaxInp, MAKELONG(Settings.DelOut, Settings.MaxOut));
    SaveOptions();
    EndDialog(dialog, 0);
}

// The help viewer stays beside the dialog, which stays open.
void ShowConfigureHelp()
{
    WinHelp(FrameWindow, HelpFilePath(), HELP_CONTEXT, ConfigureHelpButton);
}

BOOL ConfigCommand(HWND dialog, int id, UINT notification)
{
    if (const ConfigField* config = ConfigFieldOf(id)) {
        CheckConfigField(dialog, *config, notification);
        return TRUE;
    }
    switch (id) {
    case IDOK:                ApplyConfig(dialog); return TRUE;
    case IDCANCEL:            EndDialog(dialog, 0); return TRUE;
    case ConfigureHelpButton: ShowConfigureHelp(); return TRUE;
    }
    return FALSE;
}

} // namespace

BOOL CALLBACK CONFIGDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG: FillConfigDialog(dialog); return FALSE;
    case WM_COMMAND:    return ConfigCommand(dialog, static_cast<int>(LOWORD(wParam)), HIWORD(wParam));
    }
    return FALSE;
}

void ValidateConfigField(HWND dialog, int field, UINT notification, WORD greatest, WORD least, WORD fallback)
{
    if (notification != EN_KILLFOCUS)
        return;
    UINT value = GetDlgItemInt(dialog, field, nullptr, FALSE);
    if (value > greatest || value < least)
        value = fallback;
    SetDlgItemInt(dialog, field, value, FALSE);
}

HFONT ChooseNewFont()
{
    LOGFONT font{};
    GetObject(CurrentFont, sizeof font, &font);
    CHOOSEFONT choose{};
    choose.lStructSize = sizeof choose;
    choose.hwndOwner = FrameWindow;
    choose.lpLogFont = &font;
    choose.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_FIXEDPITCHONLY;
    choose.hInstance = Instance;
    return ChooseFont(&choose) ? CreateFontIndirect(&font) : nullptr;
}

BOOL CALLBACK ABOUTDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, 0);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}
