// The display seen from a program or a test: choosing the backend, injecting input,
// pumping messages and reading back what windows show.
#include "png/png_file.h"
#include "window/wm.h"

#include <fenwin/png.h>

#include <algorithm>
#include <cmath>

namespace fenwin {

using namespace wm;

namespace {

// Injected positions are held to this range: far enough outside any window to miss it,
// near enough that adding window origins cannot overflow.
constexpr int max_injected = 1 << 24;

// The sum is formed in 64 bits before it is narrowed, so an origin of 30 plus an x of 2147483647
// comes out as 16777216 instead of overflowing an int.
int clamp_injected(long long value) {
    return int(std::clamp<long long>(value, -max_injected, max_injected));
}

// Client point of `handle` as window coordinates of its top-level window.
bool to_window_point(FwWindow handle, int x, int y, WindowData*& top, Point& out) {
    // On failure `out` is left untouched and `top` may be null or unset, so callers read both only
    // after a true result.
    auto* w = window(handle);
    if (!w) return false;
    top = top_level_of(*w);
    if (!top) return false;
    Point origin = client_origin_in_framebuffer(*w);
    out = {clamp_injected((long long)origin.x + x), clamp_injected((long long)origin.y + y)};
    return true;
}

} // namespace

bool use_backend(std::string_view name) {
    return backend::choose(name);
}

std::string_view backend_name() {
    return backend::current().name;
}

bool backend_presents() {
    return backend::current().presents;
}

namespace {

// A mouse event of `kind` at the client point (x, y) of `window`, addressed to its top-level
// window; false when the window or the point cannot take one.
bool mouse_event(FwWindow window, int x, int y, InputEvent::Kind kind, unsigned keys,
                 std::uint32_t time, InputEvent& e) {
    WindowData* top;
    Point p;
    if (!to_window_point(window, x, y, top, p)) return false;
    e.kind = kind;
    // The event keeps the handle, not the pointer: process_input() looks the window up again,
    // since it may be destroyed while the event waits.
    e.top = top->handle;
    e.point = p;
    e.keys = keys;
    e.time = time;
    return true;
}

} // namespace

bool inject_mouse_move(FwWindow window, int x, int y, unsigned keys, std::uint32_t time) {
    InputEvent e;
    // True means only that the event was handed on. Messages come from it later, when the input is
    // processed, and the window may still refuse it then.
    if (!mouse_event(window, x, y, InputEvent::Kind::MouseMove, keys, time, e)) return false;
    post_input(std::move(e));
    return true;
}

bool inject_mouse_button(FwWindow window, MouseButton button, ButtonAction action, int x, int y,
                         unsigned keys, std::uint32_t time) {
    InputEvent e;
    if (!mouse_event(window, x, y, InputEvent::Kind::MouseButton, keys, time, e)) return false;
    e.button = button;
    e.action = action;
    post_input(std::move(e));
    return true;
}

double display_scale(FwWindow window) {
    // The parameter hides the lookup function of the same name, hence the qualified call.
    auto* w = wm::window(window);
    WindowData* top = w ? top_level_of(*w) : nullptr;
    auto& b = backend::current();
    if (!top) return 1.0;
    // A child reports the scale of its top-level window. The backend is asked only when it has
    // both a native window and a scale function.
    if (!top->native || !b.device_scale) return top->scale;
    const double scale = b.device_scale(top->native);
    // A backend's answer counts only from 0.25 to 8, ends included: 1.5 is passed on, while 0, 12
    // or a NaN falls back to the scale stored in the window.
    return std::isfinite(scale) && scale >= 0.25 && scale <= 8 ? scale : top->scale;
}

bool inject_mouse_wheel(FwWindow window, int x, int y, int delta, unsigned keys,
                        std::uint32_t time) {
    InputEvent e;
    if (!mouse_event(window, x, y, InputEvent::Kind::Wheel, keys, time, e)) return false;
    // mouse() packs the turn into a signed 16-bit half of wparam. Unclamped, 40000 would become
    // -25536 and turn the wheel the other way.
    e.wheel = std::clamp(delta, -32768, 32767);
    post_input(std::move(e));
    return true;
}

bool inject_click(FwWindow window, int x, int y, MouseButton button) {
    // The move goes first, so the pointer is already at the point when the press is handled. The
    // chain stops at the first refusal, so a refused press posts no release.
    return inject_mouse_move(window, x, y) &&
           inject_mouse_button(window, button, ButtonAction::Press, x, y) &&
           inject_mouse_button(window, button, ButtonAction::Release, x, y);
}

bool inject_window_mouse(FwWindow top_level, int x, int y, int buttons_down_mask,
                         std::uint32_t time) {
    auto* top = window(top_level);
    // The point here is already in window coordinates, frame included, so no client origin is
    // added, and a child window is refused.
    if (!top || top->is_child()) return false;
    auto& s = state();
    const std::pair<MouseButton, unsigned> buttons[] = {{MouseButton::Left, MK_LBUTTON},
                                                        {MouseButton::Right, MK_RBUTTON},
                                                        {MouseButton::Middle, MK_MBUTTON}};
    InputEvent move;
    move.kind = InputEvent::Kind::MouseMove;
    move.top = top_level;
    move.point = {clamp_injected(x), clamp_injected(y)};
    move.time = time;
    // Posted even when no button changes. It is passed without std::move because the button events
    // below start as copies of it.
    post_input(move);
    // Buttons whose state changed, judged against what the queue will have made of it.
    unsigned held = s.buttons;
    // Replays the queued button events over the current state. With left up now but a left press
    // waiting, `held` has left down, so a mask without left posts a release.
    for (const auto& e : s.input) {
        if (e.kind != InputEvent::Kind::MouseButton) continue;
        unsigned bit = e.button == MouseButton::Left    ? MK_LBUTTON
                       : e.button == MouseButton::Right ? MK_RBUTTON
                                                        : MK_MBUTTON;
        held = e.action == ButtonAction::Press ? (held | bit) : (held & ~bit);
    }
    for (const auto& [button, bit] : buttons) {
        bool down = (unsigned(buttons_down_mask) & bit) != 0;
        // A button already in the wanted state posts nothing, so repeating a call with the same
        // mask adds only moves. Several changes in one call go out as left, right, middle.
        if (down == ((held & bit) != 0)) continue;
        InputEvent e = move;
        e.kind = InputEvent::Kind::MouseButton;
        e.button = button;
        e.action = down ? ButtonAction::Press : ButtonAction::Release;
        post_input(e);
    }
    return true;
}

bool inject_key(int virtual_key, ButtonAction action, bool alt) {
    // Key codes run from 1 to 255. The event names no window: key() picks the focus or active
    // window when it handles the event.
    if (virtual_key <= 0 || virtual_key > 255) return false;
    InputEvent e;
    e.kind = InputEvent::Kind::Key;
    e.key = virtual_key;
    e.action = action;
    e.alt = alt;
    post_input(std::move(e));
    return true;
}

bool inject_key_press(int virtual_key, bool alt) {
    return inject_key(virtual_key, ButtonAction::Press, alt) &&
           inject_key(virtual_key, ButtonAction::Release, alt);
}

bool inject_text(std::string_view text) {
    // Empty text counts as success and queues nothing.
    if (text.empty()) return true;
    InputEvent e;
    e.kind = InputEvent::Kind::Text;
    // The event owns a copy, because the caller's text may be gone when the queue is worked off.
    e.text = std::string(text);
    post_input(std::move(e));
    return true;
}

namespace {

// Shared by the requests that concern a whole window. Children are refused here, as
// process_input() would drop such an event for them. `size` is read only for a resize.
bool inject_top(FwWindow top_level, InputEvent::Kind kind, Size size = {}) {
    auto* top = window(top_level);
    if (!top || top->is_child()) return false;
    InputEvent e;
    e.kind = kind;
    e.top = top_level;
    e.size = size;
    post_input(std::move(e));
    return true;
}

} // namespace

bool inject_resize(FwWindow top_level, int width, int height) {
    // Zero and exactly max_side are accepted. The size is that of the whole window with its frame,
    // and the window keeps its position when the event is handled.
    if (width < 0 || height < 0 || width > Bitmap::max_side || height > Bitmap::max_side)
        return false;
    return inject_top(top_level, InputEvent::Kind::Resize, {width, height});
}

bool inject_minimize(FwWindow top_level) {
    return inject_top(top_level, InputEvent::Kind::Minimize);
}
bool inject_restore(FwWindow top_level) {
    return inject_top(top_level, InputEvent::Kind::Restore);
}
bool inject_close(FwWindow top_level) {
    // A true result does not promise a WM_CLOSE: process_input() posts it only if the window is
    // enabled at that time.
    return inject_top(top_level, InputEvent::Kind::Close);
}

int pump_messages() {
    int count = 0;
    Msg msg;
    // Runs until nothing is waiting, so messages that procedures post on the way are dispatched in
    // the same call. The count covers dispatched messages, not the quit.
    while (fetch(&msg, nullptr, 0, 0, Removal::Remove, Wait::Return)) {
        if (msg.message == WM_QUIT) {
            // Leave the quit for the program's own loop.
            PostQuitMessage(int(msg.wparam));
            // Leaving the loop is essential: the next fetch would return the quit just posted
            // again, without end.
            break;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
        ++count;
    }
    return count;
}

std::unique_ptr<Bitmap> read_window_pixels(FwWindow handle, Area area) {
    auto* w = window(handle);
    if (!w || !is_shown(*w)) return nullptr;
    WindowData* top = top_level_of(*w);
    if (!top || !top->framebuffer) return nullptr;
    // A frame still waiting to be painted matters only when the frame is part of the copy; the
    // client area does not need it.
    if (area == Area::Window) paint_owed_frame(*top);
    Rect r = area == Area::Window
                 ? window_in_framebuffer(*w)
                 : Rect::from_size(client_origin_in_framebuffer(*w), client_size(*w));
    if (r.is_empty()) return nullptr;
    auto out = Bitmap::create(r.width(), r.height());
    if (!out) return nullptr;
    // The area may reach beyond the framebuffer. Only the overlap is copied, at its own offset:
    // with r.left at -5, framebuffer column 0 lands in column 5 of the copy.
    Rect inside = r.intersected(top->framebuffer->bounds());
    for (int y = inside.top; y < inside.bottom; ++y)
        std::copy_n(top->framebuffer->row(y) + inside.left, inside.width(),
                    out->row(y - r.top) + (inside.left - r.left));
    return out;
}

Color read_window_pixel(FwWindow handle, int x, int y) {
    auto* w = window(handle);
    if (!w || !is_shown(*w)) return invalid_color;
    WindowData* top = top_level_of(*w);
    if (!top || !top->framebuffer) return invalid_color;
    Rect r = Rect::from_size(client_origin_in_framebuffer(*w), client_size(*w));
    // The point is in client coordinates, and the right and bottom edges are outside: in a client
    // area 100 wide, x = 100 gives invalid_color.
    if (x < 0 || y < 0 || x >= r.width() || y >= r.height()) return invalid_color;
    // Inside the client area but off the framebuffer: black, as in the whole copy.
    if (!top->framebuffer->bounds().contains({r.left + x, r.top + y})) return 0;
    return top->framebuffer->row(r.top + y)[r.left + x];
}

bool save_window_png(FwWindow window, const std::string& path, Area area) {
    // Straight from the framebuffer when the area lies within it; else from a copy, which
    // is black where the area leaves it.
    auto* w = fenwin::window(window);
    WindowData* top = w && is_shown(*w) ? top_level_of(*w) : nullptr;
    if (top && top->framebuffer) {
        if (area == Area::Window) paint_owed_frame(*top);
        const Rect r = area == Area::Window
                           ? window_in_framebuffer(*w)
                           : Rect::from_size(client_origin_in_framebuffer(*w), client_size(*w));
        // The intersection equals `r` only if no part of it lies outside the framebuffer, which
        // the direct path needs.
        if (!r.is_empty() && r.intersected(top->framebuffer->bounds()) == r) {
            const Bitmap& frame = *top->framebuffer;
            // Rows start at the area's first pixel and advance by the framebuffer's stride, so a
            // part of the image is written without being copied out first.
            return save_png(
                PixelRows{frame.row(r.top) + r.left, frame.stride(), r.width(), r.height()}, path);
        }
    }
    // Missing and hidden windows end up here too; read_window_pixels() then returns null and the
    // result is false.
    auto pixels = read_window_pixels(window, area);
    return pixels && save_png(*pixels, path);
}

} // namespace fenwin
