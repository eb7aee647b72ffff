// The Open and Save As common dialogs on one record, with the platform's flag values.
// Plain declarations: the presentation on Qt carries them out.
#pragma once

#include "platform/core/types.h"

constexpr UINT OFN_OVERWRITEPROMPT = 0x0002;
constexpr UINT OFN_HIDEREADONLY = 0x0004;
constexpr UINT OFN_FILEMUSTEXIST = 0x1000;
constexpr UINT OFN_NOREADONLYRETURN = 0x8000;

struct OPENFILENAME {
    UINT lStructSize;
    HWND hwndOwner;
    const char* lpstrFilter; // pairs of a description and its patterns, each NUL-ended; a NUL ends the list
    UINT nFilterIndex;       // the pair shown first, from 1
    char* lpstrFile;         // in: the name proposed; out: the full path chosen
    UINT nMaxFile;
    char* lpstrFileTitle;    // out: the chosen file's name without its folder
    UINT nMaxFileTitle;
    const char* lpstrInitialDir; // empty: the current folder
    const char* lpstrTitle;      // none: the dialog's own title
    UINT Flags;
    const char* lpstrDefExt; // appended, after a ".", to a name typed without one
};

// True when the user confirmed a file; the process's current folder is then the chosen
// file's folder. False when cancelled, or when the path does not fit into lpstrFile.
BOOL GetOpenFileName(OPENFILENAME* record);
BOOL GetSaveFileName(OPENFILENAME* record);
