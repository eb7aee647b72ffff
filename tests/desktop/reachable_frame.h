// What a user needs of the started program, as the window system shows it: the frame's
// whole title bar on a screen's work area and the frame no larger than that area; inside
// it every menu of the menu bar, both panes' title bars and the whole input line; each pane
// wholly inside the client. And the settings that the exit save writes for what was shown.
#pragma once

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <algorithm>
#include <map>
#include <sstream>
#include <string>

#include "tests/desktop/desktop_fixture.h"

namespace reachable {

inline QRect FrameRect() { return WidgetOf(FrameWindow)->frameGeometry(); }

inline QMdiSubWindow* SubWindowOf(HWND pane) { return qobject_cast<QMdiSubWindow*>(WidgetOf(pane)->parentWidget()); }

inline QWidget* Viewport() { return qobject_cast<QMdiArea*>(WidgetOf(MdiClient))->viewport(); }

// A pane's place in the client, as the exit save reads it.
inline QRect PaneRect(HWND pane) { return SubWindowOf(pane)->geometry(); }

// The title bar: the window manager's top decoration, and at least what the platform
// calls a title bar where the window system draws none (offscreen).
inline QRect TitleBarOf(QWidget* frame)
{
    QRect outer = frame->frameGeometry();
    int height = std::max(frame->geometry().top() - outer.top(),
                          GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION));
    return QRect(outer.topLeft(), QSize(outer.width(), height));
}

inline void ExpectFrameReachable(const QRect& work)
{
    QWidget* frame = WidgetOf(FrameWindow);
    EXPECT_LE(frame->frameGeometry().width(), work.width()) << "the frame " << frame->frameGeometry();
    EXPECT_LE(frame->frameGeometry().height(), work.height()) << "the frame " << frame->frameGeometry();
    EXPECT_TRUE(work.contains(TitleBarOf(frame))) << "the title bar " << TitleBarOf(frame) << " on " << work;
}

// In the viewport's coordinates.
inline QRect InViewport(QWidget* widget)
{
    return QRect(widget->mapTo(Viewport(), QPoint(0, 0)), widget->size());
}

inline void ExpectFrameUsable()
{
    QMenuBar* bar = qobject_cast<QMainWindow*>(WidgetOf(FrameWindow))->menuBar();
    for (QAction* menu : bar->actions()) {
        QRect item = bar->actionGeometry(menu);
        EXPECT_TRUE(!item.isEmpty() && bar->rect().contains(item)) << menu->text().toStdString() << " " << item;
    }
    QRect client = Viewport()->rect();
    for (HWND pane : {CommandPane, VariablesPane}) {
        QMdiSubWindow* sub = SubWindowOf(pane);
        QRect titleBar(sub->pos(), QSize(sub->width(), sub->widget()->y()));
        EXPECT_TRUE(!titleBar.isEmpty() && client.contains(titleBar))
            << Desktop::NameOf(pane) << "'s title bar " << titleBar << " in " << client;
    }
    QWidget* input = WidgetOf(Desktop::Input());
    QRect line = InViewport(input);
    EXPECT_GE(line.height(), input->fontMetrics().height()) << "the input line " << line;
    EXPECT_TRUE(client.contains(line) && InViewport(SubWindowOf(CommandPane)).contains(line))
        << "the input line " << line << " in " << client;
}

inline std::string Pair(int first, int second) { return std::to_string(first) + " " + std::to_string(second); }

// The "Window" section's keys of a settings text.
inline std::map<std::string, std::string> WindowKeys(const std::string& text)
{
    std::map<std::string, std::string> keys;
    std::istringstream lines(text.substr(std::min(text.find("[Window]"), text.size())));
    for (std::string line; std::getline(lines, line);)
        if (size_t equals = line.find('='); equals != std::string::npos)
            keys[line.substr(0, equals)] = line.substr(equals + 1);
    return keys;
}

} // namespace reachable
