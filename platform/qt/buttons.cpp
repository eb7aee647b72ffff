// The "Button" system class: push buttons and the default push button on QPushButton,
// automatic check boxes on QCheckBox. A click, by mouse or with the space bar, posts
// BN_CLICKED to the parent; a check box turns its mark first. The "&" of a button's text
// is underlined, but its mnemonic is the dialog's (IsDialogMessage), not a Qt shortcut.
#include <QCheckBox>
#include <QPushButton>

#include "platform/dialogs.h"
#include "platform/qt/created_place.h"
#include "platform/qt/fonts.h"
#include "platform/qt/peers.h"
#include "platform/qt/system_classes.h"
#include "platform/qt/windows1252.h"

namespace {

constexpr WPARAM SpaceKey = 0x20;

QAbstractButton* ButtonOf(HWND window)
{
    return qobject_cast<QAbstractButton*>(WidgetOf(window));
}

void SetButtonText(QAbstractButton* button, const char* text)
{
    button->setText(TextFromWindows1252(text ? text : ""));
    button->setShortcut(QKeySequence());
}

QAbstractButton* MakeButton(QWidget* container, LONG style)
{
    if ((style & BS_TYPEMASK) == BS_AUTOCHECKBOX)
        return new QCheckBox(container);
    auto* push = new QPushButton(container);
    push->setDefault((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
    return push;
}

LRESULT CreateButton(HWND window, const CREATESTRUCT* create)
{
    QAbstractButton* button = MakeButton(ContainerOf(create->hwndParent), create->style);
    SetButtonText(button, create->lpszName);
    button->setGeometry(PlaceAskedFor(*create));
    button->setVisible(create->style & WS_VISIBLE);
    QObject::connect(button, &QAbstractButton::clicked, [window] {
        WPARAM command = static_cast<WPARAM>(MAKELONG(static_cast<uint32_t>(GetDlgCtrlID(window)), BN_CLICKED));
        PostMessage(GetParent(window), WM_COMMAND, command, reinterpret_cast<LPARAM>(window));
    });
    AttachWidget(window, button);
    SetControlFont(button, StockSystemFont());
    return 0;
}

LRESULT CALLBACK ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE)
        return CreateButton(window, reinterpret_cast<const CREATESTRUCT*>(lParam));
    QAbstractButton* button = ButtonOf(window);
    if (!button)
        return DefWindowProc(window, message, wParam, lParam);
    switch (message) {
    case WM_SETTEXT:  SetButtonText(button, reinterpret_cast<const char*>(lParam)); break;
    case WM_SETFONT:  SetControlFont(button, reinterpret_cast<HFONT>(wParam)); return 0;
    case WM_GETFONT:  return reinterpret_cast<LRESULT>(ControlFontOf(button));
    case BM_GETCHECK: return button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
    case BM_SETCHECK: button->setChecked(wParam == BST_CHECKED); return 0;
    case WM_KEYUP:    if (wParam == SpaceKey) button->click(); return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

} // namespace

void RegisterButtonClass()
{
    RegisterSystemClass("Button", ButtonProc);
}
