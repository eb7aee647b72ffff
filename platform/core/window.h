// Window classes, windows and their procedures: creation and destruction, sending a
// message, subclassing and window properties. Windows live in a table of the process;
// a handle never names a second window, so a message to a destroyed one reaches nothing.
#pragma once

#include "platform/core/messages.h"

struct WNDCLASS {
    UINT style = 0;
    WNDPROC lpfnWndProc = nullptr;
    int cbClsExtra = 0;
    int cbWndExtra = 0;
    HINSTANCE hInstance = nullptr;
    HANDLE hIcon = nullptr;
    HANDLE hCursor = nullptr;
    HANDLE hbrBackground = nullptr;
    const char* lpszMenuName = nullptr;
    const char* lpszClassName = nullptr;
};

struct CREATESTRUCT {
    void* lpCreateParams;
    HINSTANCE hInstance;
    HWND hwndParent;
    int cy, cx, y, x;
    LONG style;
    const char* lpszName;
    const char* lpszClass;
};

constexpr int GWL_WNDPROC = -4;
constexpr int GWL_STYLE = -16;
constexpr int GWL_ID = -12;

ATOM RegisterClass(const WNDCLASS* windowClass);
BOOL UnregisterClass(const char* className, HINSTANCE instance);
BOOL GetClassInfo(HINSTANCE instance, const char* className, WNDCLASS* windowClass);
HWND CreateWindow(const char* className, const char* windowName, LONG style, int x, int y,
                  int width, int height, HWND parent, int id, HINSTANCE instance, void* param);
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
HWND GetParent(HWND window);
int GetDlgCtrlID(HWND window);

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProc(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LPARAM GetWindowLong(HWND window, int index);
LPARAM SetWindowLong(HWND window, int index, LPARAM value);

BOOL SetProp(HWND window, ATOM atom, HANDLE data);
HANDLE GetProp(HWND window, ATOM atom);
HANDLE RemoveProp(HWND window, ATOM atom);
