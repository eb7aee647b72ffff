// Focus: SetFocus and GetFocus over Qt's focus widget, and WM_SETFOCUS / WM_KILLFOCUS to
// the windows whose own widget gains or loses it.
#include "platform/qt/focus.h"

#include <QApplication>
#include <QFocusEvent>
#include <QWidget>

#include "platform/qt/peers.h"
#include "platform/user.h"

namespace {

// A window that cannot take the focus while its MDI child is minimized gets it once the
// child is restored.
HWND PendingFocus = nullptr;

bool IsWithin(HWND window, HWND ancestor)
{
    for (; window; window = GetParent(window))
        if (window == ancestor)
            return true;
    return false;
}

// Only a window's own widget counts: the focus moving inside a widget is no news.
HWND WindowOfOwnWidget(QObject* object)
{
    HWND window = WindowOf(object);
    return window && WidgetOf(window) == object ? window : nullptr;
}

} // namespace

bool HandleFocusEvent(QObject* watched, QEvent* event)
{
    HWND window = WindowOfOwnWidget(watched);
    if (!window)
        return false;
    if (event->type() == QEvent::FocusIn)
        SendMessage(window, WM_SETFOCUS, 0, 0);
    else
        SendMessage(window, WM_KILLFOCUS, 0, 0);
    return false;
}

HWND SetFocus(HWND window)
{
    HWND previous = GetFocus();
    QWidget* widget = WidgetOf(window);
    if (!widget)
        return previous;
    // Without a window manager (under Xvfb, offscreen) nothing activates the window.
    if (!widget->window()->isActiveWindow())
        widget->window()->activateWindow();
    PendingFocus = widget->isVisibleTo(widget->window()) ? nullptr : window;
    widget->setFocus(Qt::OtherFocusReason);
    return previous;
}

void RestoreFocusWithin(HWND restored, HWND focus)
{
    if (PendingFocus && IsWithin(PendingFocus, restored))
        focus = PendingFocus;
    if (focus && GetFocus() != focus)
        SetFocus(focus);
}

HWND GetFocus()
{
    return WindowOf(QApplication::focusWidget());
}
