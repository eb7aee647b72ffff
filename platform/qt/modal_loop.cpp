// The modal loop of the boxes. When a box ends, a wake-up message lets the loop's
// GetMessage return, and the owner gets back its activation and the focus it had.
#include "platform/qt/modal_loop.h"

#include "platform/dialogs.h"
#include "platform/qt/peers.h"

void RunModalLoop(const bool& finished, HWND dialog)
{
    MSG message;
    while (!finished) {
        if (!GetMessage(&message, nullptr, 0, 0)) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        if (dialog && IsDialogMessage(dialog, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
}

void ReturnToOwner(HWND owner, HWND focus)
{
    if (QWidget* ownerWindow = TopLevelWidgetOf(owner))
        ownerWindow->activateWindow();
    if (focus && IsWindow(focus))
        SetFocus(focus);
}

int RunModalDialog(QDialog* dialog, HWND owner)
{
    HWND focus = GetFocus();
    dialog->setWindowModality(Qt::ApplicationModal);
    bool finished = false;
    QObject::connect(dialog, &QDialog::finished, [&finished, owner] {
        finished = true;
        PostMessage(owner, WM_NULL, 0, 0);
    });
    dialog->open();
    RunModalLoop(finished, nullptr);
    ReturnToOwner(owner, focus);
    return dialog->result();
}
