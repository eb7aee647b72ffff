// Driving a modal box from inside its own loop: the steps run one at a time from a timer,
// each once the program's queue is empty (the keys and clicks of the step before have
// been dispatched). A box still open after its last step is a failure, ended by a quit
// message so that the test goes on.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/user.h"

using ModalStep = std::function<void()>;

inline bool BoxHasTheFocus()
{
    QWidget* box = QApplication::activeModalWidget();
    QWidget* focus = QApplication::focusWidget();
    return box && box->isActiveWindow() && focus && focus->window() == box;
}

// Runs `open`, which returns when its modal box ends, while the steps run inside the box.
inline void RunModal(const std::function<void()>& open, const std::vector<ModalStep>& steps)
{
    size_t next = 0;
    int idleTicks = 0;
    bool hung = false;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        MSG waiting;
        if (PeekMessage(&waiting, nullptr, 0, 0, PM_NOREMOVE)) {
            idleTicks = 0;
            return;
        }
        // A box opens and takes the focus in the events after it is shown (under a window
        // manager, once that has activated it); after the last step it has a second to end.
        if (++idleTicks < (next < steps.size() ? 3 : 200) || (next == 0 && !BoxHasTheFocus() && idleTicks < 400))
            return;
        idleTicks = 0;
        if (next < steps.size()) {
            steps[next++]();
        } else if (!hung) {
            hung = true;
            PostQuitMessage(0);
        }
    });
    ticker.start(5);
    open();
    ticker.stop();
    EXPECT_FALSE(hung) << "the box was still open after its last step";
    EXPECT_EQ(next, steps.size()) << "the box ended before its last step";
    MSG quit;
    if (hung)
        while (PeekMessage(&quit, nullptr, 0, 0, PM_REMOVE) && quit.message != WM_QUIT) {
        }
}
