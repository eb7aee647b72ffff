// Dialog boxes built from the program's dialog templates, their controls ("Button",
// "Static" and the edit fields), the keys of a dialog, and the font dialog. Plain
// declarations: the presentation on Qt carries them out.
#pragma once

#include "platform/core/message_box.h"
#include "platform/gdi.h"

// Window styles of dialog templates and their controls.
constexpr LONG WS_POPUP = static_cast<LONG>(0x80000000);
constexpr LONG WS_CAPTION = 0x00C00000;
constexpr LONG WS_SYSMENU = 0x00080000;
constexpr LONG WS_TABSTOP = 0x00010000;
constexpr LONG DS_MODALFRAME = 0x0080;

constexpr LONG BS_TYPEMASK = 0x000F;
constexpr LONG BS_PUSHBUTTON = 0x0000;
constexpr LONG BS_DEFPUSHBUTTON = 0x0001;
constexpr LONG BS_AUTOCHECKBOX = 0x0003;

constexpr LONG SS_LEFT = 0x0000;
constexpr LONG SS_ICON = 0x0003;
constexpr LONG SS_BLACKFRAME = 0x0007;

constexpr LONG ES_LEFT = 0x0000;

constexpr int IDCANCEL = 2;

// Dialog and button messages and notifications.
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT BM_GETCHECK = WM_USER + 0;
constexpr UINT BM_SETCHECK = WM_USER + 1;
constexpr UINT BN_CLICKED = 0;
constexpr UINT BST_UNCHECKED = 0;
constexpr UINT BST_CHECKED = 1;

using DLGPROC = BOOL(CALLBACK*)(HWND, UINT, WPARAM, LPARAM);

// Runs the dialog of the template `name` modally, owned by `owner`, until EndDialog; its
// answer is EndDialog's result, or -1 when the dialog could not be made.
int DialogBox(HINSTANCE instance, const char* name, HWND owner, DLGPROC proc);
BOOL EndDialog(HWND dialog, int result);
// Tab and Shift+Tab, Enter, Esc and Alt with a mnemonic for the dialog; true when the
// message was the dialog's and is done with.
BOOL IsDialogMessage(HWND dialog, const MSG* message);

HWND GetDlgItem(HWND dialog, int id);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
// Leading blanks are skipped; a text that is not a number, or a number beyond a 16-bit
// word, reads as 0 with *translated FALSE.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
UINT IsDlgButtonChecked(HWND dialog, int id);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);

// The font dialog.
constexpr DWORD CF_SCREENFONTS = 0x00000001;
constexpr DWORD CF_INITTOLOGFONTSTRUCT = 0x00000040;
constexpr DWORD CF_FIXEDPITCHONLY = 0x00004000;

struct CHOOSEFONT {
    DWORD lStructSize;
    HWND hwndOwner;
    LOGFONT* lpLogFont;
    DWORD Flags;
    HINSTANCE hInstance;
};

// Lets the user pick a font; on OK the chosen font is in *lpLogFont and the answer is TRUE.
BOOL ChooseFont(CHOOSEFONT* choose);
