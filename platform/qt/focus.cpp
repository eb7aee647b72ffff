// Focus: SetFocus and GetFocus over Qt's focus widget, and WM_SETFOCUS / WM_KILLFOCUS to
// the windows whose own widget gains or loses it. An MDI child that the user activates gets
// the focus itself; one that the program activates on its way keeps the program's choice.
#include "platform/qt/focus.h"

#include <QApplication>
#include <QFocusEvent>
#include <QWidget>
#include <functional>

#include "platform/qt/peers.h"
#include "platform/user.h"

namespace {

// A window that cannot take the focus while its MDI child is minimized gets it once the
// child is restored.
HWND PendingFocus = nullptr;
// A focus that the program gives is its own choice, also where it activates an MDI child.
bool GivingFocus = false;

// Only a window's own widget counts: the focus moving inside a widget is no news.
HWND WindowOfOwnWidget(QObject* object)
{
    HWND window = WindowOf(object);
    return window && WidgetOf(window) == object ? window : nullptr;
}

// Runs the program's own focus change: a child it activates on the way is its choice.
void GiveFocus(const std::function<void()>& change)
{
    bool wasGiving = GivingFocus;
    GivingFocus = true;
    change();
    GivingFocus = wasGiving;
}

void RestoreFocusWithin(HWND restored, HWND focus)
{
    if (PendingFocus && IsWithin(PendingFocus, restored))
        focus = PendingFocus;
    if (focus && GetFocus() != focus)
        SetFocus(focus);
}

} // namespace

bool IsWithin(HWND window, HWND ancestor)
{
    for (; window; window = GetParent(window))
        if (window == ancestor)
            return true;
    return false;
}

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
    GiveFocus([widget] { widget->setFocus(Qt::OtherFocusReason); });
    return previous;
}

// Qt moves the focus into a sub-window it restores or maximizes; when the program asks for
// that, its focus stays where it was, or goes where it was asked to go while the child
// was minimized.
void ChangeKeepingFocus(HWND child, const std::function<void()>& change)
{
    HWND focus = GetFocus();
    GiveFocus(change);
    RestoreFocusWithin(child, focus);
}

// A child that the user makes active gets the focus, and its WM_SETFOCUS passes it on.
void FocusActivatedChild(HWND child)
{
    if (!GivingFocus)
        SetFocus(child);
}

HWND GetFocus()
{
    return WindowOf(QApplication::focusWidget());
}
