#pragma once

// Edits the menu of a window: finds items by command number or text and changes their
// state, inserts, replaces and deletes items and pop-ups, and builds menus from a text.

#include <fenwin/window_handles.h>

#include <cstdint>
#include <string_view>

namespace fenshow {

// Codes of set_item_state.
enum class ItemState : int { Enable = 1, Disable = 2, Gray = 3, Check = 4, Uncheck = 5 };

// Where an inserted item goes relative to the item found.
enum class Placement { Before, After, Replace };

struct MenuPlace {
    FwMenu menu = nullptr;
    int position = -1;
    bool found() const { return menu != nullptr; }
};

class MenuEditor {
public:
    explicit MenuEditor(FwWindow window) : m_window(window) {}

    FwWindow window() const { return m_window; }

    // Searches the window's menu from its last item backwards, descending into every
    // pop-up, for the item with that command number (or that text, mnemonic marks
    // included, as the menu holds it).
    MenuPlace find_item(std::uint16_t command) const;
    MenuPlace find_item(std::string_view text) const;

    // Enables, disables, grays, checks or unchecks the item; redraws the menu bar when the
    // item is in the top-level menu. False when there is no such item.
    bool set_item_state(std::uint16_t command, ItemState state);

    // A new item (command number and text) before, after or in place of the item found.
    bool insert_item(std::uint16_t at_command, Placement placement, std::uint16_t command,
                     std::string_view text);
    // The same with a pop-up, which the menu then owns (destroyed here when it cannot be
    // placed, so nothing leaks).
    bool insert_popup(std::uint16_t at_command, Placement placement, FwMenu popup,
                      std::string_view text);
    bool delete_item(std::uint16_t command);

    // Every item of the menu bar enabled, or grayed.
    void set_top_level_state(ItemState state);

    // Replaces the window's menu by a menu resource of the program; the old menu is
    // destroyed. False (and the old menu kept) when the resource does not exist.
    bool replace_menu(std::string_view resource_name);

    // A pop-up menu from a text like "Open$Save$-$Quit": items separated by '$', "-" a
    // separator, item numbers counting up from first_number (separators take none).
    static FwMenu build_menu(std::string_view text, std::uint16_t first_number);

private:
    void redraw_if_top_level(FwMenu menu) const;

    FwWindow m_window;
};

} // namespace fenshow
