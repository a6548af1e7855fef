// Raw input into messages: mouse to the window under the pointer (or the capturing one)
// with double clicks, keys to the focus, menus and the caption buttons first.
#include "window/wm.h"

#include <algorithm>
#include <cstdlib>

namespace fenwin::wm {

namespace {

// Both limits are inclusive, and the distance is tested on each axis alone: a second press 4 right
// and 4 down still pairs, one 5 right does not.
constexpr std::uint32_t double_click_time = 500;
constexpr int double_click_distance = 4;

WParam button_bit(MouseButton b) {
    switch (b) {
    case MouseButton::Left:
        return MK_LBUTTON;
    case MouseButton::Right:
        return MK_RBUTTON;
    default:
        return MK_MBUTTON;
    }
}

// Relies on each button's messages being numbered in a row as down, up, double click:
// WM_LBUTTONDOWN + 1 is WM_LBUTTONUP and + 2 is WM_LBUTTONDBLCLK.
std::uint32_t button_message(MouseButton b, ButtonAction action, bool double_click) {
    std::uint32_t base = b == MouseButton::Left    ? WM_LBUTTONDOWN
                         : b == MouseButton::Right ? WM_RBUTTONDOWN
                                                   : WM_MBUTTONDOWN;
    if (action == ButtonAction::Release) return base + 1;
    return double_click ? base + 2 : base;
}

// Handles a left press on the frame. Activation can run procedures that destroy the window, so the
// handle is checked again afterwards; the caller's reference keeps `top` itself alive.
void nonclient_press(WindowData& top, Point point) {
    FwWindow handle = top.handle;
    set_active(handle);
    if (!window(handle)) return;
    BringWindowToTop(handle);
    switch (caption_button_at(top, point)) {
    case CaptionButton::Close:
        // Posted, so the window's procedure decides about closing, while the other two buttons act
        // at once.
        PostMessage(handle, WM_CLOSE, 0, 0);
        break;
    case CaptionButton::Minimize:
        ShowWindow(handle, SW_MINIMIZE);
        break;
    case CaptionButton::Maximize:
        ShowWindow(handle, top.maximized ? SW_RESTORE : SW_SHOWMAXIMIZED);
        break;
    default:
        break;
    }
}

void mouse(const InputEvent& e) {
    auto& s = state();
    bool press = e.kind == InputEvent::Kind::MouseButton && e.action == ButtonAction::Press;
    bool release = e.kind == InputEvent::Kind::MouseButton && e.action == ButtonAction::Release;
    // The buttons held change even when the window under them has gone.
    s.modifiers = e.keys & (MK_SHIFT | MK_CONTROL);
    if (press) s.buttons |= button_bit(e.button);
    if (release) s.buttons &= ~button_bit(e.button);
    // Holds the window's data through this function, since activation and sent messages below may
    // destroy the window.
    auto keep = window_ref(e.top);
    if (!keep || keep->is_child() || keep->destroying) return;
    WindowData& top = *keep;
    // Desktop coordinates: a window at (100, 50) hit at (10, 20) puts the pointer at (110, 70).
    s.pointer = {top.rect.left + e.point.x, top.rect.top + e.point.y};

    const bool wheel = e.kind == InputEvent::Kind::Wheel;
    FwWindow capture = GetCapture();
    // A capturing window gets the mouse without these tests on the window under it, and ahead of
    // the menu.
    if (!capture) {
        if (!top.enabled || top.minimized || !top.visible) return;
        // A turn of the wheel means nothing to an open menu.
        if (wheel && s.menu.top) return;
        if (!wheel && menu_handle_mouse(e, top)) return;
    }

    FwWindow target = capture;
    if (!target) {
        // The point is on the frame. Only a left press and a move do something there; other
        // presses, releases and the wheel end here.
        if (!client_in_window(top).contains(e.point)) {
            if (wheel) return;
            if (press && e.button == MouseButton::Left) nonclient_press(top, e.point);
            if (e.kind == InputEvent::Kind::MouseMove) SetCursor(LoadCursor(nullptr, IDC_ARROW));
            return;
        }
        target = deepest_child_at(top, e.point);
    }
    auto target_ref = window_ref(target);
    // A disabled target swallows the event; it is not passed on to the parent.
    if (!target_ref || !target_ref->enabled || target_ref->destroying) return;
    WindowData* target_top = top_level_of(*target_ref);
    if (!target_top) return;
    Point origin = client_origin_in_framebuffer(*target_ref);
    // Worked out from the desktop point, because a capturing window may belong to another
    // top-level window than the event. Pointer (310, 240), top-level at (200, 100) and client
    // origin (4, 22) give (106, 118).
    Point client{s.pointer.x - target_top->rect.left - origin.x,
                 s.pointer.y - target_top->rect.top - origin.y};

    // A press under capture leaves activation alone. Otherwise activation comes before the
    // message, and it may destroy the target.
    if (press && !capture) {
        set_active(top.handle);
        if (!window(target)) return;
    }

    bool double_click = false;
    if (press) {
        bool near = std::abs(s.pointer.x - s.last_press_point.x) <= double_click_distance &&
                    std::abs(s.pointer.y - s.last_press_point.y) <= double_click_distance;
        // Unsigned subtraction survives the clock wrapping: a press at 16 after one at 0xFFFFFFF0
        // is 32 apart.
        bool in_time = e.time - s.last_press_time <= double_click_time;
        if (s.last_press_valid && s.last_press_window == target &&
            s.last_press_button == e.button && near && in_time &&
            (target_ref->window_class->info.style & CS_DBLCLKS)) {
            double_click = true;
            // The pair is used up, so a third quick press starts a new one instead of counting as
            // another double click.
            s.last_press_valid = false;
        } else {
            s.last_press_valid = true;
            s.last_press_window = target;
            s.last_press_button = e.button;
            s.last_press_time = e.time;
            s.last_press_point = s.pointer;
        }
    }

    if (wheel) {
        Msg m;
        m.window = target;
        m.message = WM_MOUSEWHEEL;
        // Buttons and modifiers fill the low 16 bits and the signed turn the next 16: a turn of
        // -120 is stored there as 0xFF88.
        m.wparam = WParam((s.buttons | s.modifiers) & 0xFFFF) |
                   (WParam(std::uint16_t(std::int16_t(e.wheel))) << 16);
        m.lparam =
            MAKELPARAM(std::clamp(client.x, -32768, 32767), std::clamp(client.y, -32768, 32767));
        m.time = e.time;
        m.point = s.pointer;
        s.posted.push_back(m);
        return;
    }
    std::uint32_t message = e.kind == InputEvent::Kind::MouseMove
                                ? WM_MOUSEMOVE
                                : button_message(e.button, e.action, double_click);
    // Sent at once, ahead of the posted mouse message, so the procedure can set the cursor first.
    // Under capture only moves ask for it. The procedure may destroy the target, hence the check
    // that follows.
    if (!capture || e.kind == InputEvent::Kind::MouseMove)
        send(*target_ref, WM_SETCURSOR, WParam(target), MAKELPARAM(HTCLIENT, int(message)));
    if (!window(target)) return;
    Msg m;
    m.window = target;
    m.message = message;
    m.wparam = s.buttons | s.modifiers;
    // The message carries 16-bit coordinates: a point beyond them is held at their ends,
    // so it stays outside the window instead of wrapping into it.
    m.lparam = MAKELPARAM(std::clamp(client.x, -32768, 32767), std::clamp(client.y, -32768, 32767));
    m.time = e.time;
    m.point = s.pointer;
    s.posted.push_back(m);
}

// Without a focus window keys go to the active one; with neither, the callers drop the input.
FwWindow key_target() {
    if (FwWindow f = GetFocus()) return f;
    return GetActiveWindow();
}

void key(const InputEvent& e) {
    auto& s = state();
    bool press = e.action == ButtonAction::Press;
    // Updated before the menu or a missing target can end the function, so the modifiers stay
    // right for keys no window gets. mouse() overwrites the same flags from its own event.
    if (e.key == VK_SHIFT)
        s.modifiers = press ? (s.modifiers | MK_SHIFT) : (s.modifiers & ~MK_SHIFT);
    if (e.key == VK_CONTROL)
        s.modifiers = press ? (s.modifiers | MK_CONTROL) : (s.modifiers & ~MK_CONTROL);
    auto top = window_ref(GetActiveWindow());
    bool usable = top && top->enabled && !top->minimized && top->visible;
    if (press) {
        // Stays set only while no other key press or text follows Alt. Its release then toggles
        // the menu, so Alt used in a combination does not open it.
        s.alt_alone = e.key == VK_MENU;
        if (usable && e.key != VK_MENU && menu_handle_key(e.key, e.alt ? Alt::Held : Alt::Up, *top))
            return;
    } else if (e.key == VK_MENU) {
        bool alone = s.alt_alone;
        s.alt_alone = false;
        if (usable && top->menu && alone) {
            if (s.menu.top)
                menu_close();
            else
                menu_handle_key(VK_F10, Alt::Up, *top);
            // The release that toggled the menu posts no key message; an Alt release not used this
            // way goes on to the target.
            return;
        }
    }
    FwWindow target = key_target();
    if (!target) return;
    std::uint32_t message =
        e.alt ? (press ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (press ? WM_KEYDOWN : WM_KEYUP);
    Msg m;
    m.window = target;
    m.message = message;
    m.wparam = WParam(e.key);
    m.time = e.time;
    m.point = s.pointer;
    s.posted.push_back(m);
}

void text(const InputEvent& e) {
    auto& s = state();
    s.alt_alone = false;
    if (s.menu.top) return; // letters went to the menu as keys
    FwWindow target = key_target();
    if (!target) return;
    // One message for each byte, so a character of several bytes arrives in pieces, in order.
    // Going through unsigned char keeps byte 0xE9 at 0xE9 instead of sign-extending it.
    for (char c : e.text) {
        Msg m;
        m.window = target;
        m.message = WM_CHAR;
        m.wparam = WParam(static_cast<unsigned char>(c));
        m.time = e.time;
        m.point = s.pointer;
        s.posted.push_back(m);
    }
}

} // namespace

void process_input(const InputEvent& e) {
    // Looked up for the window requests only; the mouse does its own lookup, and keys and text
    // ignore `top`.
    auto* top = window(e.top);
    switch (e.kind) {
    case InputEvent::Kind::MouseMove:
    case InputEvent::Kind::MouseButton:
    case InputEvent::Kind::Wheel:
        mouse(e);
        break;
    case InputEvent::Kind::Key:
        key(e);
        break;
    case InputEvent::Kind::Text:
        text(e);
        break;
    case InputEvent::Kind::Resize:
        if (top && !top->is_child())
            MoveWindow(e.top, top->rect.left, top->rect.top, e.size.width, e.size.height,
                       Repaint::Yes);
        break;
    case InputEvent::Kind::Minimize:
        if (top && !top->is_child()) ShowWindow(e.top, SW_MINIMIZE);
        break;
    case InputEvent::Kind::Restore:
        if (top && !top->is_child()) ShowWindow(e.top, SW_RESTORE);
        break;
    case InputEvent::Kind::Close:
        if (top && !top->is_child() && top->enabled) PostMessage(e.top, WM_CLOSE, 0, 0);
        break;
    case InputEvent::Kind::Move:
        if (top && !top->is_child())
            MoveWindow(e.top, e.point.x, e.point.y, top->rect.width(), top->rect.height(),
                       Repaint::No);
        break;
    case InputEvent::Kind::Expose:
        // The largest 64-bit value, which a running count does not reach, so no real count will
        // equal it.
        if (top) top->presented_count = ~std::uint64_t(0);
        break;
    }
}

} // namespace fenwin::wm

namespace fenwin {

bool GetCursorPos(Point* desktop_point) {
    if (!desktop_point) return false;
    *desktop_point = wm::state().pointer;
    return true;
}

bool key_held(int virtual_key) {
    // Only Shift and Control are tracked, so other keys read as up even while held. The answer
    // reflects input already processed, not events still queued.
    const unsigned modifiers = wm::state().modifiers;
    if (virtual_key == VK_SHIFT) return (modifiers & MK_SHIFT) != 0;
    if (virtual_key == VK_CONTROL) return (modifiers & MK_CONTROL) != 0;
    return false;
}

} // namespace fenwin
