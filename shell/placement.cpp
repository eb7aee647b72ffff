// Saved places fitted before they reach a window: sizes between the smallest usable one
// and the area (a screen's work area, the client), then the place moved into the area
// until the whole title bar is in it. The smallest sizes come from the system's metrics
// and the height of the input line in the panes' font.
#include "shell/placement.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "panes/pane_window.h"
#include "shell/desktop.h"

namespace {

struct Extent {
    int cx, cy;
};

bool IsSaved(int value) { return value != CW_USEDEFAULT; }

// From a window's top to the foot of its title bar.
int TitleBarHeight() { return GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION); }

// A pane at its smallest: the buttons of its title bar across, and under the title bar the
// Command pane's input line, in the pane's borders.
Extent SmallestPane(bool inputLine, HFONT font)
{
    return {GetSystemMetrics(SM_CXMIN),
            TitleBarHeight() + GetSystemMetrics(SM_CYFRAME) + (inputLine ? InputLineHeight(font) : 0)};
}

// The smallest usable frame: both panes at their smallest side by side under the menu bar,
// in the frame's borders and title bar.
Extent SmallestFrame(HFONT font)
{
    Extent pane = SmallestPane(true, font);
    return {2 * pane.cx + 2 * GetSystemMetrics(SM_CXFRAME),
            TitleBarHeight() + GetSystemMetrics(SM_CYMENU) + pane.cy + GetSystemMetrics(SM_CYFRAME)};
}

// from + length, held within an int: saved numbers may be anything.
int EndOf(int from, int length)
{
    return static_cast<int>(std::clamp(int64_t{from} + length, int64_t{INT_MIN}, int64_t{INT_MAX}));
}

int Within(int value, int low, int high) { return std::clamp(value, low, std::max(low, high)); }

// The size between the smallest and the area's; then the place moved into the area as far
// as needed to keep the title bar in it, or the whole rectangle.
void Fit(Placement* place, Extent smallest, const RECT& area, bool whole)
{
    int width = area.right - area.left;
    int height = area.bottom - area.top;
    if (IsSaved(place->cx)) {
        place->cx = std::min(std::max(place->cx, smallest.cx), width);
        place->cy = std::min(std::max(place->cy, smallest.cy), height);
    }
    if (IsSaved(place->x)) {
        Extent size = IsSaved(place->cx) ? Extent{place->cx, place->cy} : smallest;
        place->x = Within(place->x, area.left, area.right - std::min(size.cx, width));
        place->y = Within(place->y, area.top, area.bottom - (whole ? size.cy : TitleBarHeight()));
    }
}

// The work area of the screen that the saved frame overlaps most, the primary one's when it
// overlaps none or has no saved place.
bool WorkAreaFor(const Placement& frame, Extent smallest, RECT* area)
{
    if (!IsSaved(frame.x))
        return SystemParametersInfo(SPI_GETWORKAREA, 0, area, 0);
    int cx = IsSaved(frame.cx) ? std::max(frame.cx, smallest.cx) : smallest.cx;
    int cy = IsSaved(frame.cx) ? std::max(frame.cy, smallest.cy) : smallest.cy;
    RECT saved{frame.x, frame.y, EndOf(frame.x, cx), EndOf(frame.y, cy)};
    MONITORINFO screen{};
    if (!GetMonitorInfo(MonitorFromRect(&saved, MONITOR_DEFAULTTOPRIMARY), &screen))
        return false;
    *area = screen.rcWork;
    return true;
}

// The saved place with the size the system gave the window.
bool TakeMadeSize(HWND window, Placement* saved)
{
    RECT made;
    if (!GetWindowRect(window, &made))
        return false;
    saved->cx = made.right - made.left;
    saved->cy = made.bottom - made.top;
    return true;
}

} // namespace

void FitFramePlacement(Placement* frame, HFONT font)
{
    Extent smallest = SmallestFrame(font);
    RECT area;
    if (WorkAreaFor(*frame, smallest, &area))
        Fit(frame, smallest, area, false);
}

void FitPanePlacement(Placement* pane, bool inputLine, HFONT font)
{
    RECT client;
    if (!GetClientRect(MdiClient, &client))
        return;
    // A pane past the client's edge would bring scroll bars, which cover the edge: the
    // whole pane stays inside.
    Fit(pane, SmallestPane(inputLine, font), client, true);
}

void FitMadeFrame(HWND frame, Placement saved, HFONT font)
{
    if (!TakeMadeSize(frame, &saved))
        return;
    FitFramePlacement(&saved, font);
    MoveWindow(frame, saved.x, saved.y, saved.cx, saved.cy, TRUE);
}

void FitMadePane(HWND pane, Placement saved, bool inputLine, HFONT font)
{
    if (IsIconic(pane) || !TakeMadeSize(pane, &saved))
        return;
    FitPanePlacement(&saved, inputLine, font);
    MoveWindow(pane, saved.x, saved.y, saved.cx, saved.cy, TRUE);
}
