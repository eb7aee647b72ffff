// The dialog templates: Configure (400) with the five options and About (300) with the
// program's name, version and icon. Both are modal frames in the system font.
#include "platform/resources.h"

#include "platform/dialogs.h"
#include "resources/resource_ids.h"

namespace {

// Constant tables describe each dialog, and a linear search hands out pointers into them by
// number. Each dialog row holds a span over its item array, so the arrays need static storage and
// must be declared before the rows. Callers own nothing and may keep the pointers.
constexpr int32_t DialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr int32_t Field = ES_LEFT | WS_BORDER | WS_TABSTOP;
constexpr int NoId = -1;

// The order is the tab order, so OK comes first and each label sits directly before its field.
// Rows step by 17 units. The one-unit frame at x 122 divides the fields, which end at 90 + 24 =
// 114, from the buttons at 130.
constexpr DialogItemResource ConfigureItems[] = {
    {"Button", "&OK", IDOK, 130, 7, 34, 12, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {"Button", "&Cancel", IDCANCEL, 130, 27, 34, 12, BS_PUSHBUTTON | WS_TABSTOP},
    {"Button", "&Help", ConfigureHelpButton, 130, 47, 34, 12, BS_PUSHBUTTON | WS_TABSTOP},
    {"Static", "Max &Input Chars", NoId, 11, 8, 61, 8, SS_LEFT},
    {"Edit", "", MaxInpField, 90, 6, 24, 11, Field},
    {"Static", "&Max Output Lines", NoId, 11, 25, 69, 8, SS_LEFT},
    {"Edit", "", MaxOutField, 90, 23, 24, 11, Field},
    {"Static", "Output Delete &Lines", NoId, 11, 42, 71, 8, SS_LEFT},
    {"Edit", "", DelOutField, 90, 40, 24, 11, Field},
    {"Static", "Max &Variable Number", NoId, 11, 59, 74, 8, SS_LEFT},
    {"Edit", "", MaxVarField, 90, 57, 24, 11, Field},
    {"Button", "Case &Sensitive", CaseSensitiveBox, 11, 72, 85, 12, BS_AUTOCHECKBOX | WS_TABSTOP},
    {"Static", "", NoId, 122, 2, 1, 88, SS_BLACKFRAME},
};

// The icon control takes the icon's own size.
constexpr DialogItemResource AboutItems[] = {
    {"Static", "Orlimo 1.2", NoId, 9, 8, 51, 10, SS_LEFT},
    {"Static", "#1", NoId, 107, 15, 0, 0, SS_ICON},
    {"Button", "OK", IDOK, 100, 42, 32, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {"Static", "", NoId, 93, 6, 1, 68, SS_BLACKFRAME},
    {"Static", "", NoId, 5, 35, 88, 1, SS_BLACKFRAME},
};

constexpr DialogResource Dialogs[] = {
    {ConfigureDialogResource, "Configure", DialogStyle, 27, 24, 171, 92, ConfigureItems},
    {AboutDialogResource, "About Orlimo", DialogStyle, 25, 23, 137, 79, AboutItems},
};

} // namespace

// The pointer's value is itself the number and is never dereferenced: 300 passes over Configure
// and matches About.
const DialogResource* FindDialogResource(const char* name)
{
    for (const DialogResource& dialog : Dialogs)
        if (reinterpret_cast<uintptr_t>(name) == dialog.number)
            return &dialog;
    return nullptr;
}
