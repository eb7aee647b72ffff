// Message boxes on the desktop: a QMessageBox run in the program's own modal loop.
#include "platform/qt/message_box.h"

#include <QAbstractButton>
#include <QMessageBox>

#include "platform/core/message_box.h"
#include "platform/qt/modal_loop.h"
#include "platform/qt/peers.h"
#include "platform/qt/windows1252.h"

namespace {

QMessageBox::Icon IconOf(UINT type)
{
    switch (type & 0xF0) {
    case MB_ICONHAND:        return QMessageBox::Critical;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    }
    return QMessageBox::NoIcon;
}

int ShowMessageBox(HWND owner, const char* text, const char* caption, UINT type)
{
    QMessageBox box(IconOf(type), TextOfTitle(caption ? caption : "Error"), TextOfTitle(text),
                    QMessageBox::Ok, TopLevelWidgetOf(owner));
    for (QAbstractButton* button : box.buttons())
        button->setIcon(QIcon()); // a button is its word alone, whatever the desktop's theme
    RunModalDialog(&box, owner);
    return IDOK;
}

} // namespace

void RouteMessageBoxes()
{
    MessageBoxHook = ShowMessageBox;
}
