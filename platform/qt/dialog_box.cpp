// Dialog boxes: DialogBox makes a modal QDialog from a template of the resources, places
// it and its controls in pixels (dialog units by the system font's base units: a quarter
// of its average letter width, an eighth of its height), sends WM_INITDIALOG and runs the
// program's loop until EndDialog. The dialog's window hands every message to the dialog
// procedure first; a close from the title bar becomes IDCANCEL.
#include "platform/qt/dialog_box.h"

#include <QCloseEvent>
#include <QDialog>
#include <QFontMetrics>
#include <string>

#include "platform/dialogs.h"
#include "platform/qt/fonts.h"
#include "platform/qt/modal_loop.h"
#include "platform/qt/peers.h"
#include "platform/qt/system_classes.h"
#include "platform/qt/windows1252.h"
#include "platform/resources.h"

namespace {

// CreateDialogWindow creates its window by the name RegisterDialogClass registers, and that is
// what brings the window's messages to DialogProc.
constexpr char DialogClass[] = "Dialog";

// Lives on DialogBox's stack. Its address travels as CreateWindow's last argument, arrives in
// lpCreateParams at WM_CREATE and is kept by the widget, where StateOf finds it.
struct DialogState {
    DLGPROC proc;
    std::vector<DialogControl> controls;
    bool ended = false;
    int result = 0;
};

// The dialog box's state is DialogBox's own while it runs; the window forgets it when it
// is destroyed.
class DialogWidget : public QDialog {
public:
    DialogWidget(HWND window, DialogState* dialogState, QWidget* owner, Qt::WindowFlags flags)
        : QDialog(owner, flags), state(dialogState), window_(window)
    {
    }

    // Not owned. Once WM_DESTROY clears it, StateOf gives null and EndDialog, ControlsOf and
    // GetDlgItem treat the window as no dialog box.
    DialogState* state;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        // Accepting the event would let Qt hide the dialog at once; ignored, it stays up until the
        // dialog procedure has answered WM_CLOSE.
        event->ignore();
        SendMessage(window_, WM_CLOSE, 0, 0);
    }

private:
    HWND window_;
};

DialogWidget* DialogWidgetOf(HWND dialog)
{
    // The cast gives null for another kind of widget, so the public functions can be asked about a
    // window that is no dialog box.
    return dynamic_cast<DialogWidget*>(WidgetOf(dialog));
}

DialogState* StateOf(HWND dialog)
{
    DialogWidget* widget = DialogWidgetOf(dialog);
    return widget ? widget->state : nullptr;
}

struct BaseUnits {
    int x, y;
};

// The 52 letters' width over 26 is twice the average, so adding 1 and halving rounds it: a width
// of 390 gives 15, then 16 / 2 = 8 for an average of 7.5.
BaseUnits BaseUnitsOf(const QFont& font)
{
    QFontMetrics metrics(font);
    int letters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return {(letters / 26 + 1) / 2, metrics.height()};
}

// Rounded to the nearest pixel.
QRect PixelsOf(int x, int y, int cx, int cy, BaseUnits units)
{
    // Adding half the divisor does the rounding: with a base width of 7, 50 units are (350 + 2) /
    // 4 = 88 pixels, for an exact 87.5.
    auto across = [&units](int value) { return (value * units.x + 2) / 4; };
    auto down = [&units](int value) { return (value * units.y + 4) / 8; };
    return QRect(across(x), down(y), across(cx), down(cy));
}

Qt::WindowFlags WindowFlagsOf(LONG style)
{
    // CustomizeWindowHint turns off Qt's default title bar hints, so the dialog gets only those
    // its style asks for.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
    // WS_CAPTION is more than one bit, one of them shared with WS_BORDER, so the whole mask is
    // compared; a mere border gives no title bar.
    if ((style & WS_CAPTION) == WS_CAPTION)
        flags |= Qt::WindowTitleHint;
    if (style & WS_SYSMENU)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    return flags;
}

// The dialog's place is its client area's, from the owner's client area.
LRESULT CreateDialogWidget(HWND dialog, const CREATESTRUCT* create)
{
    auto* state = static_cast<DialogState*>(create->lpCreateParams);
    auto* widget = new DialogWidget(dialog, state, TopLevelWidgetOf(create->hwndParent), WindowFlagsOf(create->style));
    widget->setWindowModality(Qt::WindowModal);
    widget->setWindowTitle(TextFromWindows1252(create->lpszName ? create->lpszName : ""));
    widget->setFont(QtFontOf(StockSystemFont()));
    QWidget* ownerClient = ContainerOf(create->hwndParent);
    // A top-level widget is placed in screen coordinates, so the owner's client origin is mapped
    // to them; without an owner the place counts from the screen's origin.
    QPoint origin = ownerClient ? ownerClient->mapToGlobal(QPoint(0, 0)) : QPoint(0, 0);
    QRect place(origin + QPoint(create->x, create->y), QSize(create->cx, create->cy));
    widget->setGeometry(place);
    if (create->style & DS_MODALFRAME)
        widget->setFixedSize(place.size());
    AttachWidget(dialog, widget);
    return 0;
}

LRESULT CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Comes before the state is looked up, as the widget that carries it is made here. The dialog
    // procedure therefore never sees WM_CREATE.
    if (message == WM_CREATE)
        return CreateDialogWidget(dialog, reinterpret_cast<const CREATESTRUCT*>(lParam));
    DialogState* state = StateOf(dialog);
    // Any nonzero answer ends the handling and becomes TRUE; the cases below run only for messages
    // the procedure left alone.
    if (state && state->proc(dialog, message, wParam, lParam))
        return TRUE;
    switch (message) {
    case WM_CLOSE:
        // Posted, so the command runs after the close has returned. It looks like a click on the
        // IDCANCEL button, with a null control handle if the template has none.
        PostMessage(dialog, WM_COMMAND, static_cast<WPARAM>(MAKELONG(IDCANCEL, BN_CLICKED)),
                    reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
        return 0;
    case WM_DESTROY:
        // Lets the modal loop end even when the window is destroyed without EndDialog.
        if (state)
            state->ended = true;
        if (DialogWidget* widget = DialogWidgetOf(dialog))
            widget->state = nullptr;
        return 0;
    }
    return DefWindowProc(dialog, message, wParam, lParam);
}

// The dialog comes first because it is the controls' parent. GetDlgItem finds a control only once
// it is in the state's list, which is complete before DialogBox sends WM_INITDIALOG.
HWND CreateDialogWindow(const DialogResource& resource, HINSTANCE instance, HWND owner, DialogState* state,
                        BaseUnits units)
{
    QRect place = PixelsOf(resource.x, resource.y, resource.cx, resource.cy, units);
    HWND dialog = CreateWindow(DialogClass, resource.caption, resource.style, place.x(), place.y(), place.width(),
                               place.height(), owner, 0, instance, state);
    if (!dialog)
        return nullptr;
    for (const DialogItemResource& item : resource.items) {
        QRect at = PixelsOf(item.x, item.y, item.cx, item.cy, units);
        LONG style = item.style | WS_CHILD | WS_VISIBLE;
        HWND control = CreateWindow(item.className, item.text, style, at.x(), at.y(), at.width(), at.height(), dialog,
                                    item.id, instance, nullptr);
        // A control that could not be made is left out of the list, and the rest of the dialog
        // still appears.
        if (!control)
            continue;
        // The same font the base units were measured from, so the text suits the sizes worked out
        // from them.
        SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(StockSystemFont()), FALSE);
        // Only the pointer to the class name is kept, so the resource must outlast the dialog.
        state->controls.push_back({control, item.className, style});
    }
    return dialog;
}

HWND FirstTabStop(const DialogState& state)
{
    for (const DialogControl& control : state.controls)
        if (control.style & WS_TABSTOP)
            return control.window;
    return nullptr;
}

// The focus that the dialog procedure gave while the dialog was hidden takes effect once
// it is shown.
void ShowDialog(HWND dialog)
{
    QWidget* widget = WidgetOf(dialog);
    // Read before show(), which can itself move the focus.
    QWidget* chosen = widget->focusWidget();
    widget->show();
    widget->activateWindow();
    if (chosen)
        chosen->setFocus(Qt::OtherFocusReason);
}

} // namespace

void RegisterDialogClass()
{
    RegisterSystemClass(DialogClass, DialogProc);
}

// The list belongs to the running DialogBox call, so the pointer must not be kept beyond it.
const std::vector<DialogControl>* ControlsOf(HWND dialog)
{
    DialogState* state = StateOf(dialog);
    return state ? &state->controls : nullptr;
}

// Returns EndDialog's result, or -1 when the template or procedure is missing, the window cannot
// be made, or the loop returns with the dialog not ended.
int DialogBox(HINSTANCE instance, const char* name, HWND owner, DLGPROC proc)
{
    const DialogResource* resource = FindDialogResource(name);
    if (!resource || !proc)
        return -1;
    // Taken before the dialog exists, since the dialog moves the focus; ReturnToOwner gets it at
    // the end.
    HWND focus = GetFocus();
    DialogState state{proc, {}};
    HWND dialog = CreateDialogWindow(*resource, instance, owner, &state, BaseUnitsOf(QtFontOf(StockSystemFont())));
    if (!dialog)
        return -1;
    HWND first = FirstTabStop(state);
    // A zero answer means the procedure has chosen the focus itself, and the first tab stop is
    // then left alone.
    if (SendMessage(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), 0) && first)
        SetFocus(first);
    ShowDialog(dialog);
    RunModalLoop(state.ended, dialog);
    int result = state.ended ? state.result : -1;
    // The widget is gone if the window was destroyed during the loop.
    if (QWidget* widget = WidgetOf(dialog))
        widget->hide();
    ReturnToOwner(owner, focus);
    // Must happen while the state is in scope, as WM_DESTROY still writes to it.
    DestroyWindow(dialog);
    return result;
}

// Destroys nothing: it records the result and wakes the loop, and DialogBox then hides and
// destroys the window. If called twice, the later result counts.
BOOL EndDialog(HWND dialog, int result)
{
    DialogState* state = StateOf(dialog);
    if (!state)
        return FALSE;
    state->ended = true;
    state->result = result;
    PostMessage(nullptr, WM_NULL, 0, 0); // the loop's GetMessage returns
    return TRUE;
}

// With duplicate ids the first control in template order is found.
HWND GetDlgItem(HWND dialog, int id)
{
    if (const std::vector<DialogControl>* controls = ControlsOf(dialog))
        for (const DialogControl& control : *controls)
            if (GetDlgCtrlID(control.window) == id)
                return control.window;
    return nullptr;
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam)
{
    return SendMessage(GetDlgItem(dialog, id), message, wParam, lParam);
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned)
{
    // The same bits read two ways: 0xFFFFFFFF is written as "-1" when signed, "4294967295" when
    // not.
    std::string text = isSigned ? std::to_string(static_cast<int>(value)) : std::to_string(value);
    HWND item = GetDlgItem(dialog, id);
    return item && SendMessage(item, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// Failure returns 0, as the text "0" does; only translated tells them apart.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned)
{
    if (translated)
        *translated = FALSE;
    HWND item = GetDlgItem(dialog, id);
    std::string text(static_cast<size_t>(SendMessage(item, WM_GETTEXTLENGTH, 0, 0)) + 1, '\0');
    // The extra byte is for the terminator, which the returned count leaves out, so the resize
    // trims it: "42" uses 3 bytes and ends as 2.
    text.resize(static_cast<size_t>(SendMessage(item, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
    size_t at = text.find_first_not_of(" \t");
    bool negative = isSigned && at != std::string::npos && text[at] == '-';
    if (negative)
        ++at;
    // Catches empty or blank text, a lone "-", and anything but digits up to the end, so "12 "
    // fails, as does "-5" when unsigned.
    if (at >= text.size() || text.find_first_not_of("0123456789", at) != std::string::npos)
        return 0;
    // A 16-bit word: up to 65535, or -32768 to 32767 when signed.
    long greatest = isSigned ? (negative ? 32768 : 32767) : 65535;
    long value = 0;
    for (; at < text.size(); ++at) {
        value = value * 10 + (text[at] - '0');
        // Checked after each digit, so a long number stops before it can overflow: "99999" passes
        // at 9999 and fails at 99999.
        if (value > greatest)
            return 0;
    }
    if (translated)
        *translated = TRUE;
    // A negative value comes back as its unsigned pattern, -5 as 4294967291; the caller casts it
    // to int.
    return static_cast<UINT>(negative ? -value : value);
}

UINT IsDlgButtonChecked(HWND dialog, int id)
{
    return static_cast<UINT>(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0));
}

// The answer says whether the control exists, not whether its check changed.
BOOL CheckDlgButton(HWND dialog, int id, UINT check)
{
    HWND item = GetDlgItem(dialog, id);
    SendMessage(item, BM_SETCHECK, check, 0);
    return item != nullptr;
}
