// Showing top-level windows and setting window texts. The window procedure sees the text
// first (a pane writes it into its log); a top-level window then shows it as its title.
#include <QCoreApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "platform/qt/frame_extents.h"
#include "platform/qt/peers.h"
#include "platform/qt/user_window.h"
#include "platform/qt/windows1252.h"
#include "platform/user.h"

namespace {

constexpr int LongestWaitForScreen = 2000; // ms

// A window manager reparents a new window into its frame before the window is exposed,
// but may report the frame's size only after that: once both came the frame is known.
// Without a window manager the window is exposed at once.
void WaitUntilOnScreen(QWidget* window)
{
    QTimer limit; // its timeout ends the last wait
    limit.setSingleShot(true);
    limit.start(LongestWaitForScreen);
    while (window->windowHandle() && (!window->windowHandle()->isExposed() || FrameReportPending(window)) &&
           limit.isActive())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

} // namespace

BOOL ShowWindow(HWND window, int command)
{
    QWidget* widget = WidgetOf(window);
    if (!widget)
        return FALSE;
    BOOL wasVisible = widget->isVisible();
    switch (command) {
    case SW_HIDE:          widget->hide(); break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:      widget->showMinimized(); break;
    case SW_SHOWMAXIMIZED: widget->showMaximized(); break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:       widget->showNormal(); break;
    default:               widget->show(); break;
    }
    if (widget->isWindow() && command != SW_HIDE) {
        if (!widget->isMinimized())
            WaitUntilOnScreen(widget);
        TakeOuterSize(widget);
    }
    if (widget->isWindow() && command != SW_HIDE && command != SW_MINIMIZE)
        widget->activateWindow();
    return wasVisible;
}

BOOL SetWindowText(HWND window, const char* text)
{
    SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    QWidget* widget = WidgetOf(window);
    if (widget && widget->isWindow())
        widget->setWindowTitle(TextOfTitle(text));
    return widget != nullptr;
}
