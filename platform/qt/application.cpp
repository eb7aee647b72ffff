// The application object and the core's hooks into it. With no exec() running, the
// program's own GetMessage loop drives Qt: it waits on Qt's event dispatcher, and a
// posted message wakes that wait.
#include "platform/qt/application.h"

#include <QAbstractEventDispatcher>
#include <QApplication>

#include "platform/core/presentation.h"
#include "platform/qt/input.h"
#include "platform/qt/message_box.h"
#include "platform/qt/peers.h"
#include "platform/qt/system_classes.h"
#include "platform/qt/user_window.h"
#include "platform/user.h"

namespace {

void WaitForInput()
{
    // No exec() runs, so deferred deletes would otherwise pile up.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
}

void WakeEventLoop()
{
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->wakeUp();
}

} // namespace

bool InitPresentation(int& argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return false;
    // The menu bar stays in the frame window, never in a desktop's global menu; this also
    // spares the start a synchronous question to the session bus about such a menu.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    new QApplication(argc, argv);
    Presentation.windowCreated = CreateUserWindowWidget;
    Presentation.windowDestroyed = DestroyWindowWidget;
    Presentation.waitForInput = WaitForInput;
    Presentation.wake = WakeEventLoop;
    Presentation.inputTarget = GetFocus;
    InstallInputFilter();
    RouteMessageBoxes();
    RegisterEditClass();
    RegisterMdiClientClass();
    RegisterButtonClass();
    RegisterStaticClass();
    RegisterDialogClass();
    return true;
}

void EndPresentation()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // What no window owns goes too: the loaded menus, a help viewer still open.
    while (!QApplication::topLevelWidgets().isEmpty())
        delete QApplication::topLevelWidgets().constFirst();
    delete qApp;
}
