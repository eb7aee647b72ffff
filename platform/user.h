// The windowing part of the platform that the program's windows use beyond the core:
// styles, focus, keys, edit controls, the multiple-document client and window geometry.
// Plain declarations: the presentation on Qt carries them out.
#pragma once

#include "platform/core/messages.h"
#include "platform/core/queue.h"
#include "platform/core/window.h"

// Window styles.
constexpr LONG WS_CHILD = 0x40000000;
constexpr LONG WS_VISIBLE = 0x10000000;
constexpr LONG WS_MINIMIZE = 0x20000000;
constexpr LONG WS_MAXIMIZE = 0x01000000;
constexpr LONG WS_BORDER = 0x00800000;
constexpr LONG WS_VSCROLL = 0x00200000;
constexpr LONG WS_HSCROLL = 0x00100000;
constexpr LONG WS_CLIPCHILDREN = 0x02000000;
constexpr LONG WS_OVERLAPPEDWINDOW = 0x00CF0000;

// Edit control styles, messages and notifications.
constexpr LONG ES_MULTILINE = 0x0004;
constexpr LONG ES_AUTOHSCROLL = 0x0080;
constexpr LONG ES_READONLY = 0x0800;

constexpr UINT EM_GETSEL = WM_USER + 0;
constexpr UINT EM_SETSEL = WM_USER + 1;
constexpr UINT EM_GETLINECOUNT = WM_USER + 10;
constexpr UINT EM_LINEINDEX = WM_USER + 11;
constexpr UINT EM_GETHANDLE = WM_USER + 13;
constexpr UINT EM_LINELENGTH = WM_USER + 17;
constexpr UINT EM_REPLACESEL = WM_USER + 18;
constexpr UINT EM_GETLINE = WM_USER + 20;
constexpr UINT EM_LIMITTEXT = WM_USER + 21;
constexpr UINT EM_CANUNDO = WM_USER + 22;
// lParam a point in the control's client coordinates; answers MAKELONG(the nearest
// character's index, its line).
constexpr UINT EM_CHARFROMPOS = WM_USER + 39;

constexpr UINT EN_SETFOCUS = 0x0100;
constexpr UINT EN_KILLFOCUS = 0x0200;

// Messages of windows on screen.
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_ICONERASEBKGND = 0x0027;
constexpr UINT WM_SETFONT = 0x0030;
constexpr UINT WM_GETFONT = 0x0031;
constexpr UINT WM_QUERYDRAGICON = 0x0037;
// To the control under a right click or with the focus at the Menu key; a child passes it
// to its parent. lParam: the screen point of the click, or of the caret for the key.
constexpr UINT WM_CONTEXTMENU = 0x007B;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_CUT = 0x0300;
constexpr UINT WM_COPY = 0x0301;
constexpr UINT WM_PASTE = 0x0302;
constexpr UINT WM_UNDO = 0x0304;

// Virtual keys.
constexpr WPARAM VK_BACK = 0x08;
constexpr WPARAM VK_TAB = 0x09;
constexpr WPARAM VK_RETURN = 0x0D;
constexpr WPARAM VK_SHIFT = 0x10;
constexpr WPARAM VK_CONTROL = 0x11;
constexpr WPARAM VK_MENU = 0x12;
constexpr WPARAM VK_ESCAPE = 0x1B;
constexpr WPARAM VK_PRIOR = 0x21;
constexpr WPARAM VK_NEXT = 0x22;
constexpr WPARAM VK_END = 0x23;
constexpr WPARAM VK_HOME = 0x24;
constexpr WPARAM VK_LEFT = 0x25;
constexpr WPARAM VK_UP = 0x26;
constexpr WPARAM VK_RIGHT = 0x27;
constexpr WPARAM VK_DOWN = 0x28;
constexpr WPARAM VK_INSERT = 0x2D;
constexpr WPARAM VK_DELETE = 0x2E;
constexpr WPARAM VK_APPS = 0x5D;
constexpr WPARAM VK_F1 = 0x70;

// System commands. WM_SYSCOMMAND keeps the low four bits of its command for itself.
constexpr WPARAM SystemCommandMask = 0xFFF0;
constexpr WPARAM SC_MINIMIZE = 0xF020;
constexpr WPARAM SC_MAXIMIZE = 0xF030;
constexpr WPARAM SC_CLOSE = 0xF060;
constexpr WPARAM SC_RESTORE = 0xF120;

// The multiple-document client.
constexpr UINT WM_MDICREATE = 0x0220;
constexpr UINT WM_MDIDESTROY = 0x0221;
constexpr UINT WM_MDIACTIVATE = 0x0222;
constexpr UINT WM_MDIRESTORE = 0x0223;
constexpr UINT WM_MDIMAXIMIZE = 0x0225;
constexpr UINT WM_MDITILE = 0x0226;
constexpr UINT WM_MDICASCADE = 0x0227;
constexpr UINT WM_MDIICONARRANGE = 0x0228;
constexpr UINT WM_MDIGETACTIVE = 0x0229;
constexpr UINT WM_MDINEXT = 0x0224;

constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

struct MDICREATESTRUCT {
    const char* szClass;
    const char* szTitle;
    HINSTANCE hOwner;
    int x, y, cx, cy;
    LONG style;
    LPARAM lParam;
};

struct CLIENTCREATESTRUCT {
    HANDLE hWindowMenu;
    UINT idFirstChild;
};

struct POINT {
    int x, y;
};

struct RECT {
    int left, top, right, bottom;
};

HWND SetFocus(HWND window);
HWND GetFocus();
BOOL TranslateMessage(const MSG* message);

LRESULT DefMDIChildProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL IsIconic(HWND window);
BOOL IsZoomed(HWND window);

BOOL GetWindowRect(HWND window, RECT* rect);
BOOL GetClientRect(HWND window, RECT* rect);
BOOL ScreenToClient(HWND window, POINT* point);
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
// Paints the window and everything in it now, as its controls hold it; takes no input.
BOOL UpdateWindow(HWND window);

// The sizes of the parts the system draws around and in windows: a title bar, the
// sizing border, a menu bar's line, and the smallest width that shows a title bar's buttons.
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CYMENU = 15;
constexpr int SM_CXMIN = 28;
constexpr int SM_CXFRAME = 32;
constexpr int SM_CYFRAME = 33;
int GetSystemMetrics(int index);

// The screens: the part of each that windows may take (without panels and docks), the
// primary screen's through SystemParametersInfo, any screen's by the rectangle on it.
constexpr UINT SPI_GETWORKAREA = 48; // value: the RECT
BOOL SystemParametersInfo(UINT action, UINT param, void* value, UINT winIni);
struct MonitorObject;
using HMONITOR = MonitorObject*;
constexpr DWORD MONITOR_DEFAULTTOPRIMARY = 1;
struct MONITORINFO {
    RECT rcWork;
};
// The screen that the rectangle overlaps most; the primary one when it overlaps none.
HMONITOR MonitorFromRect(const RECT* rect, DWORD flags);
BOOL GetMonitorInfo(HMONITOR monitor, MONITORINFO* info);
// Whether the desktop tells a program where its top-level windows are and lets it place
// them; a Wayland compositor does neither, and the program's windows go where it puts them.
BOOL WindowPositionsKnown();

HANDLE LocalLock(HANDLE memory);
BOOL LocalUnlock(HANDLE memory);

// Menus and accelerators.
struct MenuObject;
using HMENU = MenuObject*;
struct AcceleratorObject;
using HACCEL = AcceleratorObject*;

constexpr UINT WM_INITMENUPOPUP = 0x0117;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT TPM_RETURNCMD = 0x0100;

HMENU LoadMenu(HINSTANCE instance, const char* name);
HMENU GetMenu(HWND window);
HMENU GetSubMenu(HMENU menu, int position);
UINT CheckMenuItem(HMENU menu, UINT command, UINT flags);
UINT EnableMenuItem(HMENU menu, UINT command, UINT flags);
UINT GetMenuState(HMENU menu, UINT command, UINT flags);
// By command only (MF_BYCOMMAND): the new item (MF_STRING, or MF_SEPARATOR, which may carry
// a command to be deleted by) goes before the item with that command, in its popup. The
// text may carry a file name, read as titles read it.
BOOL InsertMenu(HMENU menu, UINT before, UINT flags, UINT command, const char* text);
BOOL DeleteMenu(HMENU menu, UINT command, UINT flags);
HMENU CreatePopupMenu();
BOOL AppendMenu(HMENU menu, UINT flags, UINT command, const char* text);
// Shows the popup at the screen point and runs the message loop until it closes; answers
// the command chosen, 0 for none, as with TPM_RETURNCMD (the one way the program asks).
int TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);
BOOL DestroyMenu(HMENU menu);

// Accelerator keys with Shift or Ctrl held.
constexpr unsigned FSHIFT = 0x04;
constexpr unsigned FCONTROL = 0x08;

HACCEL LoadAccelerators(HINSTANCE instance, const char* name);
int TranslateAccelerator(HWND window, HACCEL table, const MSG* message);
BOOL TranslateMDISysAccel(HWND client, const MSG* message);
LRESULT DefFrameProc(HWND frame, HWND client, UINT message, WPARAM wParam, LPARAM lParam);

// Top-level windows.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_RESTORE = 9;

BOOL ShowWindow(HWND window, int command);
BOOL SetWindowText(HWND window, const char* text);

// The ends a session asks for (SIGTERM, SIGHUP, as at a logout): WM_ENDSESSION (wParam
// TRUE) is posted to the window once no modal box or dialog is open. The first such
// signal puts the default actions back, so a second one ends the process at once. Null:
// the defaults.
void CloseOnTermination(HWND window);

// Files dropped on a window: once the window accepts them, a drag of exactly one local
// file whose name ends in "." and the extension (any case) is taken, any other refused;
// the drop posts WM_DROPFILES, wParam the HDROP, which DragFinish frees.
constexpr UINT WM_DROPFILES = 0x0233;
struct DropObject;
using HDROP = DropObject*;
void DragAcceptFiles(HWND window, const char* extension);
// The length of the dropped file's name; the name with its NUL into file when it fits in
// size bytes. 0 for an index past the files.
UINT DragQueryFile(HDROP drop, UINT index, char* file, UINT size);
void DragFinish(HDROP drop);

// The clipboard.
constexpr UINT CF_TEXT = 1;
BOOL IsClipboardFormatAvailable(UINT format);
