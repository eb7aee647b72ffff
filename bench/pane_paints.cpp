/*
 * Counts the paint events that reach a pane's log and drains both message queues, so that a
 * benchmark can call PumpUntilIdle repeatedly until a count leaves zero.
 */
#include "bench/pane_paints.h"

#include <QApplication>
#include <QEvent>
#include <QPlainTextEdit>

#include "panes/pane_window.h"
#include "platform/qt/peers.h"
#include "platform/user.h"

void PaintCounter::ForgetPaintsWhileHeld(const QWidget* viewport)
{
    if (!viewport->updatesEnabled())
        paints = 0;
}

bool PaintCounter::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::Paint)
        ++paints;
    // False passes the event on, so the viewport still paints itself.
    return false;
}

QWidget* LogViewport(HWND pane)
{
    return static_cast<QPlainTextEdit*>(WidgetOf(OutputLogOf(pane)))->viewport();
}

void PumpUntilIdle()
{
    MSG message;
    QApplication::processEvents();
    while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessage(&message);
        QApplication::processEvents();
    }
}
