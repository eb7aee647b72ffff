// The widgets that present windows. Every window on screen has one; a widget that belongs
// to none of our windows (Qt's own dialogs) is left to Qt.
#pragma once

#include <QWidget>

#include "platform/core/types.h"

QWidget* WidgetOf(HWND window);
// The top-level widget of the window's widget, where its boxes and dialogs belong; null for none.
QWidget* TopLevelWidgetOf(HWND window);
void AttachWidget(HWND window, QWidget* widget);
// The window that the widget, or the nearest of its parents, presents; null for none.
HWND WindowOf(const QObject* object);
// The widget that a window's children are placed in, and that is its client area: the
// window's own widget, unless a container was set (a top-level window's central widget).
QWidget* ContainerOf(HWND window);
void SetContainer(QWidget* widget, QWidget* container);
