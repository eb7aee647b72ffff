// The modal loop shared by the boxes: GetMessage, the dialog's keys, TranslateMessage,
// DispatchMessage until the box is done; then the owner is active again.
#include "platform/qt/modal_loop.h"

#include <QWidget>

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
    if (QWidget* ownerWidget = WidgetOf(owner))
        ownerWidget->window()->activateWindow();
    if (focus && IsWindow(focus))
        SetFocus(focus);
}
