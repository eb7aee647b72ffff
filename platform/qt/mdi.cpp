// "MDIClient", the multiple-document client, on QMdiArea: each child window's widget sits
// in a QMdiSubWindow. A close from the sub-window's title bar or system menu becomes
// WM_SYSCOMMAND SC_CLOSE to the child's procedure first, which decides.
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "platform/qt/gdi.h"
#include "platform/qt/mdi_internal.h"
#include "platform/qt/peers.h"
#include "platform/qt/system_classes.h"
#include "platform/qt/user.h"

QIcon QtIconOf(HICON icon);

namespace {

constexpr char MdiClientClass[] = "MDIClient";
constexpr char ClosingProperty[] = "orlimoClosing";

// Asks the child before Qt closes its sub-window; a close the child agreed to goes ahead.
class CloseToChild : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Close || watched->property(ClosingProperty).toBool())
            return false;
        auto* sub = static_cast<QMdiSubWindow*>(watched);
        event->ignore();
        SendMessage(WindowOf(sub->widget()), WM_SYSCOMMAND, SC_CLOSE, 0);
        return true;
    }
};

QMdiArea* AreaOf(HWND client)
{
    return qobject_cast<QMdiArea*>(WidgetOf(client));
}

bool IsDefault(int value) { return value == CW_USEDEFAULT; }

HWND CreateChild(HWND client, const MDICREATESTRUCT* create)
{
    QMdiArea* area = AreaOf(client);
    HWND child = CreateWindow(create->szClass, create->szTitle, create->style | WS_CHILD, create->x, create->y,
                              create->cx, create->cy, client, 0, create->hOwner, const_cast<MDICREATESTRUCT*>(create));
    if (!child || !area || !WidgetOf(child))
        return child;
    QMdiSubWindow* sub = area->addSubWindow(WidgetOf(child));
    sub->installEventFilter(new CloseToChild(sub));
    // The child shows the icon it reports for dragging, also when minimized.
    if (HICON icon = reinterpret_cast<HICON>(SendMessage(child, WM_QUERYDRAGICON, 0, 0)))
        sub->setWindowIcon(QtIconOf(icon));
    if (!IsDefault(create->x) && !IsDefault(create->cx))
        sub->setGeometry(create->x, create->y, std::max(create->cx, 0), std::max(create->cy, 0));
    WidgetOf(child)->show();
    if (create->style & WS_MINIMIZE)
        sub->showMinimized();
    else if (create->style & WS_MAXIMIZE)
        sub->showMaximized();
    else
        sub->show();
    return child;
}

LRESULT ArrangeIcons(QMdiArea* area)
{
    int x = 0;
    for (QMdiSubWindow* sub : area->subWindowList()) {
        if (!sub->isMinimized())
            continue;
        sub->move(x, area->viewport()->height() - sub->height());
        x += sub->width();
    }
    return 0;
}

LRESULT CALLBACK MdiClientProc(HWND client, UINT message, WPARAM wParam, LPARAM lParam)
{
    QMdiArea* area = AreaOf(client);
    QMdiSubWindow* sub = SubWindowOf(reinterpret_cast<HWND>(wParam));
    switch (message) {
    case WM_CREATE: {
        auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
        auto* widget = new QMdiArea(create->hwndParent ? ContainerOf(create->hwndParent) : nullptr);
        AttachWidget(client, widget);
        widget->setGeometry(create->x, create->y, std::max(create->cx, 0), std::max(create->cy, 0));
        if (create->style & WS_VISIBLE)
            widget->show();
        return 0;
    }
    case WM_MDICREATE:      return reinterpret_cast<LRESULT>(CreateChild(client, reinterpret_cast<const MDICREATESTRUCT*>(lParam)));
    case WM_MDIDESTROY:     DestroyWindow(reinterpret_cast<HWND>(wParam)); return 0;
    case WM_MDIACTIVATE:    if (sub) area->setActiveSubWindow(sub); return 0;
    case WM_MDIMAXIMIZE:    if (sub) sub->showMaximized(); return 0;
    case WM_MDIRESTORE:     if (sub) sub->showNormal(); return 0;
    case WM_MDITILE:        area->tileSubWindows(); return 0;
    case WM_MDICASCADE:     area->cascadeSubWindows(); return 0;
    case WM_MDIICONARRANGE: return ArrangeIcons(area);
    case WM_MDIGETACTIVE:
        return area->activeSubWindow() ? reinterpret_cast<LRESULT>(WindowOf(area->activeSubWindow()->widget())) : 0;
    }
    return DefWindowProc(client, message, wParam, lParam);
}

void CloseChild(HWND child, QMdiSubWindow* sub)
{
    sub->setProperty(ClosingProperty, true);
    SendMessage(GetParent(child), WM_MDIDESTROY, reinterpret_cast<WPARAM>(child), 0);
}

} // namespace

QMdiSubWindow* SubWindowOf(HWND window)
{
    QWidget* widget = WidgetOf(window);
    return widget ? qobject_cast<QMdiSubWindow*>(widget->parentWidget()) : nullptr;
}

void RegisterMdiClientClass()
{
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = MdiClientProc;
    windowClass.lpszClassName = MdiClientClass;
    RegisterClass(&windowClass);
}

LRESULT DefMDIChildProc(HWND child, UINT message, WPARAM wParam, LPARAM lParam)
{
    QMdiSubWindow* sub = SubWindowOf(child);
    if (message == WM_SYSCOMMAND && sub) {
        switch (wParam & 0xFFF0) {
        case SC_MINIMIZE: sub->showMinimized(); return 0;
        case SC_MAXIMIZE: sub->showMaximized(); return 0;
        case SC_RESTORE:  sub->showNormal(); return 0;
        case SC_CLOSE:    SendMessage(child, WM_CLOSE, 0, 0); return 0;
        }
    }
    if (message == WM_CLOSE && sub) {
        CloseChild(child, sub);
        return 0;
    }
    return DefWindowProc(child, message, wParam, lParam);
}
