// Accelerators: a key of the program's table, pressed with exactly its modifier keys, becomes
// WM_COMMAND to the window before the key reaches any control. The MDI client's own keys
// (Ctrl+F4 closes the active child, Ctrl+F6 moves to the next one) come first.
#include <QKeyEvent>
#include <map>

#include "platform/qt/input.h"
#include "platform/resources.h"
#include "platform/user.h"

struct AcceleratorObject {
    const AcceleratorTableResource* table;
};

namespace {

constexpr WPARAM VK_F4 = 0x73;
constexpr WPARAM VK_F6 = 0x75;
constexpr LPARAM FromAccelerator = 1;

Qt::KeyboardModifiers ModifiersOf(const MSG* message)
{
    const QKeyEvent* event = KeyEventOf(message);
    // Keypad keys carry a modifier of their own that is no key the user holds.
    return event ? event->modifiers() & ~Qt::KeypadModifier : Qt::NoModifier;
}

// Alt belongs to the menu bar's mnemonics and never makes an accelerator.
Qt::KeyboardModifiers ModifiersOf(const AcceleratorResource& entry)
{
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    if (entry.modifiers & FSHIFT)
        modifiers |= Qt::ShiftModifier;
    if (entry.modifiers & FCONTROL)
        modifiers |= Qt::ControlModifier;
    return modifiers;
}

} // namespace

// One handle per table, however often it is loaded.
HACCEL LoadAccelerators(HINSTANCE, const char* name)
{
    static std::map<const AcceleratorTableResource*, AcceleratorObject> Loaded;
    const AcceleratorTableResource* table = FindAcceleratorResource(name);
    return table ? &Loaded.try_emplace(table, AcceleratorObject{table}).first->second : nullptr;
}

int TranslateAccelerator(HWND window, HACCEL table, const MSG* message)
{
    if (!table || message->message != WM_KEYDOWN)
        return 0;
    for (const AcceleratorResource& entry : table->table->entries) {
        if (entry.virtualKey == message->wParam && ModifiersOf(entry) == ModifiersOf(message)) {
            SendMessage(window, WM_COMMAND, entry.command, FromAccelerator);
            return 1;
        }
    }
    return 0;
}

BOOL TranslateMDISysAccel(HWND client, const MSG* message)
{
    if (message->message != WM_KEYDOWN || ModifiersOf(message) != Qt::ControlModifier)
        return FALSE;
    auto active = reinterpret_cast<HWND>(SendMessage(client, WM_MDIGETACTIVE, 0, 0));
    if (!active)
        return FALSE;
    if (message->wParam == VK_F4) {
        SendMessage(active, WM_SYSCOMMAND, SC_CLOSE, 0);
        return TRUE;
    }
    if (message->wParam == VK_F6) {
        SendMessage(client, WM_MDINEXT, reinterpret_cast<WPARAM>(active), 0);
        return TRUE;
    }
    return FALSE;
}
