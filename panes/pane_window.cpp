// The pane window procedure: children made at creation, layout by the font's cell,
// the separator line and the "#" prompt, click routing, the context menu, and the pane
// text protocol (append, replace line, clear, limits, font) with the output log's trim rule.
#include "panes/pane_window.h"

#include "engine/front_end.h"
#include "panes/input_line.h"
#include "panes/log_menu.h"
#include "panes/variables_log.h"
#include "platform/dialogs.h"
#include "platform/gdi.h"
#include "resources/resource_ids.h"

namespace {

constexpr LONG InputLineStyle = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL;
constexpr LONG HiddenLabelStyle = WS_CHILD | SS_LEFT;
constexpr int NoId = -1; // a child that the program never asks for
constexpr LONG CommandLogStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY;
// A multiline Edit without ES_AUTOHSCROLL wraps at its right edge, so a long line in the Command
// log counts as several rows. The Variables log scrolls sideways instead, which keeps one result
// on one row, so a row number can serve as the target of a replacement.
constexpr LONG VariablesLogStyle = CommandLogStyle | ES_AUTOHSCROLL;

struct CellSize {
    int w, h;
};

HANDLE PropertyValue(intptr_t value) { return reinterpret_cast<HANDLE>(value); }
// A missing property reads as 0, so a pane that was given no limits has a MaxOut of 0 and
// TrimPaneLog leaves its log alone.
intptr_t PropertyNumber(HWND pane, ATOM atom) { return reinterpret_cast<intptr_t>(GetProp(pane, atom)); }

LRESULT CreatePaneChildren(HWND pane, const CREATESTRUCT* create)
{
    // For an MDI child, lpCreateParams points to the MDICREATESTRUCT, whose lParam packs two
    // values: MAKELONG(7, 1) asks for icon resource 7 and an input line, MAKELONG(7, 0) for the
    // same icon and a log alone.
    auto* mdi = static_cast<const MDICREATESTRUCT*>(create->lpCreateParams);
    uint32_t icon = LOWORD(mdi->lParam);
    bool hasInputLine = HIWORD(mdi->lParam) != 0;
    HWND input = nullptr;
    if (hasInputLine) {
        // The "#" prompt is painted: screen readers name the input line by the hidden label
        // made just before it.
        CreateWindow("Static", "Statement", HiddenLabelStyle, 0, 0, 0, 0, pane, NoId, create->hInstance, nullptr);
        input = CreateWindow("Edit", "", InputLineStyle, 0, 0, 0, 0, pane, InputLineId, create->hInstance, nullptr);
        if (!input)
            return 1;
        // SetWindowLong returns the procedure it replaces. InputLineProc passes on to it whatever
        // it does not handle, so it has to be kept here. It is one global, not one for each pane.
        InputLineBaseProc = reinterpret_cast<WNDPROC>(
            SetWindowLong(input, GWL_WNDPROC, reinterpret_cast<LPARAM>(InputLineProc)));
        SendMessage(input, EM_LIMITTEXT, LongestTypedLine, 0);
    }
    HWND log = CreateWindow("Edit", "", hasInputLine ? CommandLogStyle : VariablesLogStyle, 0, 0, 0, 0, pane,
                            hasInputLine ? CommandLogId : VariablesLogId, create->hInstance, nullptr);
    if (!log)
        return 2;
    if (!hasInputLine)
        VariablesLogBaseProc = reinterpret_cast<WNDPROC>(
            SetWindowLong(log, GWL_WNDPROC, reinterpret_cast<LPARAM>(VariablesLogProc)));
    SetProp(pane, IconProperty, LoadIcon(create->hInstance, MAKEINTRESOURCE(icon)));
    // Stored even when null: a null input line is how the rest of the code tells the Variables
    // pane from the Command pane. Until these calls run, InputLineOf and OutputLogOf both give
    // null.
    SetProp(pane, InputLineProperty, input);
    SetProp(pane, OutputLogProperty, log);
    return 0;
}

void RemovePaneProperties(HWND pane)
{
    // Asked first, because the answer comes from InputLineProperty, which is removed below.
    if (InputLineOf(pane)) {
        RemoveProp(pane, MaxOutProperty);
        RemoveProp(pane, DelOutProperty);
    }
    RemoveProp(pane, IconProperty);
    RemoveProp(pane, InputLineProperty);
    RemoveProp(pane, OutputLogProperty);
}

CellSize FontCellSize(HFONT font)
{
    HDC screen = GetDC(nullptr);
    // A null font, which WM_GETFONT gives for the system font, leaves the screen DC's own font to
    // be measured. A font that was selected is taken out again before the DC is released.
    HGDIOBJ previous = font ? SelectObject(screen, font) : nullptr;
    TEXTMETRIC metrics{};
    GetTextMetrics(screen, &metrics);
    if (previous)
        SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    return {metrics.tmAveCharWidth, metrics.tmHeight + metrics.tmExternalLeading};
}

CellSize FontCellSize(HWND pane)
{
    return FontCellSize(reinterpret_cast<HFONT>(SendMessage(OutputLogOf(pane), WM_GETFONT, 0, 0)));
}

void LayOutPane(HWND pane, int cx, int cy)
{
    // With a cell of 8 by 16 in a pane of 400 by 300, the log gets x 4, y 0, 396 by 280, and the
    // input line x 16, y 282, 384 by 18. The two cells at the left hold the prompt, and the two
    // pixels between 280 and 282 hold the separator. InputLineHeight repeats this sum (16 + 4 =
    // 20), so change both together.
    CellSize cell = FontCellSize(pane);
    int margin = cell.w / 2;
    if (HWND input = InputLineOf(pane)) {
        MoveWindow(input, 2 * cell.w, cy - cell.h - 2, cx - 2 * cell.w, cell.h + 2, FALSE);
        MoveWindow(OutputLogOf(pane), margin, 0, cx - margin, cy - cell.h - 4, FALSE);
    } else {
        MoveWindow(OutputLogOf(pane), margin, 0, cx - margin, cy, FALSE);
    }
    // The moves above ask for no repaint; this one call redraws the separator and the prompt at
    // their new height.
    InvalidateRect(pane, nullptr, TRUE);
}

void LayOutFromClientSize(HWND pane)
{
    RECT client;
    GetClientRect(pane, &client);
    LayOutPane(pane, client.right, client.bottom);
}

void SetPaneFont(HWND pane, WPARAM font)
{
    SendMessage(InputLineOf(pane), WM_SETFONT, font, FALSE);
    SendMessage(OutputLogOf(pane), WM_SETFONT, font, FALSE);
    // Comes after both fonts are set, since the layout measures the font that the log reports.
    LayOutFromClientSize(pane);
}

RECT WindowExtent(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    // Moved to the origin because GetWindowRect answers in screen coordinates. The log sits at the
    // top of its pane, so its height here is also the pane's y just below it.
    return RECT{0, 0, rect.right - rect.left, rect.bottom - rect.top};
}

void PaintPane(HWND pane)
{
    PAINTSTRUCT paint;
    // BeginPaint and EndPaint run even for the Variables pane, which draws nothing itself: they
    // validate the region, and without them WM_PAINT would keep coming.
    HDC dc = BeginPaint(pane, &paint);
    if (IsIconic(pane)) {
        DefMDIChildProc(pane, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        DrawIcon(dc, 0, 0, static_cast<HICON>(GetProp(pane, IconProperty)));
    } else if (HWND input = InputLineOf(pane)) {
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(input, WM_GETFONT, 0, 0)));
        SetBkMode(dc, TRANSPARENT);
        RECT log = WindowExtent(OutputLogOf(pane));
        MoveTo(dc, 0, log.bottom);
        LineTo(dc, log.right, log.bottom);
        TextOut(dc, 1, log.bottom + 2, "#", 1);
    }
    EndPaint(pane, &paint);
}

// A click on the pane's own surface goes to the log row at its height, or to the input line.
void RouteClick(HWND pane, WPARAM keys, LPARAM point)
{
    int y = static_cast<int32_t>(HIWORD(point));
    HWND log = OutputLogOf(pane);
    // The log starts at y 0, so the pane's y is also the log's. With a log 280 high, a click at y
    // 100 goes to the start of the row there, and one at y 290 to the start of the input line.
    if (y <= WindowExtent(log).bottom || !InputLineOf(pane))
        PostMessage(log, WM_LBUTTONDOWN, keys, MAKELONG(0, static_cast<uint32_t>(y)));
    else
        PostMessage(InputLineOf(pane), WM_LBUTTONDOWN, keys, MAKELONG(0, 0));
}

void SelectPaneTarget(HWND log, WPARAM target)
{
    LRESULT start, end;
    // Appending puts an empty selection at the end. Otherwise the row's characters are selected
    // without their line break, so the rows around it stay apart: in "a = 1", CR LF, "b = 22",
    // target 1 starts at 7, is 6 long and selects 7 to 13.
    if (AppendsText(target)) {
        start = end = SendMessage(log, WM_GETTEXTLENGTH, 0, 0);
    } else {
        start = SendMessage(log, EM_LINEINDEX, target, 0);
        // EM_LINELENGTH takes a character position, not a row number, hence start.
        end = start + SendMessage(log, EM_LINELENGTH, static_cast<WPARAM>(start), 0);
    }
    SendMessage(log, EM_SETSEL, 0, MAKELONG(static_cast<uint32_t>(start), static_cast<uint32_t>(end)));
}

// Once the log passes MaxOut lines, its first DelOut lines go, once per insert.
void TrimPaneLog(HWND pane, HWND log)
{
    auto count = static_cast<int16_t>(SendMessage(log, EM_GETLINECOUNT, 0, 0));
    auto maxOut = static_cast<int16_t>(PropertyNumber(pane, MaxOutProperty));
    if (maxOut == 0 || count <= maxOut) // both compared as signed 16-bit numbers
        return;
    // The position where row DelOut begins is also the length of all the rows before it. With
    // MaxOut 100 and DelOut 20, the insert that makes 101 rows removes rows 0 to 19 and leaves 81.
    LRESULT end = SendMessage(log, EM_LINEINDEX, static_cast<WPARAM>(PropertyNumber(pane, DelOutProperty)), 0);
    SendMessage(log, EM_SETSEL, 1, MAKELONG(0, static_cast<uint32_t>(end)));
    SendMessage(log, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(""));
}

void InsertPaneText(HWND pane, WPARAM target, LPARAM text)
{
    HWND log = OutputLogOf(pane);
    // The Command pane only ever appends.
    SelectPaneTarget(log, InputLineOf(pane) ? AppendText : target);
    // Replaces whatever SelectPaneTarget has just selected, so nothing may move the selection in
    // between. The trim sets a selection of its own and must come last.
    SendMessage(log, EM_REPLACESEL, 0, text);
    TrimPaneLog(pane, log);
}

void ClearPane(HWND pane)
{
    // The recall position is not reset here; RecallBackwards pulls it back into range when it
    // finds the log shorter.
    SendMessage(InputLineOf(pane), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
    SendMessage(OutputLogOf(pane), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
}

// Typing stops at 200 characters even when MaxInp allows more: Enter takes no more than
// 200, and a longer line would run cut short without a word.
WPARAM TypingLimit(WPARAM maxInp)
{
    // 0 and 500 both give 200, while 80 stays 80. A 0 must not reach the Edit control, which would
    // take it as its own largest limit.
    return maxInp == 0 || maxInp > LongestTypedLine ? LongestTypedLine : maxInp;
}

void SetPaneLimits(HWND pane, WPARAM maxInp, LPARAM limits)
{
    SendMessage(InputLineOf(pane), EM_LIMITTEXT, TypingLimit(maxInp), 0);
    // The high word is MaxOut and the low word DelOut. A log that is already longer is not cut now
    // but at the next insert.
    SetProp(pane, MaxOutProperty, PropertyValue(HIWORD(limits)));
    SetProp(pane, DelOutProperty, PropertyValue(LOWORD(limits)));
}

} // namespace

// As LayOutPane puts it: a cell and two pixels high, two pixels under the output log.
int InputLineHeight(HFONT font)
{
    return FontCellSize(font).h + 4;
}

HWND InputLineOf(HWND pane)
{
    return static_cast<HWND>(GetProp(pane, InputLineProperty));
}

HWND OutputLogOf(HWND pane)
{
    return static_cast<HWND>(GetProp(pane, OutputLogProperty));
}

LRESULT CALLBACK ORLIMOPROC(HWND pane, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Cases that return end the message here; those that break pass it on to DefMDIChildProc,
    // which MDI needs for WM_SIZE, WM_SETFOCUS and WM_SYSCOMMAND among others.
    switch (message) {
    case WM_CREATE:    return CreatePaneChildren(pane, reinterpret_cast<const CREATESTRUCT*>(lParam));
    case WM_DESTROY:   RemovePaneProperties(pane); return 0;
    case WM_SETFOCUS:  SetFocus(InputLineOf(pane) ? InputLineOf(pane) : OutputLogOf(pane)); break;
    // wParam carries the target row or the append code. The default procedure never sees this
    // message, so the pane's caption does not change.
    case WM_SETTEXT:   InsertPaneText(pane, wParam, lParam); return 0;
    case WM_CLEAR:     ClearPane(pane); return 0;
    case EM_LIMITTEXT: SetPaneLimits(pane, wParam, lParam); return 0;
    case WM_SETFONT:   SetPaneFont(pane, wParam); break;
    case WM_SIZE:      LayOutPane(pane, static_cast<int32_t>(LOWORD(lParam)), static_cast<int32_t>(HIWORD(lParam))); break;
    case WM_PAINT:     PaintPane(pane); return 0;
    case WM_ERASEBKGND:
        // Claims the erasing is done, since PaintPane has the icon's background erased itself.
        if (IsIconic(pane))
            return 1;
        break;
    case WM_QUERYDRAGICON: return reinterpret_cast<LRESULT>(GetProp(pane, IconProperty));
    case WM_SYSCOMMAND:
        // The system uses the low bits of wParam for itself, so they are masked off before the
        // comparison.
        if ((wParam & SystemCommandMask) == SC_CLOSE)
            wParam = SC_MINIMIZE; // a pane is never closed, only minimized
        break;
    case WM_LBUTTONDOWN: RouteClick(pane, wParam, lParam); return 0;
    case WM_CONTEXTMENU: ShowContextMenu(pane, reinterpret_cast<HWND>(wParam), lParam); return 0;
    case WM_USER:        HandlePaneKey(pane, wParam); return 0;
    case WM_COMMAND:
        if (wParam == SwitchFocusCommand)
            SwitchPaneFocus(pane);
        break;
    }
    return DefMDIChildProc(pane, message, wParam, lParam);
}
