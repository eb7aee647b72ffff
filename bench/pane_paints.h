// What the desktop benchmarks wait for and count: the paints of a pane's output log, and
// the program's and Qt's queues run until both are empty.
#pragma once

#include <QObject>
#include <QWidget>

#include "platform/core/types.h"

// Counts the paints of the widget it filters.
class PaintCounter : public QObject {
public:
    int paints = 0;
    // Paints while the log holds its updates draw nothing new: they do not count.
    void ForgetPaintsWhileHeld(const QWidget* viewport);

protected:
    bool eventFilter(QObject*, QEvent* event) override;
};

QWidget* LogViewport(HWND pane);
void PumpUntilIdle();
