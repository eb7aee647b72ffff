// The modal loop of Qt's own dialogs. When a dialog ends, a wake-up message lets the loop's
// GetMessage return, and the owner gets back its activation and the focus it had (without a
// window manager nothing else would give them back).
#include "platform/qt/modal_loop.h"

#include "platform/qt/peers.h"
#include "platform/user.h"

namespace {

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

} // namespace

int RunModalDialog(QDialog* dialog, HWND owner)
{
    HWND focus = GetFocus();
    QWidget* ownerWidget = WidgetOf(owner);
    dialog->setWindowModality(Qt::ApplicationModal);
    bool finished = false;
    QObject::connect(dialog, &QDialog::finished, [&finished, owner] {
        finished = true;
        PostMessage(owner, WM_NULL, 0, 0);
    });
    dialog->open();
    RunModalLoop(finished);
    if (ownerWidget)
        ownerWidget->window()->activateWindow();
    if (focus)
        SetFocus(focus);
    return dialog->result();
}
