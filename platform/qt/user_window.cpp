// The widget of a window of the program's own classes: its paint, resize and click events
// become WM_PAINT, WM_SIZE and a posted WM_LBUTTONDOWN to the window's procedure.
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QWidget>

#include "platform/core/presentation.h"
#include "platform/core/strings.h"
#include "platform/qt/input.h"
#include "platform/qt/peers.h"
#include "platform/qt/user.h"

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

bool IsDefault(int value) { return value == CW_USEDEFAULT; }

// The system classes make their widgets themselves.
bool IsSystemClass(const WNDCLASS* windowClass)
{
    return lstrcmpi(windowClass->lpszClassName, "Edit") == 0 || lstrcmpi(windowClass->lpszClassName, "MDIClient") == 0;
}

} // namespace

void CreateUserWindowWidget(HWND window, const WNDCLASS* windowClass, const CREATESTRUCT* create)
{
    if (IsSystemClass(windowClass))
        return;
    QWidget* parent = create->hwndParent ? ContainerOf(create->hwndParent) : nullptr;
    auto* widget = new UserWindowWidget(window, parent);
    AttachWidget(window, widget);
    if (create->lpszName)
        widget->setWindowTitle(TextFromWindows1252(create->lpszName));
    if (!IsDefault(create->x) && !IsDefault(create->cx))
        widget->setGeometry(create->x, create->y, std::max(create->cx, 0), std::max(create->cy, 0));
    if (parent && (create->style & WS_VISIBLE))
        widget->show();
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
