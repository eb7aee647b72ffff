// The widget of a window of the program's own classes: its paint, resize and click events
// become WM_PAINT, WM_SIZE and a posted WM_LBUTTONDOWN to the window's procedure. A
// top-level window is a main window around such a widget, with the class's menu bar and
// icon, and a close from its title bar or system menu becomes WM_CLOSE to its procedure.
#include "platform/qt/user_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QWidget>

#include "platform/core/presentation.h"
#include "platform/gdi.h"
#include "platform/qt/created_place.h"
#include "platform/qt/cursors.h"
#include "platform/qt/gdi_internal.h"
#include "platform/qt/menus.h"
#include "platform/qt/peers.h"
#include "platform/qt/system_classes.h"
#include "platform/qt/windows1252.h"
#include "platform/user.h"

namespace {

constexpr WPARAM LeftButtonFlag = 0x0001;

class UserWindowWidget : public QWidget {
public:
    UserWindowWidget(HWND window, QWidget* parent) : QWidget(parent), window_(window)
    {
        setAutoFillBackground(true);
        QPalette colours = palette();
        colours.setColor(QPalette::Window, colours.color(QPalette::Base));
        setPalette(colours);
    }

protected:
    void paintEvent(QPaintEvent*) override { SendMessage(window_, WM_PAINT, 0, 0); }

    void resizeEvent(QResizeEvent*) override
    {
        SendMessage(window_, WM_SIZE, 0, MAKELONG(static_cast<uint32_t>(width()), static_cast<uint32_t>(height())));
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        QPoint at = event->position().toPoint();
        PostMessage(window_, WM_LBUTTONDOWN, LeftButtonFlag,
                    MAKELONG(static_cast<uint32_t>(at.x()), static_cast<uint32_t>(at.y())));
    }

private:
    HWND window_;
};

// The widget's size for an outer size, with the frame that the window has now.
QSize InnerSizeFor(const QWidget* window, QSize outer)
{
    return (outer - (window->frameGeometry().size() - window->size())).expandedTo(QSize(0, 0));
}

class TopLevelWidget : public QMainWindow {
public:
    TopLevelWidget(HWND window, QSize outerSize) : window_(window), outerSize_(outerSize) { resize(outerSize); }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        event->ignore();
        SendMessage(window_, WM_CLOSE, 0, 0);
    }

public:
    // A window's size includes its frame, which a window manager reports only once it has
    // put the window on screen: until then the asked size waits. A manager that gave the
    // window a size of its own (a tiling one) keeps it: it would refuse another, and Qt
    // would take the refused size for the window's.
    void TakeOuterSize()
    {
        if (!outerSize_.isValid())
            return;
        if (size() == outerSize_)
            resize(InnerSizeFor(this, outerSize_));
        outerSize_ = QSize();
        layout()->activate(); // the client area takes its size now, not at the next event
    }

    void ResizeOuter(QSize size)
    {
        if (outerSize_.isValid())
            outerSize_ = size;
        resize(outerSize_.isValid() ? size : InnerSizeFor(this, size));
    }

private:
    HWND window_;
    QSize outerSize_;
};

} // namespace

void TakeOuterSize(QWidget* window)
{
    if (auto* top = dynamic_cast<TopLevelWidget*>(window))
        top->TakeOuterSize();
}

void ResizeOuter(QWidget* window, QSize size)
{
    if (auto* top = dynamic_cast<TopLevelWidget*>(window))
        top->ResizeOuter(size);
    else
        window->resize(InnerSizeFor(window, size));
}

QWidget* CreateTopLevelWidget(HWND window, const WNDCLASS* windowClass, const CREATESTRUCT* create)
{
    // The system's size for a window that asks for none: three quarters of the screen.
    QSize size = IsDefault(create->cx) ? QGuiApplication::primaryScreen()->availableSize() * 3 / 4
                                       : PlaceAskedFor(*create).size();
    auto* top = new TopLevelWidget(window, size);
    auto* client = new UserWindowWidget(window, top);
    top->setCentralWidget(client);
    SetContainer(top, client);
    if (windowClass->lpszMenuName) {
        if (HMENU menu = LoadMenu(create->hInstance, windowClass->lpszMenuName))
            AttachMenuBar(window, top, menu);
    }
    if (windowClass->hIcon)
        top->setWindowIcon(QtIconOf(static_cast<HICON>(windowClass->hIcon)));
    client->setCursor(QtCursorShapeOf(static_cast<HCURSOR>(windowClass->hCursor)));
    if (!IsDefault(create->x))
        top->move(create->x, create->y);
    return top;
}

QWidget* CreateChildWidget(HWND window, const WNDCLASS* windowClass, const CREATESTRUCT* create)
{
    auto* widget = new UserWindowWidget(window, ContainerOf(create->hwndParent));
    if (windowClass->hCursor)
        widget->setCursor(QtCursorShapeOf(static_cast<HCURSOR>(windowClass->hCursor)));
    if (!IsDefault(create->x) && !IsDefault(create->cx))
        widget->setGeometry(PlaceAskedFor(*create));
    if (create->style & WS_VISIBLE)
        widget->show();
    return widget;
}

void CreateUserWindowWidget(HWND window, const WNDCLASS* windowClass, const CREATESTRUCT* create)
{
    if (IsSystemClass(windowClass))
        return;
    QWidget* widget = create->hwndParent ? CreateChildWidget(window, windowClass, create)
                                         : CreateTopLevelWidget(window, windowClass, create);
    AttachWidget(window, widget);
    if (create->lpszName)
        widget->setWindowTitle(TextOfTitle(create->lpszName));
}

void DestroyWindowWidget(HWND window)
{
    QWidget* widget = WidgetOf(window);
    if (!widget)
        return;
    SetWindowPeer(window, nullptr);
    // An MDI child goes with the sub-window around it.
    QWidget* outer = qobject_cast<QMdiSubWindow*>(widget->parentWidget()) ? widget->parentWidget() : widget;
    outer->hide();
    outer->deleteLater();
}
