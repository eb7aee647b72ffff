// The keys of a dialog box, taken before its controls see them: Tab and Shift+Tab move
// the focus among the tab stops in template order, Enter presses the focused push button
// or else the default one (the focus stays), Esc is IDCANCEL, and Alt with a letter goes
// to the control whose text underlines it: a text moves the focus to the control after
// it, a push button is pressed where the focus is, a check box takes the focus and turns.
#include <QAbstractButton>
#include <QKeyEvent>
#include <cctype>
#include <cstring>

#include "platform/dialogs.h"
#include "platform/qt/dialog_box.h"
#include "platform/qt/focus.h"
#include "platform/qt/input.h"
#include "platform/qt/peers.h"

namespace {

using Controls = std::vector<DialogControl>;


bool IsClass(const DialogControl& control, const char* name) { return std::strcmp(control.className, name) == 0; }

bool IsPushButton(const DialogControl& control)
{
    LONG kind = control.style & BS_TYPEMASK;
    return IsClass(control, "Button") && (kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON);
}

bool CanTakeFocus(const DialogControl& control)
{
    QWidget* widget = WidgetOf(control.window);
    return (control.style & WS_TABSTOP) && widget && widget->isVisibleTo(widget->window()) && widget->isEnabled();
}

// An edit field that the keyboard moves to has its whole text selected.
void FocusControl(const DialogControl& control)
{
    SetFocus(control.window);
    if (IsClass(control, "Edit"))
        SendMessage(control.window, EM_SETSEL, 0, MAKELONG(0, static_cast<uint32_t>(-1)));
}

void SendCommand(HWND dialog, int id, HWND control)
{
    SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(MAKELONG(static_cast<uint32_t>(id), BN_CLICKED)),
                reinterpret_cast<LPARAM>(control));
}

int IndexOfFocus(const Controls& controls)
{
    HWND focus = GetFocus();
    for (size_t i = 0; i < controls.size(); ++i)
        if (IsWithin(focus, controls[i].window))
            return static_cast<int>(i);
    return -1;
}

void MoveFocus(const Controls& controls, int step)
{
    int count = static_cast<int>(controls.size());
    int from = IndexOfFocus(controls);
    if (from < 0)
        from = step > 0 ? count - 1 : 0;
    for (int i = 1; i <= count; ++i) {
        const DialogControl& next = controls[static_cast<size_t>(((from + step * i) % count + count) % count)];
        if (CanTakeFocus(next)) {
            FocusControl(next);
            return;
        }
    }
}

void PressEnter(HWND dialog, const Controls& controls)
{
    int focus = IndexOfFocus(controls);
    if (focus >= 0 && IsPushButton(controls[static_cast<size_t>(focus)])) {
        HWND button = controls[static_cast<size_t>(focus)].window;
        SendCommand(dialog, GetDlgCtrlID(button), button);
        return;
    }
    for (const DialogControl& control : controls)
        if (IsClass(control, "Button") && (control.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
            SendCommand(dialog, GetDlgCtrlID(control.window), control.window);
            return;
        }
    SendCommand(dialog, IDOK, GetDlgItem(dialog, IDOK));
}

// The letter after a single "&" of the control's text, upper case; 0 for none.
WPARAM MnemonicOf(HWND control)
{
    char text[256];
    SendMessage(control, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    for (const char* c = text; *c; ++c) {
        if (*c != '&')
            continue;
        if (c[1] != '&')
            return static_cast<WPARAM>(std::toupper(static_cast<unsigned char>(c[1])));
        ++c;
    }
    return 0;
}

void UseMnemonic(HWND dialog, const Controls& controls, size_t index)
{
    const DialogControl& control = controls[index];
    if (IsPushButton(control)) {
        SendCommand(dialog, GetDlgCtrlID(control.window), control.window);
    } else if (IsClass(control, "Button")) {
        FocusControl(control);
        if (auto* button = qobject_cast<QAbstractButton*>(WidgetOf(control.window)))
            button->click();
    } else if (IsClass(control, "Static")) {
        for (size_t next = index + 1; next < controls.size(); ++next)
            if (CanTakeFocus(controls[next])) {
                FocusControl(controls[next]);
                return;
            }
    }
}

// Every Alt+letter is the dialog's, so that none types into an edit field.
BOOL ChooseMnemonic(HWND dialog, const Controls& controls, WPARAM key)
{
    // Letters and digits have their own codes as virtual keys.
    if (!(key >= 'A' && key <= 'Z') && !(key >= '0' && key <= '9'))
        return FALSE;
    for (size_t i = 0; i < controls.size(); ++i)
        if (!IsClass(controls[i], "Edit") && MnemonicOf(controls[i].window) == key) {
            UseMnemonic(dialog, controls, i);
            break;
        }
    return TRUE;
}

} // namespace

BOOL IsDialogMessage(HWND dialog, const MSG* message)
{
    const Controls* controls = ControlsOf(dialog);
    if (!controls || message->message != WM_KEYDOWN || !IsWithin(message->hwnd, dialog))
        return FALSE;
    const QKeyEvent* key = KeyEventOf(message);
    Qt::KeyboardModifiers modifiers = key ? key->modifiers() & ~Qt::KeypadModifier : Qt::NoModifier;
    if ((modifiers & Qt::AltModifier) && !(modifiers & Qt::ControlModifier))
        return ChooseMnemonic(dialog, *controls, message->wParam);
    switch (message->wParam) {
    case VK_TAB:    MoveFocus(*controls, modifiers & Qt::ShiftModifier ? -1 : 1); return TRUE;
    case VK_RETURN: PressEnter(dialog, *controls); return TRUE;
    case VK_ESCAPE: SendCommand(dialog, IDCANCEL, GetDlgItem(dialog, IDCANCEL)); return TRUE;
    }
    return FALSE;
}
