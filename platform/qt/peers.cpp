// Widgets and the windows they present, both ways: the core keeps a window's widget as
// its peer, and the widget carries its window's handle as a property.
#include "platform/qt/peers.h"

#include "platform/core/presentation.h"

namespace {

constexpr char WindowProperty[] = "orlimoWindow";
constexpr char ContainerProperty[] = "orlimoContainer";

} // namespace

QWidget* WidgetOf(HWND window)
{
    return static_cast<QWidget*>(GetWindowPeer(window));
}

QWidget* TopLevelWidgetOf(HWND window)
{
    QWidget* widget = WidgetOf(window);
    return widget ? widget->window() : nullptr;
}

void AttachWidget(HWND window, QWidget* widget)
{
    SetWindowPeer(window, widget);
    widget->setProperty(WindowProperty, QVariant::fromValue(reinterpret_cast<quintptr>(window)));
}

HWND WindowOf(const QObject* object)
{
    for (; object; object = object->parent()) {
        QVariant window = object->property(WindowProperty);
        if (window.isValid()) {
            HWND handle = reinterpret_cast<HWND>(window.value<quintptr>());
            return IsWindow(handle) ? handle : nullptr;
        }
        // A top-level window of Qt's own (a message box, a file dialog) is not ours, even
        // when one of our windows owns it.
        if (object->isWidgetType() && static_cast<const QWidget*>(object)->isWindow())
            return nullptr;
    }
    return nullptr;
}

QWidget* ContainerOf(HWND window)
{
    QWidget* widget = WidgetOf(window);
    if (!widget)
        return nullptr;
    auto* container = widget->property(ContainerProperty).value<QWidget*>();
    return container ? container : widget;
}

void SetContainer(QWidget* widget, QWidget* container)
{
    widget->setProperty(ContainerProperty, QVariant::fromValue(container));
}
