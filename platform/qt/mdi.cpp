// "MDIClient", the multiple-document client, on QMdiArea: each child window's widget sits
// in a QMdiSubWindow. A close from the sub-window's title bar or system menu becomes
// WM_SYSCOMMAND SC_CLOSE to the child's procedure first, which decides.
#include <QCoreApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <functional>

#include "platform/gdi.h"
#include "platform/qt/created_place.h"
#include "platform/qt/focus.h"
#include "platform/qt/gdi_internal.h"
#include "platform/qt/mdi_internal.h"
#include "platform/qt/menus.h"
#include "platform/qt/peers.h"
#include "platform/qt/system_classes.h"
#include "platform/user.h"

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

constexpr char FirstChildProperty[] = "orlimoFirstChild";

UINT FirstChildId(QMdiArea* area)
{
    return area->property(FirstChildProperty).toUInt();
}

HWND ChildOf(QMdiSubWindow* sub)
{
    return sub ? WindowOf(sub->widget()) : nullptr;
}

// The Window menu ends with the list of children, numbered from the first child id, the
// active one checked; it is made anew each time the menu opens.
void ListChildrenInMenu(QMdiArea* area, QMenu* menu)
{
    UINT first = FirstChildId(area);
    for (QAction* action : menu->actions())
        if (action->property(FirstChildProperty).isValid())
            delete action;
    QList<QMdiSubWindow*> children = area->subWindowList();
    if (children.isEmpty())
        return;
    menu->addSeparator()->setProperty(FirstChildProperty, true);
    for (int i = 0; i < children.size(); ++i) {
        QAction* action = menu->addAction(QString("&%1 %2").arg(i + 1).arg(children[i]->windowTitle()));
        action->setProperty(FirstChildProperty, true);
        action->setData(first + static_cast<UINT>(i));
        // Only the active child shows a check; the others show no box at all.
        bool active = children[i] == area->activeSubWindow();
        action->setCheckable(active);
        action->setChecked(active);
    }
}

void CreateArea(HWND client, const CREATESTRUCT* create)
{
    auto* area = new QMdiArea(create->hwndParent ? ContainerOf(create->hwndParent) : nullptr);
    AttachWidget(client, area);
    area->setGeometry(PlaceAskedFor(*create));
    auto* clientCreate = static_cast<const CLIENTCREATESTRUCT*>(create->lpCreateParams);
    // The client scrolls to a child moved or sized past its edge.
    area->setHorizontalScrollBarPolicy(create->style & WS_HSCROLL ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(create->style & WS_VSCROLL ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    if (clientCreate) {
        area->setProperty(FirstChildProperty, clientCreate->idFirstChild);
        if (QMenu* menu = QtMenuOf(static_cast<HMENU>(clientCreate->hWindowMenu)))
            QObject::connect(menu, &QMenu::aboutToShow, area, [area, menu] { ListChildrenInMenu(area, menu); });
    }
    // However the user makes a child active (a click, the Window menu, Ctrl+F6, a restore),
    // it is given the focus, and its WM_SETFOCUS passes it on; Qt would bring back the
    // child's last focus widget instead.
    QObject::connect(area, &QMdiArea::subWindowActivated, area, [](QMdiSubWindow* sub) {
        if (HWND child = ChildOf(sub))
            FocusActivatedChild(child);
    });
    if (create->style & WS_VISIBLE)
        area->show();
}

constexpr char DefaultPlaceProperty[] = "orlimoDefaultPlace";

// The system's place for children that ask for none: side by side across the client, each
// its full height, the newest on the left with three fifths of the width and the others
// sharing the rest in the order they came; none overlaps another or the client's edge.
void PlaceDefaultChildren(QMdiArea* area)
{
    QList<QMdiSubWindow*> placed;
    for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::CreationOrder))
        if (sub->property(DefaultPlaceProperty).toBool())
            placed.prepend(sub);
    QSize client = area->viewport()->size();
    int newest = placed.size() > 1 ? client.width() * 3 / 5 : client.width();
    int others = static_cast<int>(placed.size()) - 1;
    int x = 0;
    for (int i = 0; i < placed.size(); ++i) {
        int width = i == 0 ? newest : (client.width() - newest) / others;
        if (i == others)
            width = client.width() - x; // the last one takes what rounding left
        placed[i]->setGeometry(x, 0, width, client.height());
        x += width;
    }
}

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
    if (IsDefault(create->x) && IsDefault(create->cx)) {
        sub->setProperty(DefaultPlaceProperty, true);
        PlaceDefaultChildren(area);
    } else {
        // A child that asks for no size gets two thirds of the client, placed by the
        // client unless a place is given.
        QSize size = IsDefault(create->cx) ? area->viewport()->size() * 2 / 3 : PlaceAskedFor(*create).size();
        sub->resize(size);
        if (!IsDefault(create->x))
            sub->move(create->x, create->y);
    }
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
    case WM_CREATE:         CreateArea(client, reinterpret_cast<const CREATESTRUCT*>(lParam)); return 0;
    case WM_MDICREATE:      return reinterpret_cast<LRESULT>(CreateChild(client, reinterpret_cast<const MDICREATESTRUCT*>(lParam)));
    case WM_MDIDESTROY:     DestroyWindow(reinterpret_cast<HWND>(wParam)); return 0;
    case WM_MDIACTIVATE:    if (sub) area->setActiveSubWindow(sub); return 0;
    case WM_MDIMAXIMIZE:    if (sub) sub->showMaximized(); return 0;
    case WM_MDIRESTORE:     if (sub) sub->showNormal(); return 0;
    case WM_MDITILE:        area->tileSubWindows(); return 0;
    case WM_MDICASCADE:     area->cascadeSubWindows(); return 0;
    case WM_MDIICONARRANGE: return ArrangeIcons(area);
    case WM_MDINEXT:        area->activateNextSubWindow(); return 0;
    case WM_MDIGETACTIVE:   return reinterpret_cast<LRESULT>(ChildOf(area->activeSubWindow()));
    }
    return DefWindowProc(client, message, wParam, lParam);
}

void ChangeState(HWND child, QMdiSubWindow* sub, void (QWidget::*show)())
{
    ChangeKeepingFocus(child, [sub, show] {
        (sub->*show)();
        QCoreApplication::sendPostedEvents();
    });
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
    RegisterSystemClass(MdiClientClass, MdiClientProc);
}

LRESULT DefMDIChildProc(HWND child, UINT message, WPARAM wParam, LPARAM lParam)
{
    QMdiSubWindow* sub = SubWindowOf(child);
    if (message == WM_SYSCOMMAND && sub) {
        switch (wParam & SystemCommandMask) {
        case SC_MINIMIZE: sub->showMinimized(); return 0;
        case SC_MAXIMIZE: ChangeState(child, sub, &QMdiSubWindow::showMaximized); return 0;
        case SC_RESTORE:  ChangeState(child, sub, &QMdiSubWindow::showNormal); return 0;
        case SC_CLOSE:    SendMessage(child, WM_CLOSE, 0, 0); return 0;
        }
    }
    if (message == WM_CLOSE && sub) {
        CloseChild(child, sub);
        return 0;
    }
    return DefWindowProc(child, message, wParam, lParam);
}

LRESULT DefFrameProc(HWND frame, HWND client, UINT message, WPARAM wParam, LPARAM lParam)
{
    QMdiArea* area = AreaOf(client);
    switch (message) {
    case WM_COMMAND:
        if (area && wParam >= FirstChildId(area) && wParam - FirstChildId(area) < static_cast<WPARAM>(area->subWindowList().size())) {
            QMdiSubWindow* sub = area->subWindowList().at(static_cast<int>(wParam - FirstChildId(area)));
            if (sub->isMinimized())
                sub->showNormal();
            area->setActiveSubWindow(sub);
            return 0;
        }
        break;
    case WM_SIZE: // the client fills the frame
        MoveWindow(client, 0, 0, static_cast<int32_t>(LOWORD(lParam)), static_cast<int32_t>(HIWORD(lParam)), TRUE);
        return 0;
    case WM_CLOSE:
        DestroyWindow(frame);
        return 0;
    }
    return DefWindowProc(frame, message, wParam, lParam);
}
