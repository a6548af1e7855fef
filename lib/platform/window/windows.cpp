// Window classes and windows: creation and destruction, showing, moving, geometry, extra
// words, focus and capture.
#include "window/wm.h"

#include "handle_tokens.h"
#include "resources/module_data.h"

#include <algorithm>
#include <new>

namespace fenwin::wm {

namespace {

constexpr int caption_height = 20;
constexpr int menu_bar_height = 20;
// Keeps positions and sizes within 16 bits; WM_SIZE, for one, packs width and height into the two
// halves of one LParam.
constexpr int max_coordinate = 32767;

int clamp_coordinate(int value) {
    return std::clamp(value, -max_coordinate, max_coordinate);
}
int clamp_size(int value) {
    return std::clamp(value, 0, max_coordinate);
}

std::shared_ptr<ClassData> find_class(std::string_view name, FwModule module) {
    auto& classes = state().classes;
    // Classes are stored under lower-case names, so lookup ignores case. The caller's module is
    // tried first, then the program, then the system, so a module can have its own class under a
    // system class's name.
    std::string key = resources::lower(name);
    for (FwModule m : {module, program_module(), system_module()}) {
        auto it = classes.find({m, key});
        if (it != classes.end()) return it->second;
    }
    return nullptr;
}

// Which of WM_SIZE and WM_MOVE a window gets after its place changed.
struct PlaceChange {
    bool sized = false;
    bool moved = false;
};

void send_size_and_move(WindowData& w, PlaceChange change) {
    // The WM_SIZE handler may destroy the window, so it is looked up again by handle before
    // WM_MOVE. Callers hold a shared pointer, which keeps w itself readable meanwhile.
    FwWindow h = w.handle;
    if (change.sized) {
        Size s = client_size(w);
        // A maximised window that is then minimised has both flags set, so minimised is tested
        // first.
        WParam kind = w.minimized ? SIZE_MINIMIZED : w.maximized ? SIZE_MAXIMIZED : SIZE_RESTORED;
        send(w, WM_SIZE, kind, w.minimized ? 0 : MAKELPARAM(s.width, s.height));
    }
    if (!change.moved) return;
    if (auto* again = window(h)) {
        Rect c = client_in_window(*again);
        // WM_MOVE carries the corner of the client area, not of the window: at (100, 50) with a
        // 4-pixel border and a 20-pixel caption it reports (104, 74).
        send(*again, WM_MOVE, 0, MAKELPARAM(again->rect.left + c.left, again->rect.top + c.top));
    }
}

// A new framebuffer for a top-level window's new size, keeping what fits of the old one.
bool resize_framebuffer(WindowData& w) {
    // A window of no width or height still gets a bitmap of at least one pixel.
    int width = std::max(1, w.rect.width());
    int height = std::max(1, w.rect.height());
    if (w.framebuffer && w.framebuffer->width() == width && w.framebuffer->height() == height)
        return true;
    auto fresh = Bitmap::create(width, height);
    // On failure the old framebuffer is untouched, which lets MoveWindow simply put the old
    // rectangle back.
    if (!fresh) return false;
    if (w.framebuffer) {
        int cw = std::min(width, w.framebuffer->width());
        int ch = std::min(height, w.framebuffer->height());
        for (int y = 0; y < ch; ++y) std::copy_n(w.framebuffer->row(y), cw, fresh->row(y));
    }
    // This frees the old bitmap while device contexts may still refer to it, so the caller has to
    // run refresh_dcs before anything draws again.
    w.framebuffer = std::move(fresh);
    // A value the change count will not match, so the new bitmap is presented even if nobody draws
    // on it.
    w.presented_count = ~std::uint64_t(0);
    return true;
}

// After the active window went away or out of sight: the topmost other one that can be.
void activate_next(FwWindow leaving) {
    auto& s = state();
    // Cleared first, so set_active finds no previous window and sends no deactivation message to
    // the one that is leaving.
    s.active = nullptr;
    for (auto it = s.top_levels.rbegin(); it != s.top_levels.rend(); ++it) {
        auto* t = window(*it);
        if (t && *it != leaving && t->visible && !t->minimized && t->enabled && !t->destroying) {
            set_active(*it);
            return;
        }
    }
}

void deactivate_subtree_state(FwWindow root) {
    auto& s = state();
    // A descendant may hold the capture, so the whole subtree is checked. This has to happen while
    // the windows can still be found by handle, because the walk goes up through the parents.
    if (s.capture && is_in_subtree(s.capture, root)) s.capture = nullptr;
    if (s.menu.top == root) menu_close();
}

} // namespace

State& state() {
    // Never destroyed: windows still open at exit keep device contexts that refer to
    // objects (stock pens, fonts) whose own statics may be gone by then.
    static State& s = *new State;
    return s;
}

WindowData* window(FwWindow handle) {
    if (!handle) return nullptr;
    auto& windows = state().windows;
    // CreateWindow counts ids upwards and DestroyWindow erases the entry, so the handle of a
    // destroyed window finds nothing. The pointer returned is good only until then; code that
    // sends messages should hold window_ref instead.
    auto it = windows.find(id_from_handle(handle));
    return it == windows.end() ? nullptr : it->second.get();
}

// Shares ownership, so the data outlives removal from the map. Functions that go on using a window
// after sending it messages rely on this.
std::shared_ptr<WindowData> window_ref(FwWindow handle) {
    if (!handle) return nullptr;
    auto& windows = state().windows;
    auto it = windows.find(id_from_handle(handle));
    return it == windows.end() ? nullptr : it->second;
}

Frame frame_of(const WindowData& w) {
    Frame f;
    // A child has at most a 1-pixel border; the caption, menu bar and thicker frames are for
    // top-level windows.
    if (w.is_child()) {
        f.border = (w.style & WS_BORDER) ? 1 : 0;
        return f;
    }
    if (w.style & WS_THICKFRAME)
        f.border = 4;
    else if (w.style & WS_DLGFRAME)
        f.border = 3;
    else if (w.style & WS_BORDER)
        f.border = 1;
    // All bits of WS_CAPTION must be set; a style with only some of them gets no caption.
    if ((w.style & WS_CAPTION) == WS_CAPTION) f.caption = caption_height;
    if (w.menu) f.menu_bar = menu_bar_height;
    return f;
}

Rect client_in_window(const WindowData& w) {
    Frame f = frame_of(w);
    // From the top come border, caption and menu bar. A 200 by 100 window with a 4-pixel border
    // and both 20-pixel bars has the client area {4, 44, 196, 96}.
    Rect r{f.border, f.border + f.caption + f.menu_bar, w.rect.width() - f.border,
           w.rect.height() - f.border};
    // A window smaller than its frame gets an empty client area instead of an inverted one.
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}

Size client_size(const WindowData& w) {
    Rect c = client_in_window(w);
    return {c.width(), c.height()};
}

// Adds up offsets through the parents. In a top-level window with border 4 and caption 20, a child
// at (10, 10) with a 1-pixel border has its client origin at (15, 35).
Point client_origin_in_framebuffer(const WindowData& w) {
    Rect c = client_in_window(w);
    if (!w.is_child()) return {c.left, c.top};
    auto* parent = window(w.parent);
    Point p = parent ? client_origin_in_framebuffer(*parent) : Point{};
    return {p.x + w.rect.left + c.left, p.y + w.rect.top + c.top};
}

Rect window_in_framebuffer(const WindowData& w) {
    // The framebuffer holds just this one window, so a top-level window starts at (0, 0) in it,
    // while its rect is in desktop coordinates.
    if (!w.is_child()) return {0, 0, w.rect.width(), w.rect.height()};
    auto* parent = window(w.parent);
    Point p = parent ? client_origin_in_framebuffer(*parent) : Point{};
    return w.rect.translated(p.x, p.y);
}

// Returns null when a parent on the way up can no longer be found, so callers have to check.
WindowData* top_level_of(WindowData& w) {
    WindowData* at = &w;
    while (at && at->is_child()) at = window(at->parent);
    return at;
}

// Needs each window on the way up to be visible and not being destroyed, and the top-level one not
// minimised. A broken parent chain counts as not shown.
bool is_shown(const WindowData& w) {
    const WindowData* at = &w;
    while (at) {
        if (!at->visible || at->destroying) return false;
        if (!at->is_child()) return !at->minimized;
        at = window(at->parent);
    }
    return false;
}

bool is_in_subtree(FwWindow handle, FwWindow root) {
    WindowData* at = window(handle);
    while (at) {
        if (at->handle == root) return true;
        // The walk ends at the first window that is not a child, so a dialog is not part of its
        // owner's subtree. The root itself does count.
        if (!at->is_child()) return false;
        at = window(at->parent);
    }
    return false;
}

Rect desktop_rect() {
    return backend::current().desktop;
}

void set_active(FwWindow top) {
    auto& s = state();
    if (s.active == top) return;
    FwWindow old = s.active;
    // Changed before any message goes out, so a handler that asks for the active window gets the
    // new one.
    s.active = top;
    if (auto* o = window(old)) {
        o->active = false;
        draw_nonclient(*o);
        send(*o, WM_ACTIVATE, 0, 0);
    }
    // Looked up after the old window's message, whose handler may have destroyed the new one.
    if (auto* n = window(top)) {
        n->active = true;
        draw_nonclient(*n);
        send(*n, WM_ACTIVATE, 1, 0);
        // A focus already inside the window is left where it is; otherwise the window itself takes
        // it, provided it survived WM_ACTIVATE.
        if (window(top) && !(s.focus && is_in_subtree(s.focus, top))) SetFocus(top);
    }
}

void unregister_module_classes(FwModule module) {
    // Windows hold their class by reference count, so those already made keep working.
    std::erase_if(state().classes,
                  [module](const auto& entry) { return entry.first.first == module; });
}

} // namespace fenwin::wm

namespace fenwin::backend {

// The point is relative to the window's outer corner. Children and maximised windows are reported
// as all client, so they offer no edges to resize and no caption to drag.
HitArea hit_test(FwWindow top_level, Point p) {
    auto* w = wm::window(top_level);
    if (!w || w->is_child() || w->maximized) return HitArea::Client;
    wm::Frame f = wm::frame_of(*w);
    int width = w->rect.width(), height = w->rect.height();
    if (w->style & WS_THICKFRAME) {
        // Corners reach 12 pixels along the edges though the border is just 4 thick: in a large
        // window (10, 2) is the top left corner, while (20, 2) is the top edge.
        constexpr int corner = 12;
        bool left = p.x < f.border, right = p.x >= width - f.border;
        bool top = p.y < f.border, bottom = p.y >= height - f.border;
        bool near_left = p.x < corner, near_right = p.x >= width - corner;
        bool near_top = p.y < corner, near_bottom = p.y >= height - corner;
        // Corners are tested before edges, because a point in a corner also passes the test for an
        // edge.
        if ((top && near_left) || (left && near_top)) return HitArea::TopLeft;
        if ((top && near_right) || (right && near_top)) return HitArea::TopRight;
        if ((bottom && near_left) || (left && near_bottom)) return HitArea::BottomLeft;
        if ((bottom && near_right) || (right && near_bottom)) return HitArea::BottomRight;
        if (left) return HitArea::Left;
        if (right) return HitArea::Right;
        if (top) return HitArea::Top;
        if (bottom) return HitArea::Bottom;
    }
    // The caption buttons are left out, and so is the caption of a disabled window; both fall
    // through to the client answer.
    if (f.caption && p.y >= f.border && p.y < f.border + f.caption && p.x >= f.border &&
        p.x < width - f.border && wm::caption_button_at(*w, p) == wm::CaptionButton::None &&
        w->enabled)
        return HitArea::Caption;
    return HitArea::Client;
}

} // namespace fenwin::backend

namespace fenwin {

using namespace wm;

bool RegisterClass(const WindowClass& window_class) {
    if (window_class.class_name.empty() || !window_class.procedure) return false;
    if (window_class.window_extra < 0 || window_class.window_extra > 4096) return false;
    FwModule module = window_class.instance ? window_class.instance : program_module();
    if (!is_module(module)) return false;
    // The key joins module and lower-case name: two names differing just in case clash within a
    // module, but different modules may use the same name.
    auto key = std::make_pair(module, resources::lower(window_class.class_name));
    auto& classes = state().classes;
    if (classes.count(key)) return false;
    auto data = std::make_shared<ClassData>();
    data->info = window_class;
    data->module = module;
    classes.emplace(key, std::move(data));
    return true;
}

bool UnregisterClass(std::string_view class_name, FwModule instance) {
    FwModule module = instance ? instance : program_module();
    return state().classes.erase({module, resources::lower(class_name)}) > 0;
}

// Fills in the data, registers the window, then sends WM_CREATE, WM_SIZE and WM_MOVE, and shows it
// last. Any of these messages may destroy the window, so the handle is checked after each step,
// and null is returned if it is gone.
FwWindow CreateWindow(std::string_view class_name, std::string_view caption, std::uint32_t style,
                      int x, int y, int width, int height, FwWindow parent, FwMenu menu,
                      FwModule instance, void* create_data, int child_id) {
    register_system_classes();
    auto window_class = find_class(class_name, instance);
    if (!window_class) return nullptr;
    bool child = (style & WS_CHILD) != 0;
    WindowData* parent_data = window(parent);
    if (child && (!parent_data || parent_data->destroying)) return nullptr;
    // For a window that is not a child, parent names its owner. It may be null, but a handle that
    // finds no window is refused.
    if (parent && !parent_data) return nullptr;

    auto& s = state();
    auto data = std::make_shared<WindowData>();
    data->id = s.next_window_id++;
    data->handle = handle_from_id<FwWindow>(data->id);
    data->window_class = window_class;
    data->procedure = window_class->info.procedure;
    data->text = std::string(caption);
    // Visibility is kept in its own field and not in the style bits. The window starts hidden
    // until ShowWindow runs at the end.
    data->style = style & ~WS_VISIBLE;
    data->child_id = child_id;
    data->instance = instance ? instance : window_class->module;
    data->parent = parent;
    data->enabled = (style & WS_DISABLED) == 0;
    // Extra bytes are rounded up to slots of four: a request for 10 gives (10 + 3) / 4 = 3 slots.
    data->extra.assign(std::size_t((window_class->info.window_extra + 3) / 4), 0);

    if (child) {
        data->rect = Rect::from_size({clamp_coordinate(x == CW_USEDEFAULT ? 0 : x),
                                      clamp_coordinate(y == CW_USEDEFAULT ? 0 : y)},
                                     {clamp_size(width == CW_USEDEFAULT ? 0 : width),
                                      clamp_size(height == CW_USEDEFAULT ? 0 : height)});
    } else {
        Rect desk = desktop_rect();
        // Default positions step 24 pixels for each open top-level window and start over after
        // eight: with three open the offset is 40 + 72 = 112, with eight it is 40 again.
        int count = int(s.top_levels.size());
        int dx = x == CW_USEDEFAULT ? desk.left + 40 + 24 * (count % 8) : x;
        int dy = y == CW_USEDEFAULT ? desk.top + 40 + 24 * (count % 8) : y;
        int dw = width == CW_USEDEFAULT ? 640 : width;
        int dh = height == CW_USEDEFAULT ? 480 : height;
        // Checked on the sizes asked for, before clamping. The product is taken in 64 bits so that
        // two large sides cannot overflow, and sides below 1 count as 1.
        if (dw > Bitmap::max_side || dh > Bitmap::max_side ||
            std::int64_t(std::max(dw, 1)) * std::max(dh, 1) > Bitmap::max_pixels)
            return nullptr;
        data->rect = Rect::from_size({clamp_coordinate(dx), clamp_coordinate(dy)},
                                     {clamp_size(dw), clamp_size(dh)});
        data->menu = IsMenu(menu) ? menu : nullptr;
        bool class_menu = false;
        // The class menu is loaded only when the caller gave no valid menu.
        if (!data->menu && !window_class->info.menu_name.empty()) {
            data->menu = LoadMenu(window_class->module, window_class->info.menu_name);
            class_menu = data->menu != nullptr;
        }
        if (!resize_framebuffer(*data)) {
            // The caller's menu stays the caller's; the one loaded here would be lost.
            if (class_menu) DestroyMenu(data->menu);
            return nullptr;
        }
    }
    // A child's own context draws on the framebuffer of its top-level window. If none can be made,
    // own_dc stays null and BeginPaint and GetDC borrow one instead. Origin and clip are set by
    // refresh_dcs below.
    if (window_class->info.style & CS_OWNDC) {
        Bitmap* fb = nullptr;
        if (child) {
            WindowData* top = top_level_of(*parent_data);
            fb = top ? top->framebuffer.get() : nullptr;
        } else {
            fb = data->framebuffer.get();
        }
        if (fb) data->own_dc = DeviceContext::create_for_surface(*fb, {});
    }

    FwWindow handle = data->handle;
    // Entered before the backend and WM_CREATE see the handle, since both may lead to calls that
    // look the window up.
    s.windows.emplace(data->id, data);
    if (child)
        parent_data->children.push_back(handle);
    else
        s.top_levels.push_back(handle);
    if (!child) {
        auto& b = backend::current();
        if (b.create_window)
            data->native =
                b.create_window(handle, data->rect, data->text, backend::Visibility::Hidden);
        data->scale = scale_for_new_window(data->native);
        const ResourceImage* icon = icon_image(window_class->info.icon);
        if (data->native && icon && b.set_icon) b.set_icon(data->native, *icon);
    }
    WindowData* top = top_level_of(*data);
    // The whole tree is refreshed and not just the new window, because a new child can also change
    // the clips of its parent and siblings.
    if (top) refresh_dcs(*top);

    // Lives on the stack, so the procedure must not keep the pointer after WM_CREATE. Its style is
    // the caller's, WS_VISIBLE included, unlike the stored one.
    CreateStruct cs;
    cs.create_data = create_data;
    cs.instance = data->instance;
    cs.menu = data->menu;
    cs.parent = parent;
    cs.x = data->rect.left;
    cs.y = data->rect.top;
    cs.width = data->rect.width();
    cs.height = data->rect.height();
    cs.style = style;
    cs.caption = caption;
    cs.class_name = class_name;
    // A result of -1 refuses creation, and the window that is already registered is taken down in
    // the normal way.
    if (send(*data, WM_CREATE, 0, reinterpret_cast<LParam>(&cs)) == -1) {
        DestroyWindow(handle);
        return nullptr;
    }
    // data still holds the object, so the lines below could read it either way; the lookup tells
    // whether the window itself still exists.
    if (!window(handle)) return nullptr;
    send_size_and_move(*data, {.sized = true, .moved = true});
    if (!window(handle)) return nullptr;
    if (!child) draw_nonclient(*data);
    // Minimise wins over maximise when both bits are set. Either one shows the window even without
    // WS_VISIBLE.
    if (style & WS_MINIMIZE)
        ShowWindow(handle, SW_SHOWMINIMIZED);
    else if (style & WS_MAXIMIZE)
        ShowWindow(handle, SW_SHOWMAXIMIZED);
    else if (style & WS_VISIBLE)
        ShowWindow(handle, SW_SHOW);
    return window(handle) ? handle : nullptr;
}

namespace {

// Runs a step that only keeps the screen up to date; a failed allocation in it is dropped.
template <typename Step>
void best_effort(Step&& step) noexcept {
    // Just failed allocations are swallowed. As the function is noexcept, any other exception ends
    // the program.
    try {
        step();
    } catch (const std::bad_alloc&) {}
}

} // namespace

bool DestroyWindow(FwWindow handle) {
    // This reference keeps w valid to the end of the function, well past its removal from the
    // window map.
    auto keep = window_ref(handle);
    if (!keep) return false;
    WindowData& w = *keep;
    // Handlers may call DestroyWindow again on a window already going down; that call does nothing
    // and reports success.
    if (w.destroying) return true;
    auto& s = state();
    // Destruction goes through even without memory: what needs some (the parent's repaint,
    // the device contexts' new clips) is then left out, never the destruction itself.
    if (w.visible && w.is_child() && is_shown(w)) best_effort([&] { invalidate_parent_area(w); });
    // Set after the parent's area is invalidated, since is_shown is false from here on, and before
    // any message, so that nested calls see it.
    w.destroying = true;
    deactivate_subtree_state(handle);
    if (!w.is_child() && w.native) {
        auto& b = backend::current();
        if (b.show_window) b.show_window(w.native, backend::Visibility::Hidden);
    }

    // Children first, topmost first; each takes itself out of the list (by index, so that
    // nothing needs copying).
    for (std::size_t i = w.children.size(); i-- > 0;)
        if (i < w.children.size()) DestroyWindow(w.children[i]);
    // Owned top-level windows (dialogs) go too.
    for (std::size_t i = s.top_levels.size(); i-- > 0;) {
        // One call can take several windows out of the list, so the index is checked again each
        // time.
        if (i >= s.top_levels.size()) continue;
        auto* o = window(s.top_levels[i]);
        if (o && o->parent == handle && !o->destroying) DestroyWindow(s.top_levels[i]);
    }

    // Sent once the children are gone, but while the handle can still be looked up, so the
    // procedure can still use its window.
    send(w, WM_DESTROY, 0, 0);

    // Comes after WM_DESTROY. A child passes the focus to its parent, unless the parent is itself
    // being destroyed.
    if (s.focus && is_in_subtree(s.focus, handle)) {
        s.focus = nullptr;
        if (w.is_child()) {
            if (auto* p = window(w.parent); p && !p->destroying) SetFocus(w.parent);
        }
    }
    if (s.capture == handle) s.capture = nullptr;
    if (s.last_press_window == handle) s.last_press_valid = false;
    // Has to come before own_dc is reset, because the owner entry is found by the context's
    // address.
    release_dcs(w);
    w.own_dc.reset();
    // A top-level window owns its menu, including one the caller passed in, so that menu must not
    // be used after the window is gone.
    if (!w.is_child() && w.menu) DestroyMenu(w.menu);
    w.menu = nullptr;
    if (w.is_child()) {
        if (auto* p = window(w.parent)) std::erase(p->children, handle);
    } else {
        std::erase(s.top_levels, handle);
        if (w.native) {
            auto& b = backend::current();
            if (b.destroy_window) b.destroy_window(w.native);
            w.native = nullptr;
        }
    }
    remove_messages_for(handle);
    // From here on the handle finds nothing. Queued messages were removed just before, so none is
    // left for a dead window.
    s.windows.erase(w.id);
    // Runs after the window has left the lists, so it cannot be picked again.
    if (s.active == handle) best_effort([&] { activate_next(handle); });
    // The area that the child cut out of its parent's and siblings' clips is free now, so their
    // contexts need new ones.
    if (w.is_child()) {
        if (auto* p = window(w.parent)) {
            if (auto* top = top_level_of(*p)) best_effort([&] { refresh_dcs(*top); });
        }
    }
    return true;
}

// False as soon as destruction starts, although window() still finds the data until the end.
bool IsWindow(FwWindow handle) {
    auto* w = window(handle);
    return w && !w->destroying;
}

// Returns whether the window was visible before the call, not whether the command worked; an
// unknown handle also gives false.
bool ShowWindow(FwWindow handle, int command) {
    auto keep = window_ref(handle);
    if (!keep || keep->destroying) return false;
    WindowData& w = *keep;
    bool was_visible = w.visible;
    bool show = command != SW_HIDE;
    bool minimize = command == SW_MINIMIZE || command == SW_SHOWMINIMIZED;
    bool maximize = command == SW_SHOWMAXIMIZED;
    bool restore = command == SW_RESTORE || command == SW_SHOWNORMAL;
    auto& b = backend::current();

    if (show != was_visible) {
        // Sent before the visible flag changes, so the handler still sees the old state.
        send(w, WM_SHOWWINDOW, show ? 1 : 0, 0);
        if (!window(handle)) return was_visible;
        // Has to come before the flag changes, because afterwards is_shown would report false and
        // the uncovered area would not be repainted.
        if (!show && w.is_child() && is_shown(w)) invalidate_parent_area(w);
        w.visible = show;
        if (!show) {
            auto& s = state();
            if (s.focus && is_in_subtree(s.focus, handle)) {
                // With the focus cleared first, SetFocus on the parent sends no WM_KILLFOCUS to
                // the window being hidden.
                s.focus = nullptr;
                if (w.is_child()) SetFocus(w.parent);
            }
            if (s.capture && is_in_subtree(s.capture, handle)) s.capture = nullptr;
            if (s.menu.top == handle) menu_close();
            if (!w.is_child() && s.active == handle) activate_next(handle);
        }
        if (!w.is_child() && w.native && b.show_window)
            b.show_window(w.native,
                          show ? backend::Visibility::Shown : backend::Visibility::Hidden);
        // Makes a top-level window due for presenting when it appears again, even if its pixels
        // have not changed.
        if (!w.is_child()) w.presented_count = ~std::uint64_t(0);
        if (show) invalidate_subtree(w);
        if (auto* top = top_level_of(w)) refresh_dcs(*top);
    }
    if (!w.is_child() && show) {
        if (minimize && !w.minimized) {
            if (state().menu.top == handle) menu_close();
            w.minimized = true;
            if (w.native && b.set_minimized) b.set_minimized(w.native, backend::Minimized::Yes);
            refresh_dcs(w);
            send_size_and_move(w, {.sized = true});
        } else if ((restore || command == SW_SHOW) && w.minimized) {
            w.minimized = false;
            if (w.native && b.set_minimized) b.set_minimized(w.native, backend::Minimized::No);
            refresh_dcs(w);
            invalidate_subtree(w);
            send_size_and_move(w, {.sized = true});
        } else if (maximize && !w.maximized) {
            // Saved before the move overwrites rect. The flag changes before MoveWindow as well,
            // here and in the restore below, so WM_SIZE reports the new state.
            w.restore_rect = w.rect;
            w.maximized = true;
            Rect d = desktop_rect();
            MoveWindow(handle, d.left, d.top, d.width(), d.height(), Repaint::Yes);
        } else if (restore && w.maximized) {
            w.maximized = false;
            Rect r = w.restore_rect;
            MoveWindow(handle, r.left, r.top, r.width(), r.height(), Repaint::Yes);
        }
        // The messages above may have destroyed the window, so it is looked up again before it is
        // raised and activated.
        if (window(handle) && command != SW_SHOWNOACTIVATE && !w.minimized && w.enabled) {
            BringWindowToTop(handle);
            set_active(handle);
        }
    }
    return was_visible;
}

// Checks the flags up the chain like is_shown, but a minimised window still counts as visible.
bool IsWindowVisible(FwWindow handle) {
    auto* w = window(handle);
    if (!w) return false;
    for (WindowData* at = w; at; at = at->is_child() ? window(at->parent) : nullptr) {
        if (!at->visible) return false;
    }
    return true;
}

bool IsIconic(FwWindow handle) {
    auto* w = window(handle);
    return w && !w->is_child() && w->minimized;
}

bool BringWindowToTop(FwWindow handle) {
    auto* w = window(handle);
    if (!w || w->destroying) return false;
    auto& s = state();
    if (w->is_child()) {
        auto* p = window(w->parent);
        if (!p) return false;
        auto& list = p->children;
        // The last entry is the topmost; a child already there needs no new clips and no repaint.
        if (!list.empty() && list.back() == handle) return true;
        std::erase(list, handle);
        list.push_back(handle);
        if (auto* top = top_level_of(*w)) refresh_dcs(*top);
        // Any part of the child may have been covered before, so all of it is painted again.
        if (is_shown(*w)) invalidate_subtree(*w);
    } else {
        std::erase(s.top_levels, handle);
        s.top_levels.push_back(handle);
        // Dialogs stay above the windows they belong to.
        for (FwWindow t : std::vector<FwWindow>(s.top_levels)) {
            // The loop goes through a copy because it reorders the list itself. Owned windows are
            // moved up in turn and so keep their order among themselves.
            auto* o = window(t);
            if (o && o->parent == handle) {
                std::erase(s.top_levels, t);
                s.top_levels.push_back(t);
            }
        }
        auto& b = backend::current();
        if (w->native && b.raise) b.raise(w->native);
    }
    return true;
}

bool MoveWindow(FwWindow handle, int x, int y, int width, int height, bool repaint) {
    auto keep = window_ref(handle);
    if (!keep || keep->destroying) return false;
    WindowData& w = *keep;
    width = clamp_size(width);
    height = clamp_size(height);
    // Checked before anything changes. Children are exempt, as they have no bitmap of their own.
    if (!w.is_child() &&
        (std::int64_t(std::max(width, 1)) * std::max(height, 1) > Bitmap::max_pixels))
        return false;
    Rect fresh = Rect::from_size({clamp_coordinate(x), clamp_coordinate(y)}, {width, height});
    if (fresh == w.rect) return true;
    bool sized = fresh.width() != w.rect.width() || fresh.height() != w.rect.height();
    bool moved = fresh.left != w.rect.left || fresh.top != w.rect.top;
    // Invalidates the place being left, so it has to run before rect is replaced.
    if (w.is_child() && is_shown(w) && repaint) invalidate_parent_area(w);
    Rect old = w.rect;
    w.rect = fresh;
    if (!w.is_child()) {
        // With no memory for the new bitmap, the old rectangle returns and the window is as it
        // was, with no message sent.
        if (sized && !resize_framebuffer(w)) {
            w.rect = old;
            return false;
        }
        auto& b = backend::current();
        if (w.native && b.set_rect) b.set_rect(w.native, w.rect);
        // A new bitmap needs its frame drawn again; a plain move keeps the pixels it has.
        if (sized) draw_nonclient(w);
    }
    // Needed after a resize because contexts still refer to the old bitmap, and after a child's
    // move because its origin and the clips around it changed.
    if (auto* top = top_level_of(w)) refresh_dcs(*top);
    // A change of size repaints even if the caller asked for no repaint.
    if (is_shown(w) && (repaint || sized)) invalidate_subtree(w);
    send_size_and_move(w, {.sized = sized, .moved = moved});
    return true;
}

bool GetClientRect(FwWindow handle, Rect* rect) {
    auto* w = window(handle);
    if (!w || !rect) return false;
    Size s = client_size(*w);
    *rect = {0, 0, s.width, s.height};
    return true;
}

// Top-level windows are given in desktop coordinates, children in those of their parent's client
// area.
bool GetWindowRect(FwWindow handle, Rect* rect) {
    auto* w = window(handle);
    if (!w || !rect) return false;
    *rect = w->rect;
    return true;
}

bool ClientToScreen(FwWindow handle, Point* point) {
    auto* w = window(handle);
    if (!w || !point) return false;
    WindowData* top = top_level_of(*w);
    if (!top) return false;
    // With the top-level window at (100, 50) and the client origin at (4, 24), client point (1, 1)
    // becomes (105, 75). ScreenToClient subtracts the same sums.
    Point origin = client_origin_in_framebuffer(*w);
    point->x += origin.x + top->rect.left;
    point->y += origin.y + top->rect.top;
    return true;
}

bool ScreenToClient(FwWindow handle, Point* point) {
    auto* w = window(handle);
    if (!w || !point) return false;
    WindowData* top = top_level_of(*w);
    if (!top) return false;
    Point origin = client_origin_in_framebuffer(*w);
    point->x -= origin.x + top->rect.left;
    point->y -= origin.y + top->rect.top;
    return true;
}

// For a window that is not a child this is its owner, or null if it has none.
FwWindow GetParent(FwWindow handle) {
    auto* w = window(handle);
    return w ? w->parent : nullptr;
}

FwWindow GetTopLevel(FwWindow handle) {
    auto* w = window(handle);
    if (!w) return nullptr;
    auto* top = top_level_of(*w);
    return top ? top->handle : nullptr;
}

// Returns the previous value. A 0 is ambiguous: it may be the old value, or mean an unknown window
// or a bad index.
std::intptr_t SetWindowLong(FwWindow handle, int index, std::intptr_t value) {
    auto* w = window(handle);
    if (!w) return 0;
    std::intptr_t old = 0;
    switch (index) {
    case GWL_ID:
        old = w->child_id;
        w->child_id = int(value);
        return old;
    case GWL_STYLE:
        old = std::intptr_t(w->style | (w->visible ? WS_VISIBLE : 0));
        // WS_VISIBLE is added when the style is read and dropped when it is written, so a style
        // change cannot show or hide the window.
        w->style = std::uint32_t(value) & ~WS_VISIBLE;
        return old;
    case GWL_WNDPROC:
        old = reinterpret_cast<std::intptr_t>(w->procedure);
        // A null procedure is ignored, so the window always has one to receive its messages.
        if (value) w->procedure = reinterpret_cast<WindowProc>(value);
        return old;
    default:
        break;
    }
    // The index is a byte offset that must be a multiple of four: 8 means slot 2. Each slot holds
    // a full intptr_t, so a pointer stored at 4 does not spill into the value at 8.
    if (index < 0 || index % 4 != 0 || std::size_t(index / 4) >= w->extra.size()) return 0;
    old = w->extra[std::size_t(index / 4)];
    w->extra[std::size_t(index / 4)] = value;
    return old;
}

std::intptr_t GetWindowLong(FwWindow handle, int index) {
    auto* w = window(handle);
    if (!w) return 0;
    switch (index) {
    case GWL_ID:
        return w->child_id;
    case GWL_STYLE:
        return std::intptr_t(w->style | (w->visible ? WS_VISIBLE : 0));
    case GWL_WNDPROC:
        return reinterpret_cast<std::intptr_t>(w->procedure);
    default:
        break;
    }
    if (index < 0 || index % 4 != 0 || std::size_t(index / 4) >= w->extra.size()) return 0;
    return w->extra[std::size_t(index / 4)];
}

int GetDlgCtrlID(FwWindow handle) {
    auto* w = window(handle);
    return w ? w->child_id : 0;
}

FwWindow GetDlgItem(FwWindow parent, int child_id) {
    auto* p = window(parent);
    if (!p) return nullptr;
    // Looks at direct children only. If several share an id, the lowest in the stacking order is
    // returned.
    for (FwWindow c : p->children) {
        auto* w = window(c);
        if (w && w->child_id == child_id) return c;
    }
    return nullptr;
}

bool SetWindowText(FwWindow handle, std::string_view text) {
    auto keep = window_ref(handle);
    if (!keep) return false;
    // A string_view need not end in a null character, but the procedure receives a plain C string,
    // so a terminated copy is made. It lives just as long as the call.
    std::string copy(text);
    send(*keep, WM_SETTEXT, 0, reinterpret_cast<LParam>(copy.c_str()));
    return true;
}

std::string GetWindowText(FwWindow handle) {
    auto* w = window(handle);
    return w ? w->text : std::string();
}

std::string GetClassName(FwWindow handle) {
    auto* w = window(handle);
    return w ? w->window_class->info.class_name : std::string();
}

FwModule GetWindowInstance(FwWindow handle) {
    auto* w = window(handle);
    return w ? w->instance : nullptr;
}

// Returns whether the window was disabled before, not whether the call worked.
bool EnableWindow(FwWindow handle, bool enable) {
    auto keep = window_ref(handle);
    if (!keep) return false;
    bool was_disabled = !keep->enabled;
    if (keep->enabled == enable) return was_disabled;
    keep->enabled = enable;
    auto& s = state();
    if (!enable) {
        // Focus and capture are taken away before WM_ENABLE is sent; the window that had the focus
        // gets no WM_KILLFOCUS.
        if (s.focus && is_in_subtree(s.focus, handle)) s.focus = nullptr;
        if (s.capture && is_in_subtree(s.capture, handle)) s.capture = nullptr;
    }
    send(*keep, WM_ENABLE, enable ? 1 : 0, 0);
    if (window(handle) && keep->is_child() && is_shown(*keep))
        InvalidateRect(handle, nullptr, Erase::Background);
    return was_disabled;
}

bool IsWindowEnabled(FwWindow handle) {
    auto* w = window(handle);
    return w && w->enabled;
}

// Returns the window that had the focus. Null can also mean that the new one was refused because
// it is unknown, disabled or being destroyed. Passing null just takes the focus away.
FwWindow SetFocus(FwWindow handle) {
    auto& s = state();
    FwWindow old = s.focus;
    if (handle) {
        auto* w = window(handle);
        if (!w || w->destroying || !w->enabled) return nullptr;
    }
    if (old == handle) return old;
    // Set before WM_KILLFOCUS goes out, so the handler already sees the new focus.
    s.focus = handle;
    if (auto* o = window(old); o && !o->destroying) send(*o, WM_KILLFOCUS, WParam(handle), 0);
    // The WM_KILLFOCUS handler may have moved the focus elsewhere; the window asked for is then
    // not told that it has it.
    if (s.focus == handle) {
        if (auto* n = window(handle)) send(*n, WM_SETFOCUS, WParam(old), 0);
    }
    return old;
}

FwWindow GetFocus() {
    return window(state().focus) ? state().focus : nullptr;
}

FwWindow GetActiveWindow() {
    return window(state().active) ? state().active : nullptr;
}

FwWindow SetCapture(FwWindow handle) {
    auto& s = state();
    FwWindow old = window(s.capture) ? s.capture : nullptr;
    auto* w = window(handle);
    // An invalid window leaves the present capture unchanged.
    if (!w || w->destroying) return old;
    s.capture = handle;
    return old;
}

bool ReleaseCapture() {
    state().capture = nullptr;
    return true;
}

FwWindow GetCapture() {
    // The stored handle can belong to a window that is gone, so it is looked up before it is
    // returned.
    return window(state().capture) ? state().capture : nullptr;
}

namespace {

FwWindow child_at(WindowData& w, Point framebuffer_point) {
    // Goes from the topmost child down; the first one under the point decides, and those beneath
    // it are not asked.
    for (auto it = w.children.rbegin(); it != w.children.rend(); ++it) {
        auto* c = window(*it);
        if (!c || !c->visible || c->destroying) continue;
        if (!window_in_framebuffer(*c).contains(framebuffer_point)) continue;
        // A disabled child is returned itself, without looking at its own children.
        if (!c->enabled) return c->handle;
        Rect client = client_in_window(*c).translated(window_in_framebuffer(*c).left,
                                                      window_in_framebuffer(*c).top);
        // Deeper children are searched just inside the client area, so a point on the border
        // belongs to the child itself.
        if (client.contains(framebuffer_point)) {
            FwWindow inner = child_at(*c, framebuffer_point);
            return inner ? inner : c->handle;
        }
        return c->handle;
    }
    return nullptr;
}

} // namespace

FwWindow WindowFromPoint(Point desktop_point) {
    auto& s = state();
    for (auto it = s.top_levels.rbegin(); it != s.top_levels.rend(); ++it) {
        auto* t = window(*it);
        if (!t || !t->visible || t->minimized || t->destroying) continue;
        if (!t->rect.contains(desktop_point)) continue;
        // Relative to the window's corner, which is also the framebuffer coordinate that child_at
        // expects.
        Point p{desktop_point.x - t->rect.left, desktop_point.y - t->rect.top};
        // A point on the frame, caption or menu bar belongs to the top-level window, even if a
        // child's rectangle reaches under it.
        if (!client_in_window(*t).contains(p)) return t->handle;
        FwWindow c = child_at(*t, p);
        return c ? c : t->handle;
    }
    return nullptr;
}

} // namespace fenwin

namespace fenwin::wm {

// Falls back to the top-level window itself, so callers need not handle null.
FwWindow deepest_child_at(WindowData& top, Point framebuffer_point) {
    FwWindow c = child_at(top, framebuffer_point);
    return c ? c : top.handle;
}

} // namespace fenwin::wm
