// The context menu: Copy, Paste (the input line only) and Select All, and on a log line
// Copy Value and Copy Line, enabled as the Edit menu's items are. Copying a part of a
// log selects it for the copy and puts the selection back.
#include "panes/log_menu.h"

#include <cstring>

#include "engine/result_line.h"
#include "panes/pane_window.h"
#include "resources/resource_ids.h"

namespace {

struct Range {
    LRESULT start, end;
};

LRESULT LineStart(HWND log, LRESULT line)
{
    return SendMessage(log, EM_LINEINDEX, static_cast<WPARAM>(line), 0);
}

// In the Command log a typed line's echo follows the blank line written before it; the
// Variables log holds results only. A first line with nothing before it counts by its shape.
bool IsEcho(HWND pane, HWND log, LRESULT line)
{
    return InputLineOf(pane) && line > 0 && LogLineText(log, line - 1).empty();
}

// The value's characters in the log; none when the line is no result.
std::optional<Range> ValueRange(HWND pane, HWND log, LRESULT line)
{
    std::string text = LogLineText(log, line);
    std::optional<ResultLine> result = SplitResultLine(text);
    if (!result || IsEcho(pane, log, line))
        return std::nullopt;
    LRESULT start = LineStart(log, line) + (result->value.data() - text.data());
    return Range{start, start + static_cast<LRESULT>(result->value.size())};
}

Range LineRange(HWND log, LRESULT line)
{
    LRESULT start = LineStart(log, line);
    return Range{start, start + static_cast<LRESULT>(LogLineText(log, line).size())};
}

LPARAM RangeParam(LRESULT start, LRESULT end)
{
    return MAKELONG(static_cast<uint32_t>(start), static_cast<uint32_t>(end));
}

void CopyRange(HWND log, Range range)
{
    LRESULT selection = SendMessage(log, EM_GETSEL, 0, 0);
    SendMessage(log, EM_SETSEL, 1, RangeParam(range.start, range.end));
    SendMessage(log, WM_COPY, 0, 0);
    SendMessage(log, EM_SETSEL, 1, RangeParam(LOWORD(selection), HIWORD(selection)));
}

UINT EnabledIf(bool enabled) { return MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED); }

LRESULT LineAtPoint(HWND control, LPARAM screenPoint)
{
    POINT point{static_cast<int32_t>(LOWORD(screenPoint)), static_cast<int32_t>(HIWORD(screenPoint))};
    ScreenToClient(control, &point);
    LPARAM local = MAKELONG(static_cast<uint32_t>(point.x), static_cast<uint32_t>(point.y));
    return static_cast<LRESULT>(HIWORD(SendMessage(control, EM_CHARFROMPOS, 0, local)));
}

HMENU BuildContextMenu(HWND pane, HWND control, LRESULT line)
{
    HMENU menu = CreatePopupMenu();
    LRESULT selection = SendMessage(control, EM_GETSEL, 0, 0);
    bool inputLine = control == InputLineOf(pane);
    AppendMenu(menu, EnabledIf(LOWORD(selection) != HIWORD(selection)), WM_COPY, "&Copy");
    if (inputLine)
        AppendMenu(menu, EnabledIf(IsClipboardFormatAvailable(CF_TEXT)), WM_PASTE, "&Paste");
    AppendMenu(menu, EnabledIf(SendMessage(control, WM_GETTEXTLENGTH, 0, 0) > 0), SelectAllCommand, "Select &All");
    if (inputLine)
        return menu;
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenu(menu, EnabledIf(ValueRange(pane, control, line).has_value()), CopyValueCommand, "Copy &Value");
    AppendMenu(menu, EnabledIf(!LogLineText(control, line).empty()), CopyLineCommand, "Copy &Line");
    return menu;
}

void RunMenuChoice(HWND pane, HWND control, LRESULT line, UINT choice)
{
    switch (choice) {
    case WM_COPY:
    case WM_PASTE:         SendMessage(control, choice, 0, 0); break;
    case SelectAllCommand: SendMessage(control, EM_SETSEL, 0, RangeParam(0, -1)); break;
    case CopyValueCommand:
        if (std::optional<Range> value = ValueRange(pane, control, line))
            CopyRange(control, *value);
        break;
    case CopyLineCommand:  CopyRange(control, LineRange(control, line)); break;
    }
}

} // namespace

std::string LogLineText(HWND log, LRESULT line)
{
    LRESULT start = LineStart(log, line);
    if (start < 0)
        return {};
    std::string text(static_cast<size_t>(SendMessage(log, EM_LINELENGTH, static_cast<WPARAM>(start), 0)) + sizeof(WORD), '\0');
    auto room = static_cast<WORD>(text.size());
    std::memcpy(text.data(), &room, sizeof room);
    text.resize(static_cast<size_t>(SendMessage(log, EM_GETLINE, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

void ShowContextMenu(HWND pane, HWND control, LPARAM screenPoint)
{
    LRESULT line = LineAtPoint(control, screenPoint);
    HMENU menu = BuildContextMenu(pane, control, line);
    auto choice = static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD, static_cast<int32_t>(LOWORD(screenPoint)),
                                                   static_cast<int32_t>(HIWORD(screenPoint)), 0, pane, nullptr));
    DestroyMenu(menu);
    RunMenuChoice(pane, control, line, choice);
}

void CopyLastResultValue(HWND pane)
{
    HWND log = OutputLogOf(pane);
    for (LRESULT line = SendMessage(log, EM_GETLINECOUNT, 0, 0) - 1; line >= 0; --line) {
        if (std::optional<Range> value = ValueRange(pane, log, line)) {
            CopyRange(log, *value);
            return;
        }
    }
}
