/*
 * Finds items in a window's menu tree and edits them in place. The edits that take a command
 * number first search the tree for the menu that directly holds the item and its index there, then
 * hand that pair to the menu functions by position. The bar is redrawn afterwards if it was the
 * menu that changed. No place is kept between calls, because an insertion or deletion shifts the
 * indexes behind it.
 */
#include "framework/menu_editor.h"

#include <fenwin/menu.h>
#include <fenwin/module.h>
#include <fenwin/window_manager.h>

#include <functional>
#include <string>

namespace fenshow {

namespace {

using Match = std::function<bool(FwMenu, int)>;

// Last item first; a pop-up is searched before the item in front of it.
MenuPlace search(FwMenu menu, const Match& match) {
    for (int position = fenwin::GetMenuItemCount(menu) - 1; position >= 0; --position) {
        // The contents of a pop-up are tried before the entry that opens it, so a text present in
        // both resolves to the inner item.
        if (FwMenu popup = fenwin::GetSubMenu(menu, position)) {
            MenuPlace inside = search(popup, match);
            if (inside.found()) return inside;
        }
        if (match(menu, position)) return {menu, position};
    }
    return {};
}

unsigned by_position(MenuPlace place) {
    return static_cast<unsigned>(place.position);
}

} // namespace

MenuPlace MenuEditor::find_item(std::uint16_t command) const {
    if (command == 0) return {}; // separators have no number to look for
    return search(fenwin::GetMenu(m_window), [command](FwMenu menu, int position) {
        return fenwin::GetMenuItemID(menu, position) == command;
    });
}

MenuPlace MenuEditor::find_item(std::string_view text) const {
    if (text.empty()) return {};
    return search(fenwin::GetMenu(m_window), [text](FwMenu menu, int position) {
        return fenwin::GetMenuString(menu, static_cast<unsigned>(position),
                                     fenwin::MF_BYPOSITION) == text;
    });
}

void MenuEditor::redraw_if_top_level(FwMenu menu) const {
    // A pop-up is painted when it opens, but the bar is already on screen and would keep its old
    // look.
    if (menu == fenwin::GetMenu(m_window)) fenwin::DrawMenuBar(m_window);
}

bool MenuEditor::set_item_state(std::uint16_t command, ItemState state) {
    MenuPlace place = find_item(command);
    if (!place.found()) return false;
    const unsigned at = by_position(place);
    constexpr unsigned by = fenwin::MF_BYPOSITION;
    // -1 is also what the menu functions answer for a missing item, so it serves as the failure
    // mark; a state outside the enumeration leaves it untouched and yields false too.
    int previous = -1;
    switch (state) {
    case ItemState::Enable:
        previous = fenwin::EnableMenuItem(place.menu, at, by | fenwin::MF_ENABLED);
        break;
    case ItemState::Disable:
        previous = fenwin::EnableMenuItem(place.menu, at, by | fenwin::MF_DISABLED);
        break;
    case ItemState::Gray:
        previous = fenwin::EnableMenuItem(place.menu, at, by | fenwin::MF_GRAYED);
        break;
    // The check mark is independent of the enabled state: a grayed item can be checked and stays
    // gray.
    case ItemState::Check:
        previous = fenwin::CheckMenuItem(place.menu, at, by | fenwin::MF_CHECKED);
        break;
    case ItemState::Uncheck:
        previous = fenwin::CheckMenuItem(place.menu, at, by | fenwin::MF_UNCHECKED);
        break;
    }
    redraw_if_top_level(place.menu);
    return previous != -1;
}

namespace {

// Puts a new item (a command, or a pop-up given as its handle) before, after or in place
// of the item at `place`.
bool place_item(MenuPlace place, Placement placement, unsigned kind, std::uintptr_t id_or_popup,
                std::string_view text) {
    const unsigned at = by_position(place);
    // `kind` decides how id_or_popup is read: as a command number with MF_STRING, as a menu handle
    // with MF_POPUP.
    const unsigned flags = fenwin::MF_BYPOSITION | kind;
    switch (placement) {
    case Placement::Before:
        return fenwin::InsertMenu(place.menu, at, flags, id_or_popup, text);
    case Placement::After:
        // To go after item 2 the new item is inserted at 3, which pushes the old item 3 to 4.
        return fenwin::InsertMenu(place.menu, at + 1, flags, id_or_popup, text);
    // Deleting item 2 moves the old item 3 up to 2, so inserting at the same index fills the
    // vacated slot.
    case Placement::Replace:
        // The replaced item's own pop-up, if any, goes with it.
        return fenwin::DeleteMenu(place.menu, at, fenwin::MF_BYPOSITION) &&
               fenwin::InsertMenu(place.menu, at, flags, id_or_popup, text);
    }
    return false;
}

} // namespace

bool MenuEditor::insert_item(std::uint16_t at_command, Placement placement, std::uint16_t command,
                             std::string_view text) {
    // The new number is not compared with those in use. If it occurs twice, later searches return
    // the one nearer the end of the menu.
    MenuPlace place = find_item(at_command);
    if (!place.found() || !place_item(place, placement, fenwin::MF_STRING, command, text))
        return false;
    redraw_if_top_level(place.menu);
    return true;
}

bool MenuEditor::insert_popup(std::uint16_t at_command, Placement placement, FwMenu popup,
                              std::string_view text) {
    // A handle that is not a menu is refused here, so the cleanup below destroys real menus only.
    // Past this check the caller has given up ownership, even when the result is false.
    if (!fenwin::IsMenu(popup)) return false;
    MenuPlace place = find_item(at_command);
    if (!place.found() || !place_item(place, placement, fenwin::MF_POPUP,
                                      reinterpret_cast<std::uintptr_t>(popup), text)) {
        fenwin::DestroyMenu(popup);
        return false;
    }
    redraw_if_top_level(place.menu);
    return true;
}

bool MenuEditor::delete_item(std::uint16_t command) {
    MenuPlace place = find_item(command);
    if (!place.found() ||
        !fenwin::DeleteMenu(place.menu, by_position(place), fenwin::MF_BYPOSITION))
        return false;
    redraw_if_top_level(place.menu);
    return true;
}

void MenuEditor::set_top_level_state(ItemState state) {
    FwMenu bar = fenwin::GetMenu(m_window);
    // Gray is the only state that grays; every other value enables the items.
    const unsigned flags =
        fenwin::MF_BYPOSITION | (state == ItemState::Gray ? fenwin::MF_GRAYED : fenwin::MF_ENABLED);
    for (int position = 0; position < fenwin::GetMenuItemCount(bar); ++position)
        fenwin::EnableMenuItem(bar, static_cast<unsigned>(position), flags);
    fenwin::DrawMenuBar(m_window);
}

bool MenuEditor::replace_menu(std::string_view resource_name) {
    // The module that created the window is asked first, and the program's own module serves as
    // the fallback.
    FwMenu menu = fenwin::LoadMenu(fenwin::GetWindowInstance(m_window), resource_name);
    if (!menu) menu = fenwin::LoadMenu(fenwin::program_module(), resource_name);
    if (!menu) return false;
    FwMenu old = fenwin::GetMenu(m_window);
    // The new menu is attached before the old one is destroyed, so the window never refers to a
    // dead menu. When attaching fails, no window owns the loaded menu and it has to be freed here.
    if (!fenwin::SetMenu(m_window, menu)) {
        fenwin::DestroyMenu(menu);
        return false;
    }
    if (old) fenwin::DestroyMenu(old);
    return true;
}

// "Open$Save$-$Quit" with first_number 100 gives Open 100, Save 101, a separator and Quit 102.
// Empty pieces, as in "A$$B", are skipped without using up a number. The caller owns the result
// until it is attached to another menu or a window.
FwMenu MenuEditor::build_menu(std::string_view text, std::uint16_t first_number) {
    FwMenu menu = fenwin::CreatePopupMenu();
    if (!menu) return nullptr;
    std::uint16_t number = first_number;
    while (true) {
        std::size_t dollar = text.find('$');
        std::string_view item = text.substr(0, dollar);
        if (item == "-")
            fenwin::AppendMenu(menu, fenwin::MF_SEPARATOR, 0, "");
        else if (!item.empty())
            fenwin::AppendMenu(menu, fenwin::MF_STRING, number++, item);
        // The last piece has no '$' behind it: substr has then taken the whole rest, and the loop
        // must end before remove_prefix.
        if (dollar == std::string_view::npos) break;
        text.remove_prefix(dollar + 1);
    }
    return menu;
}

} // namespace fenshow
