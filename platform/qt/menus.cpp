// Menus: a menu resource loaded into a tree of popups whose items are QActions keyed by
// command; items put in and taken out at run time. Opening a popup sends WM_INITMENUPOPUP
// to the owner first; choosing an item posts WM_COMMAND. Check marks and grayed items are
// the actions' own states. A popup made by the program is shown where it asks, inside the
// program's message loop.
#include "platform/qt/menus.h"

#include <QMenuBar>
#include <memory>
#include <vector>

#include "platform/qt/modal_loop.h"
#include "platform/qt/windows1252.h"
#include "platform/resources.h"

// Turns menu resources into two-level trees: a bar with no QMenu of its own, and under it popups
// that each wrap one. LoadedMenus owns those trees and nothing here removes them, while a popup
// from CreatePopupMenu belongs to its caller until DestroyMenu. AttachMenuBar must run before a
// loaded menu can report to a window, because it sets the owner and connects the signals. The
// functions that change or query items by command share FindItem, which searches the actions for
// the number stored in their data.
struct MenuObject {
    QMenu* popup = nullptr;                       // a popup's own menu
    std::vector<std::unique_ptr<MenuObject>> popups; // a menu bar's popups
    HWND owner = nullptr;
};

namespace {

// Holds pointers, not objects, so a MenuObject keeps its address when the vector grows; the
// handles given out and the pointers captured in ConnectPopup rely on that.
std::vector<std::unique_ptr<MenuObject>> LoadedMenus;

std::unique_ptr<MenuObject> BuildPopup(const PopupResource& resource)
{
    auto popup = std::make_unique<MenuObject>();
    popup->popup = new QMenu(TextFromWindows1252(resource.text));
    for (const MenuItemResource& item : resource.items) {
        // An item without text stands for a separator and gets no data, which keeps it out of
        // FindItem's reach.
        if (!item.text) {
            popup->popup->addSeparator();
            continue;
        }
        QAction* action = popup->popup->addAction(TextFromWindows1252(item.text));
        action->setData(item.command);
    }
    return popup;
}

struct MenuItem {
    QMenu* popup = nullptr;
    QAction* action = nullptr;
};

// Items that carry no command (the resources' separators) are never found.
MenuItem FindItem(HMENU menu, UINT command)
{
    // Callers may pass a null menu: the empty result reads as "not found".
    if (!menu)
        return {};
    if (menu->popup) {
        // The isValid test matters for command 0: a separator's missing data would also convert to
        // 0 and match.
        for (QAction* action : menu->popup->actions())
            if (action->data().isValid() && action->data().toUInt() == command)
                return {menu->popup, action};
    }
    // A bar has no actions of its own, so the search goes through its popups in order and the
    // first match wins.
    for (auto& popup : menu->popups)
        if (MenuItem item = FindItem(popup.get(), command); item.action)
            return item;
    return {};
}

QAction* FindAction(HMENU menu, UINT command)
{
    return FindItem(menu, command).action;
}

UINT StateOf(const QAction* action)
{
    return (action->isChecked() ? MF_CHECKED : MF_UNCHECKED) | (action->isEnabled() ? MF_ENABLED : MF_GRAYED);
}

void ConnectPopup(MenuObject* popup, int position)
{
    // The message is sent, not posted, so the owner can still check, gray or insert items before
    // the popup appears. The third popup, for example, reports position 2 in the low word.
    QObject::connect(popup->popup, &QMenu::aboutToShow, [popup, position] {
        SendMessage(popup->owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup),
                    MAKELONG(static_cast<uint32_t>(position), 0));
    });
    QObject::connect(popup->popup, &QMenu::triggered, [popup](QAction* action) {
        // Check marks change only through CheckMenuItem: undo Qt's own toggle.
        if (action->isCheckable())
            action->setChecked(!action->isChecked());
        // Posting lets Qt finish with the action first, so the command's handler may delete that
        // very item.
        PostMessage(popup->owner, WM_COMMAND, action->data().toUInt(), 0);
    });
}

} // namespace

HMENU LoadMenu(HINSTANCE, const char* name)
{
    const MenuResource* resource = FindMenuResource(name);
    if (!resource)
        return nullptr;
    auto menu = std::make_unique<MenuObject>();
    for (const PopupResource& popup : resource->popups)
        menu->popups.push_back(BuildPopup(popup));
    LoadedMenus.push_back(std::move(menu));
    // The handle is borrowed: LoadedMenus keeps ownership.
    return LoadedMenus.back().get();
}

void AttachMenuBar(HWND window, QMainWindow* widget, HMENU menu)
{
    menu->owner = window;
    for (size_t position = 0; position < menu->popups.size(); ++position) {
        MenuObject* popup = menu->popups[position].get();
        popup->owner = window;
        // The menu bar does not take ownership of a QMenu added this way.
        widget->menuBar()->addMenu(popup->popup);
        ConnectPopup(popup, static_cast<int>(position));
    }
}

QMenu* QtMenuOf(HMENU popup)
{
    return popup ? popup->popup : nullptr;
}

HMENU GetMenu(HWND window)
{
    for (auto& menu : LoadedMenus)
        if (menu->owner == window)
            return menu.get();
    return nullptr;
}

HMENU GetSubMenu(HMENU menu, int position)
{
    if (!menu || position < 0 || static_cast<size_t>(position) >= menu->popups.size())
        return nullptr;
    return menu->popups[static_cast<size_t>(position)].get();
}

UINT CheckMenuItem(HMENU menu, UINT command, UINT flags)
{
    QAction* action = FindAction(menu, command);
    if (!action)
        return static_cast<UINT>(-1);
    // Read before the action changes, since the caller is answered with the earlier state.
    UINT previous = action->isChecked() ? MF_CHECKED : MF_UNCHECKED;
    // An unchecked item shows no box at all, as on the platform.
    action->setCheckable(flags & MF_CHECKED);
    action->setChecked(flags & MF_CHECKED);
    return previous;
}

UINT EnableMenuItem(HMENU menu, UINT command, UINT flags)
{
    QAction* action = FindAction(menu, command);
    if (!action)
        return static_cast<UINT>(-1);
    UINT previous = action->isEnabled() ? MF_ENABLED : MF_GRAYED;
    action->setEnabled(!(flags & MF_GRAYED));
    return previous;
}

UINT GetMenuState(HMENU menu, UINT command, UINT)
{
    QAction* action = FindAction(menu, command);
    return action ? StateOf(action) : static_cast<UINT>(-1);
}

BOOL InsertMenu(HMENU menu, UINT before, UINT flags, UINT command, const char* text)
{
    MenuItem item = FindItem(menu, before);
    if (!item.action)
        return FALSE;
    auto* action = new QAction(flags & MF_SEPARATOR ? QString() : TextOfTitle(text), item.popup);
    action->setSeparator(flags & MF_SEPARATOR);
    // Even a separator gets its command here, so DeleteMenu can find it later, unlike one from
    // AppendMenu.
    action->setData(command);
    item.popup->insertAction(item.action, action);
    return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT command, UINT)
{
    MenuItem item = FindItem(menu, command);
    if (!item.action)
        return FALSE;
    // removeAction only takes the item out of the popup; the action itself must be freed
    // separately.
    item.popup->removeAction(item.action);
    delete item.action;
    return TRUE;
}

HMENU CreatePopupMenu()
{
    // Not entered in LoadedMenus and without an owner, so GetMenu does not list it and its choices
    // reach the caller through TrackPopupMenu's result.
    auto menu = new MenuObject;
    menu->popup = new QMenu;
    return menu;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT command, const char* text)
{
    if (!menu || !menu->popup)
        return FALSE;
    if (flags & MF_SEPARATOR) {
        menu->popup->addSeparator();
        return TRUE;
    }
    QAction* action = menu->popup->addAction(TextFromWindows1252(text));
    action->setData(command);
    action->setEnabled(!(flags & MF_GRAYED));
    return TRUE;
}

int TrackPopupMenu(HMENU menu, UINT, int x, int y, int, HWND owner, const RECT*)
{
    if (!menu || !menu->popup)
        return 0;
    HWND focus = GetFocus();
    // Stays 0 when the popup is dismissed without a choice, so an item with command 0 looks the
    // same as none.
    UINT chosen = 0;
    bool finished = false;
    QObject::connect(menu->popup, &QMenu::triggered, [&chosen](QAction* action) { chosen = action->data().toUInt(); });
    QObject::connect(menu->popup, &QMenu::aboutToHide, [&finished, owner] {
        finished = true;
        PostMessage(owner, WM_NULL, 0, 0);
    });
    menu->popup->popup(QPoint(x, y));
    // The choice is made in the same event that hides the popup.
    RunModalLoop(finished, nullptr);
    // Both lambdas refer to locals of this call; the connections must go before it returns, or
    // showing the popup again would write to dead variables and stack up handlers.
    menu->popup->disconnect();
    ReturnToOwner(owner, focus);
    return static_cast<int>(chosen);
}

BOOL DestroyMenu(HMENU menu)
{
    if (!menu)
        return FALSE;
    // Meant for popups from CreatePopupMenu: a loaded menu is still owned by LoadedMenus and would
    // be freed twice.
    delete menu->popup;
    delete menu;
    return TRUE;
}
