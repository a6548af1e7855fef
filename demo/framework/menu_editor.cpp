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
    if (menu == fenwin::GetMenu(m_window)) fenwin::DrawMenuBar(m_window);
}

bool MenuEditor::set_item_state(std::uint16_t command, ItemState state) {
    MenuPlace place = find_item(command);
    if (!place.found()) return false;
    const unsigned at = by_position(place) | fenwin::MF_BYPOSITION;
    int previous = -1;
    switch (state) {
    case ItemState::Enable:
        previous = fenwin::EnableMenuItem(place.menu, at, fenwin::MF_ENABLED);
        break;
    case ItemState::Disable:
        previous = fenwin::EnableMenuItem(place.menu, at, fenwin::MF_DISABLED);
        break;
    case ItemState::Gray:
        previous = fenwin::EnableMenuItem(place.menu, at, fenwin::MF_GRAYED);
        break;
    case ItemState::Check:
        previous = fenwin::CheckMenuItem(place.menu, at, fenwin::MF_CHECKED);
        break;
    case ItemState::Uncheck:
        previous = fenwin::CheckMenuItem(place.menu, at, fenwin::MF_UNCHECKED);
        break;
    }
    redraw_if_top_level(place.menu);
    return previous != -1;
}

bool MenuEditor::insert_item(std::uint16_t at_command, Placement placement, std::uint16_t command,
                             std::string_view text) {
    MenuPlace place = find_item(at_command);
    if (!place.found()) return false;
    bool done = false;
    switch (placement) {
    case Placement::Before:
        done = fenwin::InsertMenu(place.menu, by_position(place) | fenwin::MF_BYPOSITION,
                                  fenwin::MF_STRING, command, text);
        break;
    case Placement::After:
        done = fenwin::InsertMenu(place.menu, (by_position(place) + 1) | fenwin::MF_BYPOSITION,
                                  fenwin::MF_STRING, command, text);
        break;
    case Placement::Replace:
        done = fenwin::ModifyMenu(place.menu, by_position(place) | fenwin::MF_BYPOSITION,
                                  fenwin::MF_STRING, command, text);
        break;
    }
    if (done) redraw_if_top_level(place.menu);
    return done;
}

bool MenuEditor::insert_popup(std::uint16_t at_command, Placement placement, FwMenu popup,
                              std::string_view text) {
    if (!fenwin::IsMenu(popup)) return false;
    MenuPlace place = find_item(at_command);
    bool done = false;
    if (place.found()) {
        const auto handle = reinterpret_cast<std::uintptr_t>(popup);
        const unsigned flags = fenwin::MF_POPUP;
        switch (placement) {
        case Placement::Before:
            done = fenwin::InsertMenu(place.menu, by_position(place) | fenwin::MF_BYPOSITION, flags,
                                      handle, text);
            break;
        case Placement::After:
            done = fenwin::InsertMenu(place.menu, (by_position(place) + 1) | fenwin::MF_BYPOSITION,
                                      flags, handle, text);
            break;
        case Placement::Replace:
            // The replaced item's own pop-up (if any) goes with it.
            done = fenwin::DeleteMenu(place.menu, by_position(place) | fenwin::MF_BYPOSITION,
                                      fenwin::MF_BYPOSITION) &&
                   fenwin::InsertMenu(place.menu, by_position(place) | fenwin::MF_BYPOSITION, flags,
                                      handle, text);
            break;
        }
    }
    if (!done) {
        fenwin::DestroyMenu(popup);
        return false;
    }
    redraw_if_top_level(place.menu);
    return true;
}

bool MenuEditor::delete_item(std::uint16_t command) {
    MenuPlace place = find_item(command);
    if (!place.found()) return false;
    bool done = fenwin::DeleteMenu(place.menu, by_position(place) | fenwin::MF_BYPOSITION,
                                   fenwin::MF_BYPOSITION);
    if (done) redraw_if_top_level(place.menu);
    return done;
}

void MenuEditor::set_top_level_state(ItemState state) {
    FwMenu bar = fenwin::GetMenu(m_window);
    const unsigned flags = state == ItemState::Gray ? fenwin::MF_GRAYED : fenwin::MF_ENABLED;
    for (int position = 0; position < fenwin::GetMenuItemCount(bar); ++position)
        fenwin::EnableMenuItem(bar, static_cast<unsigned>(position) | fenwin::MF_BYPOSITION, flags);
    fenwin::DrawMenuBar(m_window);
}

bool MenuEditor::replace_menu(std::string_view resource_name) {
    FwMenu menu = fenwin::LoadMenu(fenwin::GetWindowInstance(m_window), resource_name);
    if (!menu) menu = fenwin::LoadMenu(fenwin::program_module(), resource_name);
    if (!menu) return false;
    FwMenu old = fenwin::GetMenu(m_window);
    if (!fenwin::SetMenu(m_window, menu)) {
        fenwin::DestroyMenu(menu);
        return false;
    }
    if (old) fenwin::DestroyMenu(old);
    return true;
}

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
        if (dollar == std::string_view::npos) break;
        text.remove_prefix(dollar + 1);
    }
    return menu;
}

} // namespace fenshow
