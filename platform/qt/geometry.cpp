// Window geometry: rectangles, moving, repainting and the minimized and maximized states.
// An MDI child's outer rectangle is its sub-window's, in the client's coordinates when
// moved and in screen coordinates when asked.
#include <QWidget>
#include <algorithm>

#include "platform/qt/edit_control.h"
#include "platform/qt/mdi_internal.h"
#include "platform/qt/peers.h"
#include "platform/qt/user_window.h"
#include "platform/user.h"

namespace {

QWidget* OuterWidgetOf(HWND window)
{
    QMdiSubWindow* sub = SubWindowOf(window);
    return sub ? sub : WidgetOf(window);
}

RECT RectOf(const QRect& rect)
{
    return RECT{rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

} // namespace

BOOL GetWindowRect(HWND window, RECT* rect)
{
    QWidget* outer = OuterWidgetOf(window);
    if (!outer)
        return FALSE;
    QRect frame = outer->isWindow() ? outer->frameGeometry() : outer->geometry();
    QPoint origin = outer->isWindow() || !outer->parentWidget() ? frame.topLeft()
                                                                : outer->parentWidget()->mapToGlobal(frame.topLeft());
    *rect = RectOf(QRect(origin, frame.size()));
    return TRUE;
}

BOOL GetClientRect(HWND window, RECT* rect)
{
    QWidget* widget = ContainerOf(window);
    if (!widget)
        return FALSE;
    *rect = RECT{0, 0, widget->width(), widget->height()};
    return TRUE;
}

BOOL ScreenToClient(HWND window, POINT* point)
{
    QWidget* widget = ContainerOf(window);
    if (!widget)
        return FALSE;
    QPoint local = widget->mapFromGlobal(QPoint(point->x, point->y));
    *point = POINT{local.x(), local.y()};
    return TRUE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint)
{
    QWidget* outer = OuterWidgetOf(window);
    if (!outer)
        return FALSE;
    // The window system treats a negative size as none.
    QRect geometry(x, y, std::max(width, 0), std::max(height, 0));
    if (outer->isWindow()) {
        outer->move(geometry.topLeft());
        ResizeOuter(outer, geometry.size());
    } else {
        outer->setGeometry(geometry);
    }
    if (repaint)
        outer->update();
    return TRUE;
}

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL)
{
    QWidget* widget = ContainerOf(window);
    if (!widget)
        return FALSE;
    if (rect)
        widget->update(QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top));
    else
        widget->update();
    return TRUE;
}

// Painted at once, children and a top-level window's menu bar included, with what the edit
// controls hold now. Only painting runs: no input is taken, no posted event or timer delivered.
BOOL UpdateWindow(HWND window)
{
    QWidget* widget = OuterWidgetOf(window);
    if (!widget)
        return FALSE;
    ShowHeldViewsWithin(widget);
    widget->repaint();
    return TRUE;
}

BOOL IsIconic(HWND window)
{
    QWidget* outer = OuterWidgetOf(window);
    return outer && outer->isMinimized();
}

BOOL IsZoomed(HWND window)
{
    QWidget* outer = OuterWidgetOf(window);
    return outer && outer->isMaximized();
}
