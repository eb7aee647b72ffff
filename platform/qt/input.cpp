// Keyboard input through the queue. An application-wide filter takes every key aimed at
// one of our windows and queues it as WM_KEYDOWN / WM_KEYUP, keeping the key event beside
// the message; TranslateMessage makes WM_CHAR of keys that give a character. A control
// hands a key back to its widget with DeliverKeyEvent, which the filter lets through, so
// each key takes effect exactly once and subclassing and accelerators see every key first.
#include "platform/qt/input.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QMenuBar>
#include <QWidget>
#include <map>
#include <memory>

#include "platform/core/presentation.h"
#include "platform/qt/focus.h"
#include "platform/qt/peers.h"
#include "platform/qt/windows1252.h"
#include "platform/user.h"

namespace {

struct KeyCode {
    int qtKey;
    WPARAM virtualKey;
};

const KeyCode KeyCodes[] = {
    {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Tab, VK_TAB},        {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN},  {Qt::Key_Enter, VK_RETURN},   {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},      {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_PageUp, VK_PRIOR},   {Qt::Key_PageDown, VK_NEXT},  {Qt::Key_End, VK_END},
    {Qt::Key_Home, VK_HOME},      {Qt::Key_Left, VK_LEFT},      {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},    {Qt::Key_Down, VK_DOWN},      {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},  {Qt::Key_Menu, VK_APPS},
};

constexpr uint32_t KeptRecords = 1024;

std::map<uint32_t, std::unique_ptr<QKeyEvent>> KeyRecords;
uint32_t LastRecord = 0;
bool Delivering = false;

WPARAM VirtualKeyOf(const QKeyEvent* event)
{
    int key = event->key();
    for (const KeyCode& code : KeyCodes)
        if (code.qtKey == key)
            return code.virtualKey;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return VK_F1 + static_cast<WPARAM>(key - Qt::Key_F1);
    // Letters, digits and the space share their codes with the platform's.
    return key >= 0x20 && key <= 0x7E ? static_cast<WPARAM>(key) : 0;
}

uint32_t KeepRecord(const QKeyEvent* event)
{
    KeyRecords[++LastRecord] = std::make_unique<QKeyEvent>(
        event->type(), event->key(), event->modifiers(), event->nativeScanCode(), event->nativeVirtualKey(),
        event->nativeModifiers(), event->text(), event->isAutoRepeat(), event->count());
    if (LastRecord > KeptRecords)
        KeyRecords.erase(KeyRecords.begin(), KeyRecords.lower_bound(LastRecord - KeptRecords));
    return LastRecord;
}

const QKeyEvent* RecordOf(uint32_t record)
{
    auto found = KeyRecords.find(record);
    return found == KeyRecords.end() ? nullptr : found->second.get();
}

bool QueueKey(QKeyEvent* event)
{
    // Holding a key gives repeated presses and one release.
    if (event->type() == QEvent::KeyRelease && event->isAutoRepeat())
        return true;
    UINT message = event->type() == QEvent::KeyPress ? WM_KEYDOWN : WM_KEYUP;
    PostInputMessage(message, VirtualKeyOf(event), 0, KeepRecord(event));
    return true;
}

// Dead keys and input methods commit text instead of pressing keys.
bool QueueCommittedText(QInputMethodEvent* event)
{
    for (char c : Windows1252FromText(event->commitString()))
        PostInputMessage(WM_CHAR, static_cast<unsigned char>(c), 0, 0);
    return true;
}

// Keys aimed at one of our windows. The menu bar holds the focus while the user walks it
// with the keyboard (after Alt and a letter, or Esc from a popup): its keys are Qt's, and
// its Esc gives the focus back.
bool IsForOurWindow(QObject* watched)
{
    return WindowOf(watched) && !qobject_cast<QMenuBar*>(watched);
}

class InputFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return !Delivering && IsForOurWindow(watched) && QueueKey(static_cast<QKeyEvent*>(event));
        case QEvent::InputMethod:
            return !Delivering && IsForOurWindow(watched) && QueueCommittedText(static_cast<QInputMethodEvent*>(event));
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            return HandleFocusEvent(watched, event);
        default:
            return false;
        }
    }
};

} // namespace

void InstallInputFilter()
{
    qApp->installEventFilter(new InputFilter(qApp));
}

const QKeyEvent* CurrentKeyEvent()
{
    return KeyEventOf(GetCurrentMessage());
}

const QKeyEvent* KeyEventOf(const MSG* message)
{
    return message && message->inputEvent ? RecordOf(message->inputEvent) : nullptr;
}

void DeliverKeyEvent(QWidget* widget, const QKeyEvent* event)
{
    QKeyEvent copy(QEvent::KeyPress, event->key(), event->modifiers(), event->nativeScanCode(),
                   event->nativeVirtualKey(), event->nativeModifiers(), event->text(), event->isAutoRepeat(),
                   event->count());
    Delivering = true;
    QApplication::sendEvent(widget, &copy);
    Delivering = false;
}

bool MakesCharacter(const QKeyEvent* event)
{
    Qt::KeyboardModifiers modifiers = event->modifiers();
    // Ctrl without Alt makes no printable character (AltGr arrives as Ctrl+Alt).
    if ((modifiers & Qt::ControlModifier) && !(modifiers & Qt::AltModifier))
        return false;
    QString text = event->text();
    if (text.isEmpty())
        return false;
    char16_t c = text.at(0).unicode();
    return c >= 0x20 ? c != 0x7F : c == '\r' || c == '\b' || c == '\t' || c == 0x1B;
}

BOOL TranslateMessage(const MSG* message)
{
    if (message->message != WM_KEYDOWN)
        return FALSE;
    const QKeyEvent* event = RecordOf(message->inputEvent);
    if (!event || !MakesCharacter(event))
        return FALSE;
    QByteArray character = Windows1252FromText(event->text().left(1));
    PostKeyMessage(message->hwnd, WM_CHAR, static_cast<unsigned char>(character.at(0)), message->lParam,
                   message->inputEvent);
    return TRUE;
}
