// Message boxes on the desktop: a QMessageBox run in the program's own modal loop.
#include "platform/qt/message_box.h"

#include <QAbstractButton>
#include <QMessageBox>

#include "platform/core/message_box.h"
#include "platform/qt/modal_loop.h"
#include "platform/qt/peers.h"
#include "platform/qt/windows1252.h"

namespace {

// Splits a message box type into a button field and an icon field, builds a QMessageBox from them
// and translates the clicked button back into an ID. For MB_YESNO | MB_ICONQUESTION, 0x24, the
// masks leave 4 for the buttons and 0x20 for the icon. RouteMessageBoxes must run before the hook
// leads here.
constexpr UINT ButtonsMask = 0x0F;
constexpr UINT IconMask = 0xF0;

QMessageBox::Icon IconOf(UINT type)
{
    switch (type & IconMask) {
    case MB_ICONHAND:        return QMessageBox::Critical;
    case MB_ICONQUESTION:    return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ButtonsOf(UINT type)
{
    // Button sets other than MB_YESNO come down to a single OK.
    return (type & ButtonsMask) == MB_YESNO ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok;
}

int AnswerOf(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No:  return IDNO;
    default:               return IDOK;
    }
}

int ShowMessageBox(HWND owner, const char* text, const char* caption, UINT type)
{
    QMessageBox box(IconOf(type), TextOfTitle(caption ? caption : "Error"), TextOfTitle(text),
                    ButtonsOf(type), TopLevelWidgetOf(owner));
    for (QAbstractButton* button : box.buttons())
        button->setIcon(QIcon()); // a button is its word alone, whatever the desktop's theme
    RunModalDialog(&box, owner);
    // Without a clicked button, standardButton gives NoButton, which AnswerOf maps to IDOK.
    return AnswerOf(box.standardButton(box.clickedButton()));
}

} // namespace

void RouteMessageBoxes()
{
    MessageBoxHook = ShowMessageBox;
}
