// The drawing part of the platform that the program uses: device contexts, fonts, text
// metrics, lines, text and icons, and the resources it loads by number. Plain
// declarations: the presentation on Qt carries them out.
#pragma once

#include "platform/user.h"

struct DeviceContext;
using HDC = DeviceContext*;
struct GdiObject;
using HGDIOBJ = GdiObject*;
using HFONT = HGDIOBJ;
struct IconObject;
using HICON = IconObject*;
struct CursorObject;
using HCURSOR = CursorObject*;

constexpr int LF_FACESIZE = 32;
// Font weights: a weight above normal draws bold.
constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;

struct LOGFONT {
    int lfHeight;
    int lfWidth;
    int lfEscapement;
    int lfOrientation;
    int lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    char lfFaceName[LF_FACESIZE];
};

struct TEXTMETRIC {
    int tmHeight;
    int tmAscent;
    int tmDescent;
    int tmInternalLeading;
    int tmExternalLeading;
    int tmAveCharWidth;
    int tmMaxCharWidth;
    BYTE tmPitchAndFamily;
};

// In tmPitchAndFamily, as on the platform: set for a font whose characters differ in width.
constexpr BYTE TMPF_FIXED_PITCH = 0x01;

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
};

constexpr int SYSTEM_FIXED_FONT = 16;
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// Resource numbers and names, as the platform's MAKEINTRESOURCE gives them.
inline const char* MAKEINTRESOURCE(uintptr_t number) { return reinterpret_cast<const char*>(number); }
inline const char* const IDC_ARROW = MAKEINTRESOURCE(32512);
inline const char* const IDC_IBEAM = MAKEINTRESOURCE(32513);
inline const char* const IDC_WAIT = MAKEINTRESOURCE(32514);

HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
int SetBkMode(HDC dc, int mode);
BOOL MoveTo(HDC dc, int x, int y);
BOOL LineTo(HDC dc, int x, int y);
BOOL TextOut(HDC dc, int x, int y, const char* text, int count);
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics);

HGDIOBJ GetStockObject(int object);
HFONT CreateFontIndirect(const LOGFONT* font);
BOOL DeleteObject(HGDIOBJ object);
int GetObject(HGDIOBJ object, int size, void* buffer);

HICON LoadIcon(HINSTANCE instance, const char* name);
HCURSOR LoadCursor(HINSTANCE instance, const char* name);
HCURSOR SetCursor(HCURSOR cursor);
