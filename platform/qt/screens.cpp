// System metrics, from the style that draws the windows' title bars, borders and menu
// bars; the screens and their work areas; whether window positions are known at all. A
// screen's handle is its QScreen, checked against the screens there are now.
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <algorithm>
#include <cstdint>

#include "platform/user.h"

namespace {

RECT RectOf(const QRect& rect)
{
    return RECT{rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

// In 64 bits: a rectangle from a settings file may reach past any screen.
int64_t OverlapArea(const RECT& a, const QRect& screen)
{
    int64_t width = std::min<int64_t>(a.right, int64_t{screen.left()} + screen.width()) -
                    std::max<int64_t>(a.left, screen.left());
    int64_t height = std::min<int64_t>(a.bottom, int64_t{screen.top()} + screen.height()) -
                     std::max<int64_t>(a.top, screen.top());
    return width > 0 && height > 0 ? width * height : 0;
}

QScreen* ScreenOf(HMONITOR monitor)
{
    auto* screen = reinterpret_cast<QScreen*>(monitor);
    return QGuiApplication::screens().contains(screen) ? screen : nullptr;
}

struct StyleMetrics {
    int titleBar;
    int menuBar;
    int smallestWidth;
    int border;
};

// Measured once, on a sub-window and a menu bar that are never shown: the style stays.
// A sub-window has a title bar only inside an MDI area.
StyleMetrics MeasureStyle()
{
    QMdiArea area;
    QMdiSubWindow* sub = area.addSubWindow(new QWidget);
    QStyleOptionTitleBar option;
    option.initFrom(sub);
    QMenuBar bar;
    bar.addAction(QStringLiteral("File"));
    return StyleMetrics{sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, sub), bar.sizeHint().height(),
                        sub->minimumSizeHint().width(), sub->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth)};
}

const StyleMetrics& Style()
{
    static const StyleMetrics metrics = MeasureStyle();
    return metrics;
}

} // namespace

int GetSystemMetrics(int index)
{
    switch (index) {
    case SM_CYCAPTION: return Style().titleBar;
    case SM_CYMENU:    return Style().menuBar;
    case SM_CXMIN:     return Style().smallestWidth;
    case SM_CXFRAME:
    case SM_CYFRAME:   return Style().border;
    }
    return 0;
}

BOOL SystemParametersInfo(UINT action, UINT, void* value, UINT)
{
    QScreen* primary = QGuiApplication::primaryScreen();
    if (action != SPI_GETWORKAREA || !value || !primary)
        return FALSE;
    *static_cast<RECT*>(value) = RectOf(primary->availableGeometry());
    return TRUE;
}

HMONITOR MonitorFromRect(const RECT* rect, DWORD flags)
{
    QScreen* best = nullptr;
    int64_t bestArea = 0;
    for (QScreen* screen : QGuiApplication::screens()) {
        int64_t area = rect ? OverlapArea(*rect, screen->geometry()) : 0;
        if (area > bestArea) {
            best = screen;
            bestArea = area;
        }
    }
    if (!best && (flags & MONITOR_DEFAULTTOPRIMARY))
        best = QGuiApplication::primaryScreen();
    return reinterpret_cast<HMONITOR>(best);
}

BOOL GetMonitorInfo(HMONITOR monitor, MONITORINFO* info)
{
    QScreen* screen = ScreenOf(monitor);
    if (!screen || !info)
        return FALSE;
    info->rcWork = RectOf(screen->availableGeometry());
    return TRUE;
}

BOOL WindowPositionsKnown()
{
    return !QGuiApplication::platformName().startsWith(QStringLiteral("wayland"));
}
