// Menus as data: making them from resources, finding items by command or position, check
// marks and states, editing.
#include "window/wm.h"

#include "handle_tokens.h"
#include "resources/module_data.h"

namespace fenwin::wm {

namespace {

// A search result. A null `menu` means nothing was found; otherwise `position` indexes that menu's
// `items`, and holds only until items are inserted or erased there. The menu may be a nested
// pop-up rather than the one the search began in.
struct Found {
    MenuData* menu = nullptr;
    std::size_t position = 0;
};

// Depth-first search that walks each menu from its last item to its first, so among duplicate ids
// the later one wins. With items {id 5, pop-up holding id 5}, the one inside the pop-up is
// returned. Items that open a pop-up are searched through but never match by their own id, and
// separators never match.
Found find_by_command(MenuData& m, unsigned id, int depth = 0) {
    // Bounds the recursion, which would not end if a pop-up were attached somewhere inside itself.
    if (depth > 32) return {};
    for (std::size_t i = m.items.size(); i-- > 0;) {
        MenuItem& item = m.items[i];
        if (item.popup) {
            if (auto* sub = menu(item.popup)) {
                Found f = find_by_command(*sub, id, depth + 1);
                if (f.menu) return f;
            }
        } else if (!(item.flags & MF_SEPARATOR) && item.id == id) {
            return {&m, i};
        }
    }
    return {};
}

// By position, only the given menu is looked at, and an index past its end finds nothing. By
// command, the nested pop-ups are searched as well.
Found find_item(FwMenu handle, unsigned item, unsigned flags) {
    MenuData* m = menu(handle);
    if (!m) return {};
    if (flags & MF_BYPOSITION) {
        if (item >= m->items.size()) return {};
        return {m, item};
    }
    return find_by_command(*m, item);
}

// Fills `m` from template items, making a fresh pop-up menu for each nested list. Menus are held
// by pointer in the state's map, so `m` stays valid while the recursion adds more menus. Returns
// false when the nesting goes past 32 levels.
bool build(MenuData& m, const std::vector<MenuItemTemplate>& items, int depth) {
    if (depth > 32) return false;
    for (const auto& t : items) {
        MenuItem item;
        item.text = t.text;
        item.id = t.id;
        item.flags = t.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR);
        // A template item flagged as a pop-up gets a menu of its own even when its list is empty.
        if (!t.popup.empty() || (t.flags & MF_POPUP)) {
            item.popup = new_menu(MenuKind::Popup);
            item.flags |= MF_POPUP;
            if (!build(*menu(item.popup), t.popup, depth + 1)) return false;
        }
        m.items.push_back(std::move(item));
    }
    return true;
}

// Resets every field of `item` from the caller's arguments. `id_or_popup` is read as a menu handle
// with MF_POPUP and as a command id otherwise; a separator keeps id 0. Fails if the pop-up handle
// names no living menu.
bool make_item(MenuItem& item, unsigned flags, std::uintptr_t id_or_popup, std::string_view text) {
    item.text = std::string(text);
    // Only bits that describe the item are stored; a request bit such as MF_BYPOSITION must not
    // end up in its state.
    item.flags = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MF_POPUP);
    item.popup = nullptr;
    item.id = 0;
    if (flags & MF_POPUP) {
        FwMenu popup = reinterpret_cast<FwMenu>(id_or_popup);
        if (!menu(popup)) return false;
        item.popup = popup;
    } else if (!(flags & MF_SEPARATOR)) {
        // Command ids are cut to 16 bits: 0x12345 is stored as 0x2345, and a later search must use
        // that value.
        item.id = std::uint16_t(id_or_popup);
    }
    return true;
}

// Redraws the bar of every window whose menu is `handle`.
void redraw_bars_of(FwMenu handle) {
    for (FwWindow t : state().top_levels) {
        auto* w = window(t);
        if (w && w->menu == handle) draw_menu_bar(*w);
    }
}

} // namespace

// Turns a handle into its data, or null for a null handle or a menu that no longer exists. The
// other functions rely on this to reject stale handles.
MenuData* menu(FwMenu handle) {
    if (!handle) return nullptr;
    auto& menus = state().menus;
    auto it = menus.find(id_from_handle(handle));
    return it == menus.end() ? nullptr : it->second.get();
}

FwMenu new_menu(MenuKind kind) {
    auto& s = state();
    auto data = std::make_unique<MenuData>();
    data->id = s.next_menu_id++;
    data->is_popup = kind == MenuKind::Popup;
    // Worked out before the map takes ownership, since `data` is empty after the move.
    FwMenu handle = handle_from_id<FwMenu>(data->id);
    s.menus.emplace(data->id, std::move(data));
    return handle;
}

} // namespace fenwin::wm

namespace fenwin {

using namespace wm;

FwMenu CreateMenu() {
    return new_menu(MenuKind::Bar);
}
FwMenu CreatePopupMenu() {
    return new_menu(MenuKind::Popup);
}

// Destroys a menu and, through recursion, the pop-ups its items open. Returns false for a handle
// that is already dead, which also stops the recursion at a pop-up reached twice.
bool DestroyMenu(FwMenu handle) {
    MenuData* m = menu(handle);
    if (!m) return false;
    // The pop-up handles are copied first, because erasing the menu frees the item list they are
    // read from.
    std::vector<FwMenu> popups;
    for (auto& item : m->items) {
        if (item.popup) popups.push_back(item.popup);
    }
    auto& s = state();
    // An open menu belonging to a window that uses this bar is closed while the data still exists.
    if (s.menu.top) {
        auto* top = window(s.menu.top);
        if (top && top->menu == handle) menu_close();
    }
    // Several windows may share one bar, so each top-level window holding the handle has it
    // cleared.
    for (FwWindow t : s.top_levels) {
        if (auto* w = window(t); w && w->menu == handle) w->menu = nullptr;
    }
    s.menus.erase(m->id);
    for (FwMenu p : popups) DestroyMenu(p);
    return true;
}

bool IsMenu(FwMenu handle) {
    return menu(handle) != nullptr;
}

// The top level is always built as a bar. If building fails, the partly filled menu is destroyed
// and null returned.
FwMenu LoadMenuIndirect(const MenuTemplate& menu_template) {
    FwMenu handle = new_menu(MenuKind::Bar);
    if (!build(*menu(handle), menu_template.items, 0)) {
        DestroyMenu(handle);
        return nullptr;
    }
    return handle;
}

// A null `instance` means the program's own module.
FwMenu LoadMenu(FwModule instance, std::string_view name) {
    const MenuTemplate* t = find_menu_resource(instance ? instance : program_module(), name);
    return t ? LoadMenuIndirect(*t) : nullptr;
}

// Child windows have no menu, and a handle whose menu is gone is reported as null.
FwMenu GetMenu(FwWindow handle) {
    auto* w = window(handle);
    return w && !w->is_child() && menu(w->menu) ? w->menu : nullptr;
}

// Attaches a menu to a top-level window, or detaches it when given null. The previous menu is not
// destroyed; it stays with the caller.
bool SetMenu(FwWindow handle, FwMenu new_menu_handle) {
    auto* w = window(handle);
    if (!w || w->is_child()) return false;
    if (new_menu_handle && !menu(new_menu_handle)) return false;
    if (state().menu.top == handle) menu_close();
    bool had_bar = w->menu != nullptr;
    w->menu = new_menu_handle;
    // Only gaining or losing a bar changes the client area. Swapping one bar for another skips
    // this and just redraws the frame.
    if (had_bar != (new_menu_handle != nullptr)) {
        // The client area changed size.
        refresh_dcs(*w);
        invalidate_subtree(*w);
        Size s = client_size(*w);
        SendMessage(handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(s.width, s.height));
        // The WM_SIZE handler may have destroyed the window, in which case `w` must not be touched
        // again. The menu was set, so the result is still true.
        if (!window(handle)) return true;
    }
    draw_nonclient(*w);
    return true;
}

void DrawMenuBar(FwWindow handle) {
    auto* w = window(handle);
    if (w && !w->is_child() && w->menu) draw_menu_bar(*w);
}

FwMenu GetSubMenu(FwMenu handle, int position) {
    MenuData* m = menu(handle);
    if (!m || position < 0 || std::size_t(position) >= m->items.size()) return nullptr;
    FwMenu popup = m->items[std::size_t(position)].popup;
    return menu(popup) ? popup : nullptr;
}

int GetMenuItemCount(FwMenu handle) {
    MenuData* m = menu(handle);
    return m ? int(m->items.size()) : -1;
}

// Returns -1 for a bad position and also for an item that opens a pop-up, since such an item has
// no command.
int GetMenuItemID(FwMenu handle, int position) {
    MenuData* m = menu(handle);
    if (!m || position < 0 || std::size_t(position) >= m->items.size()) return -1;
    const MenuItem& item = m->items[std::size_t(position)];
    if (item.popup) return -1;
    return item.id;
}

// Sets the check mark when `flags` has MF_CHECKED and clears it otherwise. Returns the earlier
// mark as MF_CHECKED or 0, or -1 if there is no such item.
int CheckMenuItem(FwMenu handle, unsigned item, unsigned flags) {
    Found f = find_item(handle, item, flags);
    if (!f.menu) return -1;
    MenuItem& it = f.menu->items[f.position];
    int old = int(it.flags & MF_CHECKED);
    if (flags & MF_CHECKED)
        it.flags |= MF_CHECKED;
    else
        it.flags &= ~MF_CHECKED;
    return old;
}

int EnableMenuItem(FwMenu handle, unsigned item, unsigned flags) {
    Found f = find_item(handle, item, flags);
    if (!f.menu) return -1;
    MenuItem& it = f.menu->items[f.position];
    int old = int(it.flags & (MF_GRAYED | MF_DISABLED));
    // Both bits are replaced together, so passing neither enables the item again.
    it.flags = (it.flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    // The item may have been found in a menu other than `handle`, so the handle is made from the
    // menu that holds it. Only a bar is permanently on show and needs redrawing.
    if (!f.menu->is_popup) redraw_bars_of(handle_from_id<FwMenu>(f.menu->id));
    return old;
}

int GetMenuState(FwMenu handle, unsigned item, unsigned flags) {
    Found f = find_item(handle, item, flags);
    if (!f.menu) return -1;
    return int(f.menu->items[f.position].flags);
}

std::string GetMenuString(FwMenu handle, unsigned item, unsigned flags) {
    Found f = find_item(handle, item, flags);
    return f.menu ? f.menu->items[f.position].text : std::string();
}

bool AppendMenu(FwMenu handle, unsigned flags, std::uintptr_t id_or_popup, std::string_view text) {
    MenuData* m = menu(handle);
    if (!m) return false;
    MenuItem item;
    if (!make_item(item, flags, id_or_popup, text)) return false;
    m->items.push_back(std::move(item));
    return true;
}

bool InsertMenu(FwMenu handle, unsigned item, unsigned flags, std::uintptr_t id_or_popup,
                std::string_view text) {
    MenuData* m = menu(handle);
    if (!m) return false;
    MenuItem fresh;
    if (!make_item(fresh, flags, id_or_popup, text)) return false;
    if (flags & MF_BYPOSITION) {
        // A position past the end appends: with 3 items, position 10 becomes 3.
        std::size_t at = std::min<std::size_t>(item, m->items.size());
        m->items.insert(m->items.begin() + std::ptrdiff_t(at), std::move(fresh));
        return true;
    }
    // By command, the new item goes just before the match, in whichever nested menu holds it.
    Found f = find_by_command(*m, item);
    if (!f.menu) return false;
    f.menu->items.insert(f.menu->items.begin() + std::ptrdiff_t(f.position), std::move(fresh));
    return true;
}

bool ModifyMenu(FwMenu handle, unsigned item, unsigned flags, std::uintptr_t id_or_popup,
                std::string_view text) {
    Found f = find_item(handle, item, flags);
    if (!f.menu) return false;
    // The replacement is made in full first, so a bad pop-up handle leaves the menu unchanged. It
    // takes nothing over from the old item: a check mark not passed in `flags` is lost.
    MenuItem fresh;
    if (!make_item(fresh, flags, id_or_popup, text)) return false;
    // The menu owned the pop-up it replaces; nothing else refers to it.
    FwMenu replaced = f.menu->items[f.position].popup;
    // Passing the same pop-up again, for example to change only the text, must not destroy it.
    bool kept = replaced && replaced == fresh.popup;
    f.menu->items[f.position] = std::move(fresh);
    if (replaced && !kept) DestroyMenu(replaced);
    return true;
}

// Takes the item out but leaves its pop-up alive, so the caller can attach it elsewhere or destroy
// it. DeleteMenu destroys it too.
bool RemoveMenu(FwMenu handle, unsigned item, unsigned flags) {
    Found f = find_item(handle, item, flags);
    if (!f.menu) return false;
    f.menu->items.erase(f.menu->items.begin() + std::ptrdiff_t(f.position));
    return true;
}

bool DeleteMenu(FwMenu handle, unsigned item, unsigned flags) {
    Found f = find_item(handle, item, flags);
    if (!f.menu) return false;
    // Read before the erase, which frees the item.
    FwMenu popup = f.menu->items[f.position].popup;
    f.menu->items.erase(f.menu->items.begin() + std::ptrdiff_t(f.position));
    if (popup) DestroyMenu(popup);
    return true;
}

} // namespace fenwin
