// Painting: invalid regions, visible regions, window device contexts, begin and end of
// painting, and handing framebuffers to the backend.
#include "window/wm.h"

#include <algorithm>
#include <new>
#include <unordered_map>

namespace fenwin::wm {

namespace {

// Which window each window device context belongs to (for present_dc_now).
std::unordered_map<const DeviceContext*, FwWindow>& dc_owners() {
    // borrow_dc and note_own_dc add entries; give_back_dc and release_dcs remove them. An entry
    // must not outlive its context, since a later context could get the same address.
    static std::unordered_map<const DeviceContext*, FwWindow> owners;
    return owners;
}

Rect client_in_framebuffer(const WindowData& w) {
    return Rect::from_size(client_origin_in_framebuffer(w), client_size(w));
}

// Sets surface, origin and clip anew from the window's present state. It has to run again whenever
// the framebuffer is replaced or the window, its parents or what covers it change.
void point_dc_at(WindowData& w, DeviceContext& dc, const Region* paint_region) {
    WindowData* top = top_level_of(w);
    Bitmap* fb = top ? top->framebuffer.get() : nullptr;
    Point origin = client_origin_in_framebuffer(w);
    dc.set_surface(fb, origin);
    Region clip = visible_region(w);
    // paint_region is in client coordinates and the clip in framebuffer coordinates: with the
    // origin at (4, 24), a region starting at (5, 5) moves to (9, 29).
    if (paint_region) clip.intersect(paint_region->translated(origin.x, origin.y));
    dc.set_device_clip(clip);
}

void refresh_tree(WindowData& w) {
    // A context in use between BeginPaint and EndPaint keeps its paint region through a refresh;
    // without this, a move or a new child during painting would widen its clip.
    if (w.own_dc)
        point_dc_at(w, *w.own_dc,
                    w.painting && w.paint_dc == w.own_dc.get() ? &w.paint_region : nullptr);
    for (auto& dc : w.borrowed_dcs)
        point_dc_at(w, *dc, w.painting && w.paint_dc == dc.get() ? &w.paint_region : nullptr);
    for (FwWindow c : w.children) {
        if (auto* child = window(c)) refresh_tree(*child);
    }
}

// Looks at a window before its children, so a parent paints first and its children draw over it. A
// hidden or dying window rules out its whole subtree.
FwWindow find_in_tree(WindowData& w, FwWindow filter) {
    if (!w.visible || w.destroying) return nullptr;
    if (!w.invalid.is_empty() && (!filter || is_in_subtree(w.handle, filter))) return w.handle;
    for (FwWindow c : w.children) {
        auto* child = window(c);
        if (!child) continue;
        if (FwWindow found = find_in_tree(*child, filter)) return found;
    }
    return nullptr;
}

DeviceContext* borrow_dc(WindowData& w) {
    // The stock bitmap just serves to create the context; point_dc_at then gives it the window's
    // real surface.
    auto dc = DeviceContext::create_for_surface(DeviceContext::stock_bitmap(), {});
    if (!dc) return nullptr;
    // The raw pointer stays good when the list grows, since the list holds owning pointers and not
    // the contexts themselves.
    DeviceContext* raw = dc.get();
    w.borrowed_dcs.push_back(std::move(dc));
    dc_owners()[raw] = w.handle;
    point_dc_at(w, *raw, nullptr);
    return raw;
}

bool give_back_dc(WindowData& w, DeviceContext* dc) {
    auto& list = w.borrowed_dcs;
    auto it = std::find_if(list.begin(), list.end(), [dc](auto& d) { return d.get() == dc; });
    if (it == list.end()) return false;
    dc_owners().erase(dc);
    list.erase(it);
    return true;
}

} // namespace

// Works in framebuffer coordinates: the client area is cut to each ancestor's client area, then
// what lies on top is subtracted. A hidden window or one without a framebuffer gets an empty
// region, so its drawing is clipped away.
Region visible_region(const WindowData& w) {
    if (!is_shown(w)) return {};
    auto* top = top_level_of(const_cast<WindowData&>(w));
    if (!top || !top->framebuffer) return {};
    Rect r = client_in_framebuffer(w).intersected(top->framebuffer->bounds());
    for (const WindowData* a = &w; a->is_child();) {
        a = window(a->parent);
        if (!a) return {};
        r = r.intersected(client_in_framebuffer(*a));
    }
    if (r.is_empty()) return {};
    Region region(r);
    for (const WindowData* at = &w; at->is_child();) {
        auto* parent = window(at->parent);
        if (!parent) break;
        // Tested at each level up to the top, because a sibling lying over an ancestor covers this
        // window too.
        if (at->style & WS_CLIPSIBLINGS) {
            // Children are listed from bottom to top, so the siblings above are those that come
            // after this window's own entry.
            bool above = false;
            for (FwWindow c : parent->children) {
                if (c == at->handle) {
                    above = true;
                    continue;
                }
                auto* sibling = window(c);
                if (above && sibling && sibling->visible && !sibling->destroying)
                    region.subtract(window_in_framebuffer(*sibling));
            }
        }
        at = parent;
    }
    // Direct children are enough, as deeper ones are cut to the area of their parents.
    if (w.style & WS_CLIPCHILDREN) {
        for (FwWindow c : w.children) {
            auto* child = window(c);
            if (child && child->visible && !child->destroying)
                region.subtract(window_in_framebuffer(*child));
        }
    }
    auto& menu = state().menu;
    if (menu.top == top->handle) {
        for (const auto& popup : menu.popups) region.subtract(popup.rect);
    }
    return region;
}

void refresh_dcs(WindowData& top) {
    refresh_tree(top);
}

// A parent without WS_CLIPCHILDREN draws over its children, so they have to be repainted along
// with it.
Children children_of(const WindowData& w) {
    return (w.style & WS_CLIPCHILDREN) ? Children::Left : Children::Covered;
}

// The region is in client coordinates and is cut to the client area first; if nothing remains,
// neither this window nor its children are touched.
void invalidate_client(WindowData& w, const Region& client_region, Erase erase, Children children) {
    Size s = client_size(w);
    Region r = client_region;
    r.intersect(Rect{0, 0, s.width, s.height});
    if (r.is_empty()) return;
    w.invalid.unite(r);
    // The flag is set but not cleared here, so a later call without erasing does not cancel an
    // erase still due.
    if (erase == Erase::Background) w.erase_pending = true;
    if (children == Children::Left) return;
    for (FwWindow c : w.children) {
        auto* child = window(c);
        if (!child || !child->visible) continue;
        Point o{child->rect.left, child->rect.top};
        Rect inner = client_in_window(*child);
        // Shifts the region into the child's client coordinates. For a child at (10, 20) with a
        // 1-pixel border, the parent's point (15, 30) becomes (4, 9).
        Region part = r.translated(-o.x - inner.left, -o.y - inner.top);
        invalidate_client(*child, part, erase, children_of(*child));
    }
}

// Replaces the invalid region outright, as the whole client area includes whatever was invalid. It
// goes down to visible children whatever WS_CLIPCHILDREN says.
void invalidate_subtree(WindowData& w) {
    Size s = client_size(w);
    if (s.width > 0 && s.height > 0) {
        w.invalid = Region(Rect{0, 0, s.width, s.height});
        w.erase_pending = true;
    }
    for (FwWindow c : w.children) {
        if (auto* child = window(c); child && child->visible) invalidate_subtree(*child);
    }
}

// Must be called while w still has its old rectangle and is still visible, since that is the area
// uncovered. Children::Covered makes siblings beneath repaint too, whatever the parent's style.
void invalidate_parent_area(WindowData& w) {
    auto* parent = window(w.parent);
    if (!parent || !w.is_child()) return;
    invalidate_client(*parent, Region(w.rect), Erase::Background, Children::Covered);
}

FwWindow find_window_to_paint(FwWindow filter) {
    auto& s = state();
    // The last top-level window is the topmost, so painting starts from the front.
    for (auto it = s.top_levels.rbegin(); it != s.top_levels.rend(); ++it) {
        auto* top = window(*it);
        if (!top || top->minimized) continue;
        if (FwWindow found = find_in_tree(*top, filter)) return found;
    }
    return nullptr;
}

// Leaves own_dc itself alive; DestroyWindow resets it afterwards, once its address has been taken
// out of the map.
void release_dcs(WindowData& w) {
    for (auto& dc : w.borrowed_dcs) dc_owners().erase(dc.get());
    w.borrowed_dcs.clear();
    if (w.own_dc) dc_owners().erase(w.own_dc.get());
}

FwWindow window_of_dc(const DeviceContext* dc) {
    auto& owners = dc_owners();
    auto it = owners.find(dc);
    return it == owners.end() ? nullptr : it->second;
}

// Called on each use of an own context, not at creation; repeating it just writes the same entry.
void note_own_dc(WindowData& w) {
    if (w.own_dc) dc_owners()[w.own_dc.get()] = w.handle;
}

void present_if_changed(WindowData& top, Presenting presenting) {
    auto& b = backend::current();
    if (!b.present || !top.native || !top.framebuffer || top.minimized || !top.visible) return;
    // Equal counts mean the backend already has these pixels. Setting presented_count to all ones,
    // as resizing and showing do, makes the window due again.
    if (top.framebuffer->change_count() == top.presented_count) return;
    const Bitmap* picture = device_framebuffer(top);
    if (!picture) return;
    // The count is recorded only when the backend reports success; otherwise the window stays due
    // for the next round.
    if (b.present(top.native, *picture, presenting == Presenting::Now))
        top.presented_count = top.framebuffer->change_count();
}

void present_all_due() {
    auto& b = backend::current();
    if (!b.present) return;
    // Goes through a copy of the list and looks each handle up again, so the list may change while
    // pictures are handed over.
    for (FwWindow t : std::vector<FwWindow>(state().top_levels)) {
        if (auto* top = window(t)) present_if_changed(*top, Presenting::WhenDue);
    }
}

// Tests the same conditions as present_if_changed, without presenting; the two must be kept in
// step.
bool presents_pending() {
    auto& b = backend::current();
    if (!b.present) return false;
    for (FwWindow t : state().top_levels) {
        auto* top = window(t);
        if (top && top->native && top->framebuffer && top->visible && !top->minimized &&
            top->framebuffer->change_count() != top->presented_count)
            return true;
    }
    return false;
}

} // namespace fenwin::wm

namespace fenwin {

using namespace wm;

FwDC BeginPaint(FwWindow handle, PaintRecord* paint) {
    auto* w = window(handle);
    if (!w) return nullptr;
    PaintRecord record;
    Size s = client_size(*w);
    // The client area may have shrunk since the region was recorded, so it is cut to the present
    // size.
    Region invalid = w->invalid;
    invalid.intersect(Rect{0, 0, s.width, s.height});
    Rect bounds = invalid.bounds();
    record.dc_serial = ++state().paint_serial;
    // The record holds 16-bit fields; clamping turns 40000 into 32767 instead of letting it wrap
    // to a negative number.
    record.left = std::int16_t(std::clamp(bounds.left, -32768, 32767));
    record.top = std::int16_t(std::clamp(bounds.top, -32768, 32767));
    record.right = std::int16_t(std::clamp(bounds.right, -32768, 32767));
    record.bottom = std::int16_t(std::clamp(bounds.bottom, -32768, 32767));
    // Emptied before any message is sent, so whatever the erase handler invalidates is kept for
    // the next paint.
    w->invalid.clear();
    bool erase = w->erase_pending;
    w->erase_pending = false;

    DeviceContext* dc = w->own_dc ? w->own_dc.get() : borrow_dc(*w);
    if (!dc) return nullptr;
    note_own_dc(*w);
    w->painting = true;
    // UpdateWindow compares this count to learn whether the procedure painted at all.
    ++w->begin_paints;
    w->paint_dc = dc;
    w->paint_region = invalid;
    // Runs after painting, paint_dc and paint_region are set, so that a refresh during the erase
    // message arrives at the same clip.
    point_dc_at(*w, *dc, &w->paint_region);
    draw_child_border(*w);
    if (erase && !invalid.is_empty()) {
        // A result of 0 means the procedure did not erase, and the record passes that job on to
        // the painter.
        if (send(*w, WM_ERASEBKGND, WParam(dc), 0) == 0) record.erase = 1;
    }
    if (paint) *paint = record;
    // The erase handler may have destroyed the window and the context with it, so the handle is
    // looked up again before dc is returned.
    if (!window(handle)) return nullptr;
    return dc;
}

bool EndPaint(FwWindow handle, const PaintRecord*) {
    auto* w = window(handle);
    if (!w || !w->painting) return false;
    DeviceContext* dc = w->paint_dc;
    // The paint state is reset outside the try block, so the paint ends even if building the clip
    // fails.
    w->painting = false;
    w->paint_dc = nullptr;
    w->paint_region.clear();
    // Ending a paint never fails: callers end it from destructors. Without memory for the
    // clip region the window's own device context keeps the paint clip until it is next
    // pointed at the window.
    try {
        // An own context gets its full visible area back. A borrowed one is destroyed here, and
        // the pointer that BeginPaint returned must not be used afterwards.
        if (dc && dc == w->own_dc.get())
            point_dc_at(*w, *dc, nullptr);
        else if (dc)
            give_back_dc(*w, dc);
    } catch (const std::bad_alloc&) {}
    return true;
}

bool InvalidateRect(FwWindow handle, const Rect* rect, bool erase) {
    auto* w = window(handle);
    if (!w) return false;
    Size s = client_size(*w);
    // A null rectangle means the whole client area; one given with swapped corners is put in order
    // first.
    Rect r = rect ? rect->normalized() : Rect{0, 0, s.width, s.height};
    invalidate_client(*w, Region(r), erase_if(erase), children_of(*w));
    return true;
}

bool InvalidateRgn(FwWindow handle, const Region* region, bool erase) {
    auto* w = window(handle);
    if (!w) return false;
    if (!region) return InvalidateRect(handle, nullptr, erase);
    invalidate_client(*w, *region, erase_if(erase), children_of(*w));
    return true;
}

// Affects this window alone: children keep their invalid regions. The pending erase is dropped
// once nothing invalid remains.
bool ValidateRect(FwWindow handle, const Rect* rect) {
    auto* w = window(handle);
    if (!w) return false;
    if (!rect) {
        w->invalid.clear();
        w->erase_pending = false;
    } else {
        w->invalid.subtract(rect->normalized());
        if (w->invalid.is_empty()) w->erase_pending = false;
    }
    return true;
}

bool GetUpdateRect(FwWindow handle, Rect* rect, bool) {
    auto* w = window(handle);
    if (!w) return false;
    Rect bounds = w->invalid.bounds();
    if (rect) *rect = bounds;
    return !w->invalid.is_empty();
}

bool UpdateWindow(FwWindow handle) {
    auto* w = window(handle);
    if (!w) return false;
    if (!w->invalid.is_empty() && is_shown(*w)) {
        // The shared reference keeps the window's data readable if the procedure destroys the
        // window during WM_PAINT.
        auto keep = window_ref(handle);
        std::uint64_t before = keep->begin_paints;
        send(*w, WM_PAINT, 0, 0);
        if (window(handle) && keep->begin_paints == before) {
            // A procedure that did not paint must not be asked again and again.
            keep->invalid.clear();
            keep->erase_pending = false;
        }
    }
    return true;
}

FwDC GetDC(FwWindow handle) {
    auto& s = state();
    if (!handle) {
        // A null handle gives a context on a shared 16 by 16 bitmap, made at the first request,
        // and not on the real display.
        if (!s.screen_bitmap) s.screen_bitmap = Bitmap::create(16, 16);
        if (!s.screen_bitmap) return nullptr;
        auto dc = DeviceContext::create_for_surface(*s.screen_bitmap, {});
        if (!dc) return nullptr;
        s.screen_dcs.push_back(std::move(dc));
        return s.screen_dcs.back().get();
    }
    auto* w = window(handle);
    if (!w || w->destroying) return nullptr;
    if (w->own_dc) {
        note_own_dc(*w);
        // During a paint the own context keeps its paint clip, so asking for it again does not
        // widen it.
        if (!w->painting) point_dc_at(*w, *w->own_dc, nullptr);
        return w->own_dc.get();
    }
    return borrow_dc(*w);
}

int ReleaseDC(FwWindow handle, FwDC dc) {
    if (!dc) return 0;
    auto& s = state();
    if (!handle) {
        auto& list = s.screen_dcs;
        auto it = std::find_if(list.begin(), list.end(), [dc](auto& d) { return d.get() == dc; });
        if (it == list.end()) return 0;
        list.erase(it);
        return 1;
    }
    auto* w = window(handle);
    if (!w) return 0;
    // An own context lives as long as its window; releasing it changes nothing and counts as
    // success.
    if (w->own_dc.get() == dc) return 1;
    // The borrowed paint context belongs to EndPaint. Freeing it here would leave paint_dc
    // pointing at a destroyed object.
    if (w->painting && w->paint_dc == dc) return 0;
    return give_back_dc(*w, dc) ? 1 : 0;
}

void present_window_now(FwWindow handle) {
    auto* w = window(handle);
    if (!w) return;
    if (auto* top = top_level_of(*w)) present_if_changed(*top, Presenting::Now);
}

void present_dc_now(FwDC dc) {
    if (!dc) return;
    // A context that is not in the owner map, such as one for the screen, gives a null handle, and
    // nothing is presented.
    present_window_now(window_of_dc(dc));
}

} // namespace fenwin
