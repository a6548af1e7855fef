// The menu bar and its pop-ups on screen: layout, drawing, and choosing with the mouse or
// the keyboard. A pop-up is drawn into its window's framebuffer over the client area; the
// pixels under it are kept and put back when it closes, and window device contexts leave
// it out while it is open.
#include "window/wm.h"

#include <algorithm>

namespace fenwin::wm {

namespace {

constexpr int bar_padding = 7;
constexpr int item_height = 18;
constexpr int separator_height = 8;
constexpr int check_area = 20;
constexpr int right_margin = 20;
constexpr std::size_t max_levels = 16;

// In window coordinates, which are also framebuffer coordinates. With a border of 1, a caption of
// 20 and a bar of 19, the bar spans rows 21 up to, but not including, 40.
Rect bar_rect(const WindowData& top) {
    Frame f = frame_of(top);
    int y = f.border + f.caption;
    return {f.border, y, top.rect.width() - f.border, y + f.menu_bar};
}

// An item with a pop-up is not selectable: it leads on and sends no command. Separators and greyed
// or disabled items are neither selectable nor able to open.
bool selectable(const MenuItem& item) {
    return !(item.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED)) && !item.popup;
}

// The handle is looked up as well, since the program may have deleted the sub-menu while the item
// still names it.
bool opens_popup(const MenuItem& item) {
    return item.popup && !(item.flags & (MF_GRAYED | MF_DISABLED)) && menu(item.popup);
}

// Starts below a margin of 2. For a plain item, a separator and a plain item, index 2 gives 2 + 18
// + 8 = 28. An index equal to the item count gives the end of the last item.
int popup_item_top(const MenuData& popup, int index) {
    int y = 2;
    for (int i = 0; i < index && std::size_t(i) < popup.items.size(); ++i)
        y += (popup.items[std::size_t(i)].flags & MF_SEPARATOR) ? separator_height : item_height;
    return y;
}

Size popup_size(const MenuData& popup) {
    int width = 60;
    for (const auto& item : popup.items) {
        std::string_view text = item.text;
        std::size_t tab = text.find('\t');
        // Text before a tab is the label, text after it the key hint. With no tab, substr() up to
        // npos takes the whole text.
        int w = ui::text_width(text.substr(0, tab), ui::Mnemonics::Underlined, ui::font());
        if (tab != std::string_view::npos)
            w += 24 + ui::text_width(text.substr(tab + 1), ui::Mnemonics::Literal, ui::font());
        // A label of 50 with a hint of 40 needs 50 + 24 + 40 = 114, and 154 with both side areas.
        // No pop-up is narrower than 60.
        width = std::max(width, w + check_area + right_margin);
    }
    return {width, popup_item_top(popup, int(popup.items.size())) + 2};
}

// Gives -1 outside and in the margins. A separator's index can be returned: draw_popup() shows no
// highlight on it and choose() refuses it.
int popup_item_at(const OpenPopup& open, const MenuData& popup, Point framebuffer_point) {
    if (!open.rect.contains(framebuffer_point)) return -1;
    int y = framebuffer_point.y - open.rect.top;
    for (std::size_t i = 0; i < popup.items.size(); ++i) {
        int top = popup_item_top(popup, int(i));
        int h = (popup.items[i].flags & MF_SEPARATOR) ? separator_height : item_height;
        if (y >= top && y < top + h) return int(i);
    }
    return -1;
}

void draw_check(DeviceContext& dc, int x, int y, Color color) {
    // A tick: two strokes two pixels thick.
    for (int i = 0; i < 3; ++i)
        dc.fill_rect({x + i, y + 3 + i, x + i + 1, y + 5 + i}, color, RasterMode::Copy);
    // The first stroke falls over three columns and this one rises over five, making the tick
    // eight pixels wide.
    for (int i = 0; i < 5; ++i)
        dc.fill_rect({x + 3 + i, y + 4 - i, x + 4 + i, y + 6 - i}, color, RasterMode::Copy);
}

// Repaints the whole pop-up straight into the framebuffer, and does nothing if the level, window
// or menu has gone.
void draw_popup(std::size_t level) {
    auto& t = state().menu;
    auto* top = window(t.top);
    if (!top || level >= t.popups.size() || !top->framebuffer) return;
    const OpenPopup& open = t.popups[level];
    MenuData* popup = menu(open.menu);
    if (!popup) return;
    auto dc = DeviceContext::create_for_surface(*top->framebuffer, {});
    if (!dc) return;
    // Pop-ups opened from this one lie on top of it.
    Region clip(open.rect);
    for (std::size_t above = level + 1; above < t.popups.size(); ++above)
        clip.subtract(t.popups[above].rect);
    dc->set_device_clip(clip);
    Rect r = open.rect;
    dc->fill_rect(r, ui::face, RasterMode::Copy);
    ui::frame_rect(*dc, r, ui::text);
    Font& font = ui::font();
    int text_h = font.metrics().height;
    for (std::size_t i = 0; i < popup->items.size(); ++i) {
        const MenuItem& item = popup->items[i];
        int y = r.top + popup_item_top(*popup, int(i));
        if (item.flags & MF_SEPARATOR) {
            // A groove in the middle of the 8 rows: shadow on row 3, light on row 4.
            int mid = y + separator_height / 2 - 1;
            dc->fill_rect({r.left + 2, mid, r.right - 2, mid + 1}, ui::shadow, RasterMode::Copy);
            dc->fill_rect({r.left + 2, mid + 1, r.right - 2, mid + 2}, ui::light, RasterMode::Copy);
            continue;
        }
        bool lit = int(i) == open.highlighted;
        Color color = (item.flags & (MF_GRAYED | MF_DISABLED)) ? ui::grey_text : ui::text;
        if (lit) {
            dc->fill_rect({r.left + 2, y, r.right - 2, y + item_height}, ui::highlight,
                          RasterMode::Copy);
            // A greyed item can be highlighted but keeps its grey text, so it still looks
            // unavailable.
            if (!(item.flags & MF_GRAYED)) color = ui::highlight_text;
        }
        int text_y = y + (item_height - text_h) / 2;
        if (item.flags & MF_CHECKED) draw_check(*dc, r.left + 6, y + 5, color);
        std::string_view text = item.text;
        std::size_t tab = text.find('\t');
        ui::draw_text(*dc, {r.left + check_area, text_y}, text.substr(0, tab), color,
                      ui::Mnemonics::Underlined, font);
        if (tab != std::string_view::npos) {
            std::string_view keys = text.substr(tab + 1);
            int w = ui::text_width(keys, ui::Mnemonics::Literal, font);
            // Right-aligned, ending 10 pixels before the edge, just where the sub-menu arrow
            // begins.
            ui::draw_text(*dc, {r.right - right_margin / 2 - w, text_y}, keys, color,
                          ui::Mnemonics::Literal, font);
        }
        if (item.popup) {
            // The arrow is four columns of 7, 5, 3 and 1 pixels, pointing right.
            int ax = r.right - 10, ay = y + item_height / 2;
            for (int k = 0; k < 4; ++k)
                dc->fill_rect({ax + k, ay - 3 + k, ax + k + 1, ay + 4 - k}, color,
                              RasterMode::Copy);
        }
    }
}

// Puts back what lay under the pop-ups from `level` on, deepest first.
void close_from(std::size_t level) {
    // The order matters: a deeper pop-up may have saved pixels of the one below it, so restoring
    // the lower one first would bring part of it back. If the window is gone, the levels are
    // dropped without drawing.
    auto& t = state().menu;
    auto* top = window(t.top);
    while (t.popups.size() > level) {
        OpenPopup& open = t.popups.back();
        if (top && top->framebuffer && open.saved) {
            // Clipped again because the framebuffer may have changed size since the pixels were
            // saved.
            Rect r = open.rect.intersected(top->framebuffer->bounds());
            for (int y = r.top; y < r.bottom; ++y)
                std::copy_n(open.saved->row(y - open.rect.top) + (r.left - open.rect.left),
                            r.width(), top->framebuffer->row(y) + r.left);
            top->framebuffer->note_change(r);
        }
        t.popups.pop_back();
    }
    // Comes after the levels are removed, so the window's device contexts take the uncovered area
    // back in.
    if (top) refresh_dcs(*top);
}

// Steps round the ends and skips separators, but not greyed items. Adding n handles the negative
// remainder: with 5 items, from 0 by -1 gives 4, and from -1 by 1 gives 0. -1 means there is
// nothing but separators.
int next_selectable(const MenuData& popup, int from, int step) {
    int n = int(popup.items.size());
    if (n == 0) return -1;
    int i = from;
    for (int k = 0; k < n; ++k) {
        i = ((i + step) % n + n) % n;
        if (!(popup.items[std::size_t(i)].flags & MF_SEPARATOR)) return i;
    }
    return -1;
}

// Shows `popup_handle` at `at` (its top left, moved inside the framebuffer) as the next level.
bool push_popup(WindowData& top, FwMenu popup_handle, Point at, Rect avoid, OpenedBy opened_by) {
    paint_owed_frame(top); // what the pop-up covers is kept and given back when it closes
    auto& t = state().menu;
    // Bounds the nesting, which also stops a menu that contains itself from opening without end.
    if (t.popups.size() >= max_levels) return false;
    // The owner may destroy itself while it prepares the pop-up.
    FwWindow handle = top.handle;
    auto keep = window_ref(handle);
    SendMessage(handle, WM_INITMENUPOPUP, WParam(popup_handle), t.bar_item);
    // The procedure may also have closed the menu or moved it to another window; the pop-up then
    // no longer has a place.
    if (!window(handle) || t.top != handle) return false;
    // Looked up and measured only after the message, because the program may change the items
    // while handling it.
    MenuData* popup = menu(popup_handle);
    if (!popup) return false;
    Size size = popup_size(*popup);
    Rect fb = top.framebuffer->bounds();
    int x = at.x, y = at.y;
    // A pop-up that does not fit on the right opens to the left of the item it came from.
    if (x + size.width > fb.right && !avoid.is_empty()) x = avoid.left - size.width;
    // In a framebuffer 300 wide, a pop-up of 120 asked for at 268 beside an item area starting at
    // 150 opens at 30. One too large for the framebuffer is pinned to 0 and cut off at the far
    // edge.
    x = std::max(0, std::min(x, fb.right - size.width));
    y = std::max(0, std::min(y, fb.bottom - size.height));
    OpenPopup open;
    open.menu = popup_handle;
    open.rect = Rect::from_size({x, y}, size).intersected(fb);
    // At least 1 by 1, so an empty rectangle still asks for a valid bitmap.
    open.saved = Bitmap::create(std::max(1, open.rect.width()), std::max(1, open.rect.height()));
    if (open.saved) {
        for (int row = open.rect.top; row < open.rect.bottom; ++row)
            std::copy_n(top.framebuffer->row(row) + open.rect.left, open.rect.width(),
                        open.saved->row(row - open.rect.top));
    }
    // The keyboard needs a starting item, so the first non-separator is lit. With the pointer, the
    // next move decides.
    if (opened_by == OpenedBy::Keyboard) open.highlighted = next_selectable(*popup, -1, 1);
    t.popups.push_back(std::move(open));
    // After the level is added, so window device contexts already leave its area out, and after
    // the pixels under it are saved.
    refresh_dcs(top);
    draw_popup(t.popups.size() - 1);
    top.framebuffer->note_change(t.popups.back().rect);
    return true;
}

// Opens the pop-up under item `index` of the pop-up at `level`, closing deeper ones.
bool open_sub_popup(WindowData& top, std::size_t level, int index, OpenedBy opened_by) {
    auto& t = state().menu;
    if (level >= t.popups.size()) return false;
    // Deeper levels go first, so the new pop-up becomes exactly level + 1.
    close_from(level + 1);
    MenuData* popup = menu(t.popups[level].menu);
    if (!popup || index < 0 || std::size_t(index) >= popup->items.size()) return false;
    const MenuItem& item = popup->items[std::size_t(index)];
    if (!opens_popup(item)) return false;
    // A copy, because adding a level may move the elements of `popups`.
    Rect from = t.popups[level].rect;
    // Taking off the margin of 2 lines up the rows: item 1 starts at 20, the new pop-up at 18, and
    // its first item at 20 again. Sideways the two overlap by 2 pixels.
    int y = from.top + popup_item_top(*popup, index) - 2;
    return push_popup(top, item.popup, {from.right - 2, y}, from, opened_by);
}

void set_highlight(std::size_t level, int index) {
    auto& t = state().menu;
    // The same index again draws nothing, so moves within one item cost no repaint.
    if (level >= t.popups.size() || t.popups[level].highlighted == index) return;
    t.popups[level].highlighted = index;
    draw_popup(level);
}

void choose(std::size_t level, int index) {
    auto& t = state().menu;
    if (level >= t.popups.size()) return;
    MenuData* popup = menu(t.popups[level].menu);
    if (!popup || index < 0 || std::size_t(index) >= popup->items.size()) return;
    const MenuItem& item = popup->items[std::size_t(index)];
    // A separator, a greyed item or one with a sub-menu leaves the menu open and sends nothing.
    if (!selectable(item)) return;
    // The id and owner are taken out first, since menu_close() clears the owner. The command is
    // posted after closing, so the program handles it with the menu gone.
    std::uint16_t id = item.id;
    FwWindow owner = t.top;
    menu_close();
    PostMessage(owner, WM_COMMAND, id, 0);
}

// The first match wins. `c` is expected in upper case, as upper() makes it for letters.
int bar_item_with_mnemonic(const MenuData& bar, char c) {
    for (std::size_t i = 0; i < bar.items.size(); ++i) {
        if (ui::mnemonic_of(bar.items[i].text) == c) return int(i);
    }
    return -1;
}

char upper(int key) {
    if (key >= 'a' && key <= 'z') return char(key - 'a' + 'A');
    return char(key);
}

} // namespace

// Gives one rectangle for each bar item, under the same index, or none without a menu. Drawing and
// hit testing share it, so they agree. A text 30 wide takes 44 with its padding.
void menu_bar_layout(WindowData& top, std::vector<Rect>& items) {
    items.clear();
    MenuData* bar = menu(top.menu);
    if (!bar) return;
    Rect r = bar_rect(top);
    int x = r.left + 2;
    for (const auto& item : bar->items) {
        int w = ui::text_width(item.text, ui::Mnemonics::Underlined, ui::font()) + 2 * bar_padding;
        items.push_back({x, r.top + 1, x + w, r.bottom - 1});
        x += w;
    }
}

int menu_bar_hit(WindowData& top, Point window_point) {
    std::vector<Rect> items;
    menu_bar_layout(top, items);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].contains(window_point)) return int(i);
    }
    return -1;
}

void draw_menu_bar(WindowData& top) {
    if (top.frame_owed) {
        paint_owed_frame(top); // paints the bar too
        return;
    }
    MenuData* bar = menu(top.menu);
    Frame f = frame_of(top);
    if (!bar || !f.menu_bar || !top.framebuffer) return;
    auto dc = DeviceContext::create_for_surface(*top.framebuffer, {});
    if (!dc) return;
    Rect r = bar_rect(top);
    dc->fill_rect(r, ui::face, RasterMode::Copy);
    dc->fill_rect({r.left, r.bottom - 1, r.right, r.bottom}, ui::text, RasterMode::Copy);
    std::vector<Rect> items;
    menu_bar_layout(top, items);
    auto& t = state().menu;
    Font& font = ui::font();
    int text_h = font.metrics().height;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const MenuItem& item = bar->items[i];
        // An item is lit as soon as tracking reaches it, even with no pop-up open, as after F10.
        bool lit = t.top == top.handle && t.bar_item == int(i);
        Color color = (item.flags & (MF_GRAYED | MF_DISABLED)) ? ui::grey_text : ui::text;
        if (lit) {
            dc->fill_rect(items[i], ui::highlight, RasterMode::Copy);
            color = ui::highlight_text;
        }
        ui::draw_text(
            *dc, {items[i].left + bar_padding, items[i].top + (items[i].height() - text_h) / 2},
            item.text, color, ui::Mnemonics::Underlined, font);
    }
}

// True means the item was dealt with, not that a pop-up is open: a command item or a greyed one
// also returns true. False means there is no such item or the pop-up could not open.
bool menu_open_popup(WindowData& top, int bar_item, OpenedBy opened_by) {
    auto& t = state().menu;
    // Tracking that has only lit the bar in this window is kept; an open pop-up or another
    // window's menu is closed first.
    if (t.top && (t.top != top.handle || t.open())) menu_close();
    MenuData* bar = menu(top.menu);
    if (!bar || bar_item < 0 || std::size_t(bar_item) >= bar->items.size()) return false;
    FwWindow handle = top.handle;
    // A copy, since closing the menu or preparing the pop-up may let the program change the items.
    MenuItem item = bar->items[std::size_t(bar_item)];
    // Set before push_popup(), which passes the bar item to the procedure and gives up if the
    // owner is no longer this window.
    t.top = handle;
    t.bar_item = bar_item;
    if (!opens_popup(item)) {
        // A bar item without a pop-up is chosen at once (when it is enabled).
        menu_close();
        if (!item.popup && !(item.flags & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR)))
            PostMessage(handle, WM_COMMAND, item.id, 0);
        return true;
    }
    std::vector<Rect> items;
    menu_bar_layout(top, items);
    draw_menu_bar(top);
    // Opens at the item's left edge, right under the bar. The empty `avoid` means it is shifted to
    // fit rather than flipped to the left.
    if (!push_popup(top, item.popup, {items[std::size_t(bar_item)].left, bar_rect(top).bottom}, {},
                    opened_by)) {
        // Takes the highlight off the bar again, since nothing opened under it.
        menu_close();
        return false;
    }
    return true;
}

void menu_close() {
    auto& t = state().menu;
    // Found before the owner is cleared, and close_from() needs the owner too in order to restore
    // the pixels. The bar is redrawn last, when no item counts as lit. With no menu open the call
    // is harmless.
    auto* top = window(t.top);
    close_from(0);
    t.top = nullptr;
    t.bar_item = -1;
    if (top) draw_menu_bar(*top);
}

bool menu_handle_mouse(const InputEvent& event, WindowData& top) {
    auto& t = state().menu;
    bool press = event.kind == InputEvent::Kind::MouseButton && event.action == ButtonAction::Press;
    bool release =
        event.kind == InputEvent::Kind::MouseButton && event.action == ButtonAction::Release;
    // While no menu is open, only a left press on a bar item is taken; a false result lets mouse()
    // go on with the event.
    if (!t.top) {
        if (!press || event.button != MouseButton::Left || !top.menu) return false;
        int hit = menu_bar_hit(top, event.point);
        if (hit < 0) return false;
        menu_open_popup(top, hit, OpenedBy::Pointer);
        return true;
    }
    if (t.top != top.handle) {
        // A press in another window closes the menu and is used up by that; moves and releases
        // there pass through.
        if (press) menu_close();
        return press;
    }
    // The deepest pop-up under the pointer takes it.
    for (std::size_t level = t.popups.size(); level-- > 0;) {
        if (!t.popups[level].rect.contains(event.point)) continue;
        MenuData* popup = menu(t.popups[level].menu);
        if (!popup) return true;
        int index = popup_item_at(t.popups[level], *popup, event.point);
        set_highlight(level, index);
        bool is_sub = index >= 0 && opens_popup(popup->items[std::size_t(index)]);
        if (is_sub) {
            // Moves within the item keep its open sub-menu; reopening it each time would send
            // WM_INITMENUPOPUP again and redraw it.
            bool already = level + 1 < t.popups.size() &&
                           t.popups[level + 1].menu == popup->items[std::size_t(index)].popup;
            if (!already) open_sub_popup(top, level, index, OpenedBy::Pointer);
        } else {
            close_from(level + 1);
            // The choice falls on release, so both press, drag and release and two separate clicks
            // work. An index of -1 is ignored by choose().
            if (release) choose(level, index);
        }
        return true;
    }
    int hit = menu_bar_hit(top, event.point);
    if (hit >= 0) {
        if (press) {
            // A second press on the open item closes the menu.
            if (hit == t.bar_item && t.open())
                menu_close();
            else
                menu_open_popup(top, hit, OpenedBy::Pointer);
        } else if (!release && hit != t.bar_item && t.open()) {
            // With a pop-up open, sliding along the bar switches to the item under the pointer;
            // with only the bar lit, it does not.
            menu_open_popup(top, hit, OpenedBy::Pointer);
        }
        return true;
    }
    if (press) {
        // A press elsewhere only closes the menu; the window beneath never sees it.
        menu_close();
        return true;
    }
    // Off the pop-ups and the bar, the deepest pop-up loses its highlight but stays open.
    if (!release && t.open()) set_highlight(t.popups.size() - 1, -1);
    return true;
}

// True means the key was used. A closed menu reacts to F10 and to Alt with a letter or digit; an
// open one takes whatever key it is given.
bool menu_handle_key(int key, Alt alt, WindowData& top) {
    auto& t = state().menu;
    MenuData* bar = menu(top.menu);
    if (!t.top) {
        if (!bar) return false;
        if (key == VK_F10) {
            // F10 lights the first item without opening it; arrows, Enter or a mnemonic go on from
            // there.
            t.top = top.handle;
            t.bar_item = 0;
            draw_menu_bar(top);
            return true;
        }
        if (alt == Alt::Held && ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))) {
            int hit = bar_item_with_mnemonic(*bar, upper(key));
            if (hit < 0) return false;
            menu_open_popup(top, hit, OpenedBy::Keyboard);
            return true;
        }
        return false;
    }
    // The program may have removed or emptied the bar during tracking. Leaving here also keeps the
    // item count used as a divisor below from being zero.
    if (t.top != top.handle || !bar || bar->items.empty()) {
        menu_close();
        return true;
    }
    int count = int(bar->items.size());
    std::size_t deepest = t.popups.size();
    MenuData* popup = deepest ? menu(t.popups[deepest - 1].menu) : nullptr;
    int lit = deepest ? t.popups[deepest - 1].highlighted : -1;
    // The program may have deleted items while the pop-up was open.
    if (!popup || lit >= int(popup->items.size())) lit = -1;
    switch (key) {
    case VK_ESCAPE:
        // Back one pop-up; from the bar's own pop-up, out of the menu.
        if (deepest > 1)
            close_from(deepest - 1);
        else
            menu_close();
        return true;
    case VK_MENU:
    case VK_F10:
        menu_close();
        return true;
    case VK_RIGHT:
        // Right enters a sub-menu if the lit item has one, and otherwise moves along the bar.
        if (popup && lit >= 0 && opens_popup(popup->items[std::size_t(lit)])) {
            open_sub_popup(top, deepest - 1, lit, OpenedBy::Keyboard);
            return true;
        }
        [[fallthrough]];
    case VK_LEFT: {
        // Left steps out of a sub-menu; only from the bar's own pop-up does it move along the bar.
        if (key == VK_LEFT && deepest > 1) {
            close_from(deepest - 1);
            return true;
        }
        // Wraps both ways: with 4 items, Left from 0 gives (-1 + 4) % 4 = 3 and Right from 3 gives
        // 0.
        int next = ((t.bar_item + (key == VK_LEFT ? -1 : 1)) % count + count) % count;
        if (t.open()) {
            menu_open_popup(top, next, OpenedBy::Keyboard);
        } else {
            t.bar_item = next;
            draw_menu_bar(top);
        }
        return true;
    }
    case VK_UP:
    case VK_DOWN:
        if (popup) {
            // With nothing lit, Up starts from 0 so that one step back reaches the last item;
            // starting from -1 it would land one short. Down from -1 reaches the first.
            set_highlight(deepest - 1, next_selectable(*popup, lit < 0 && key == VK_UP ? 0 : lit,
                                                       key == VK_UP ? -1 : 1));
        } else {
            menu_open_popup(top, t.bar_item, OpenedBy::Keyboard);
        }
        return true;
    case VK_RETURN:
        if (!popup) {
            menu_open_popup(top, t.bar_item, OpenedBy::Keyboard);
        } else if (lit >= 0 && opens_popup(popup->items[std::size_t(lit)])) {
            open_sub_popup(top, deepest - 1, lit, OpenedBy::Keyboard);
        } else {
            // With nothing lit the index is -1, so Enter does nothing and the menu stays open.
            choose(deepest - 1, lit);
        }
        return true;
    default:
        break;
    }
    char c = upper(key);
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
        if (popup) {
            for (std::size_t i = 0; i < popup->items.size(); ++i) {
                // Only the deepest pop-up is searched, and its first match is taken. If that item
                // is greyed nothing is sent, but the key is still used up.
                if (ui::mnemonic_of(popup->items[i].text) != c) continue;
                if (opens_popup(popup->items[i])) {
                    set_highlight(deepest - 1, int(i));
                    open_sub_popup(top, deepest - 1, int(i), OpenedBy::Keyboard);
                } else {
                    choose(deepest - 1, int(i));
                }
                return true;
            }
        } else {
            int hit = bar_item_with_mnemonic(*bar, c);
            if (hit >= 0) menu_open_popup(top, hit, OpenedBy::Keyboard);
        }
    }
    // Keys without a meaning here are used up too, so none reaches the focus window while the menu
    // is open.
    return true;
}

} // namespace fenwin::wm

namespace fenwin {

bool OpenMenuPopup(FwWindow handle, int position) {
    // Kept for the call: the window's procedure may destroy it on WM_INITMENUPOPUP.
    auto w = wm::window_ref(handle);
    if (!w || w->is_child()) return false;
    // A negative position closes this window's menu only, and succeeds even if none is open.
    if (position < 0) {
        if (wm::state().menu.top == handle) wm::menu_close();
        return true;
    }
    // Refusing items without a pop-up keeps this call from posting a command, which
    // menu_open_popup() would do for them.
    if (!GetSubMenu(w->menu, position)) return false;
    return wm::menu_open_popup(*w, position, wm::OpenedBy::Keyboard);
}

int OpenMenuPosition(FwWindow handle) {
    auto& t = wm::state().menu;
    // A bar that is lit without an open pop-up counts as closed and gives -1.
    return (t.top == handle && t.open()) ? t.bar_item : -1;
}

} // namespace fenwin
