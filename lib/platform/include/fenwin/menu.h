#pragma once

// Menus: a menu bar of a top-level window, pop-up menus below its items, items with
// command numbers, separators and '&' mnemonics (the letter after '&' is underlined, "&&"
// is a literal '&'). Choosing an item with the mouse or the keyboard posts WM_COMMAND with
// the item's number (second parameter 0) to the window that owns the menu bar.
//
// Items are found by command number (MF_BYCOMMAND, searching pop-ups too) or by position
// (MF_BYPOSITION, in the menu given). Calls with null or stale menus do nothing and return
// -1, false or null.

#include <fenwin/window_handles.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#pragma GCC visibility push(default)
namespace fenwin {

constexpr unsigned MF_BYCOMMAND = 0x0000;
constexpr unsigned MF_BYPOSITION = 0x0400;
constexpr unsigned MF_STRING = 0x0000;
constexpr unsigned MF_ENABLED = 0x0000;
constexpr unsigned MF_GRAYED = 0x0001;   // shown grey, cannot be chosen
constexpr unsigned MF_DISABLED = 0x0002; // cannot be chosen
constexpr unsigned MF_UNCHECKED = 0x0000;
constexpr unsigned MF_CHECKED = 0x0008;
constexpr unsigned MF_POPUP = 0x0010;
constexpr unsigned MF_SEPARATOR = 0x0800;

// A menu as a resource holds it. `popup` non-empty (or flags with MF_POPUP) makes a pop-up.
struct MenuItemTemplate {
    std::string text;
    std::uint16_t id = 0;
    unsigned flags = 0; // MF_GRAYED, MF_CHECKED, MF_SEPARATOR, MF_POPUP
    std::vector<MenuItemTemplate> popup;
};
struct MenuTemplate {
    std::vector<MenuItemTemplate> items;
};
inline MenuItemTemplate menu_item(std::uint16_t id, std::string text, unsigned flags = 0) {
    return {std::move(text), id, flags, {}};
}
inline MenuItemTemplate menu_separator() {
    return {"", 0, MF_SEPARATOR, {}};
}
inline MenuItemTemplate menu_popup(std::string text, std::vector<MenuItemTemplate> items) {
    return {std::move(text), 0, MF_POPUP, std::move(items)};
}

FwMenu CreateMenu();
FwMenu CreatePopupMenu();
// Destroys the menu and its pop-ups; a window's menu is destroyed with the window.
bool DestroyMenu(FwMenu menu);
bool IsMenu(FwMenu menu);
// A menu from a module's menu resource (name compared without regard to letter case).
FwMenu LoadMenu(FwModule instance, std::string_view name);
FwMenu LoadMenuIndirect(const MenuTemplate& menu_template);

FwMenu GetMenu(FwWindow window);
// Replaces the window's menu bar (the old one is not destroyed) and redraws it.
bool SetMenu(FwWindow window, FwMenu menu);
void DrawMenuBar(FwWindow window);

FwMenu GetSubMenu(FwMenu menu, int position);
int GetMenuItemCount(FwMenu menu);
// The command number at a position; -1 for a pop-up or a bad position, 0 for a separator.
int GetMenuItemID(FwMenu menu, int position);
// MF_CHECKED / MF_UNCHECKED in `flags` with MF_BYCOMMAND or MF_BYPOSITION; returns the
// previous check state (MF_CHECKED or MF_UNCHECKED), -1 when the item does not exist.
int CheckMenuItem(FwMenu menu, unsigned item, unsigned flags);
// MF_ENABLED, MF_GRAYED or MF_DISABLED; returns the previous state bits, -1 when missing.
int EnableMenuItem(FwMenu menu, unsigned item, unsigned flags);
// The item's MF_ flags (MF_CHECKED, MF_GRAYED, MF_DISABLED, MF_POPUP, MF_SEPARATOR), -1
// when missing.
int GetMenuState(FwMenu menu, unsigned item, unsigned flags);
std::string GetMenuString(FwMenu menu, unsigned item, unsigned flags);
// `id_or_popup`: the command number, or for MF_POPUP the pop-up menu's handle as an integer
// (the menu then owns the pop-up).
bool AppendMenu(FwMenu menu, unsigned flags, std::uintptr_t id_or_popup, std::string_view text);
// Inserts before the item given (by command or position); a position past the end appends.
bool InsertMenu(FwMenu menu, unsigned item, unsigned flags, std::uintptr_t id_or_popup,
                std::string_view text);
// Replaces the item; a pop-up it had is destroyed unless the new item opens the same one.
bool ModifyMenu(FwMenu menu, unsigned item, unsigned flags, std::uintptr_t id_or_popup,
                std::string_view text);
// Removes the item; a pop-up under it is destroyed by DeleteMenu, kept by RemoveMenu.
bool DeleteMenu(FwMenu menu, unsigned item, unsigned flags);
bool RemoveMenu(FwMenu menu, unsigned item, unsigned flags);

// Opens the menu bar pop-up at `position` of a window's menu, as a click on it does (for
// programs and tests; -1 closes an open menu). False when there is no such pop-up.
bool OpenMenuPopup(FwWindow window, int position);
// Whether a pop-up of the window's menu bar is open, and which.
int OpenMenuPosition(FwWindow window);

} // namespace fenwin
#pragma GCC visibility pop
