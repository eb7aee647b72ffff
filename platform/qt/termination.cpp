// Termination signals as the session's end. The handler only writes a byte to a pipe (all
// a signal handler may safely do); a socket notifier on the pipe posts WM_ENDSESSION through the
// program's queue, waiting while a modal box is open: a window destroyed under a box's
// own loop would take the box's owner from under it.
#include <QApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include "platform/user.h"

namespace {

constexpr int TerminationSignals[] = {SIGTERM, SIGHUP};
constexpr int ModalRetryMilliseconds = 100;

int SignalPipe[2] = {-1, -1};
QPointer<QSocketNotifier> Notifier;
HWND CloseTarget = nullptr;
bool ClosePending = false;

void SetActions(void (*action)(int))
{
    struct sigaction act {};
    act.sa_handler = action;
    sigemptyset(&act.sa_mask);
    act.sa_flags = SA_RESTART;
    for (int number : TerminationSignals)
        sigaction(number, &act, nullptr);
}

void NoteTermination(int)
{
    int saved = errno;
    for (int number : TerminationSignals)
        signal(number, SIG_DFL);
    char byte = 1;
    (void)!write(SignalPipe[1], &byte, 1);
    errno = saved;
}

void PostCloseWhenPossible()
{
    if (!ClosePending || !CloseTarget)
        return;
    if (QApplication::activeModalWidget()) {
        QTimer::singleShot(ModalRetryMilliseconds, PostCloseWhenPossible);
        return;
    }
    ClosePending = false;
    PostMessage(CloseTarget, WM_ENDSESSION, TRUE, 0);
}

void TakeSignals()
{
    char bytes[16];
    while (read(SignalPipe[0], bytes, sizeof bytes) > 0) {
    }
    ClosePending = true;
    PostCloseWhenPossible();
}

bool WatchSignalPipe()
{
    if (Notifier)
        return true;
    if (SignalPipe[0] < 0 && pipe2(SignalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    Notifier = new QSocketNotifier(SignalPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(Notifier, &QSocketNotifier::activated, TakeSignals);
    return true;
}

} // namespace

void CloseOnTermination(HWND window)
{
    CloseTarget = window;
    ClosePending = false;
    SetActions(window && WatchSignalPipe() ? NoteTermination : SIG_DFL);
}
