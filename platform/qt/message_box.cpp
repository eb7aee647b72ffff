// Message boxes on the desktop: a QMessageBox shown inside the program's own modal loop,
// so posted messages keep being dispatched while it is open. When it ends, a wake-up
// message lets the loop's GetMessage return, and the owner gets back its activation and
// the focus it had (without a window manager nothing else would give them back).
#include "platform/qt/message_box.h"

#include <QApplication>
#include <QMessageBox>

#include "platform/core/message_box.h"
#include "platform/qt/peers.h"
#include "platform/qt/windows1252.h"
#include "platform/user.h"

namespace {

QMessageBox::Icon IconOf(UINT type)
{
    switch (type & 0xF0) {
    case MB_ICONHAND:        return QMessageBox::Critical;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    }
    return QMessageBox::NoIcon;
}

void RunModalLoop(const bool& finished)
{
    MSG message;
    while (!finished) {
        if (!GetMessage(&message, nullptr, 0, 0)) {
            PostQuitMessage(static_cast<int>(message.wParam)); // the outer loop ends too
            return;
        }
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
}

int ShowMessageBox(HWND owner, const char* text, const char* caption, UINT type)
{
    HWND focus = GetFocus();
    QWidget* ownerWidget = WidgetOf(owner);
    QMessageBox box(IconOf(type), TextFromWindows1252(caption ? caption : "Error"), TextFromWindows1252(text),
                    QMessageBox::Ok, ownerWidget ? ownerWidget->window() : nullptr);
    box.setWindowModality(Qt::ApplicationModal);
    bool finished = false;
    QObject::connect(&box, &QMessageBox::finished, [&finished, owner] {
        finished = true;
        PostMessage(owner, WM_NULL, 0, 0);
    });
    box.open();
    RunModalLoop(finished);
    if (ownerWidget)
        ownerWidget->window()->activateWindow();
    if (focus)
        SetFocus(focus);
    return IDOK;
}

} // namespace

void RouteMessageBoxes()
{
    MessageBoxHook = ShowMessageBox;
}
