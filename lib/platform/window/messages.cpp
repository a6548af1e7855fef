// The message queue: sends, posts, taking messages (posted, then input, then paints),
// dispatching and the default window procedure.
#include "window/wm.h"

#include <algorithm>
#include <csignal>

namespace fenwin::wm {

namespace {

// Deeper sends than this are refused rather than overflowing the stack.
constexpr int max_send_depth = 2000;

// This type is one a signal handler may write to. Once set, it stays set until
// `clear_interruption` is called.
volatile std::sig_atomic_t g_interrupted = 0;

// Both ends are inclusive, and 0 with 0 means no filtering. To ask for a single message, pass it
// as both ends.
bool in_range(std::uint32_t message, std::uint32_t first, std::uint32_t last) {
    if (first == 0 && last == 0) return true;
    return message >= first && message <= last;
}

// A window filter also lets through messages for windows inside it. Messages with no window pass
// only when there is no filter.
bool matches(const Msg& msg, FwWindow filter, std::uint32_t first, std::uint32_t last) {
    if (!in_range(msg.message, first, last)) return false;
    if (!filter) return true;
    return msg.window && is_in_subtree(msg.window, filter);
}

// Time and pointer position are those of the moment the message is made, so a posted message
// carries the values from when it was posted, not when it was taken.
Msg stamp(FwWindow window, std::uint32_t message, WParam wparam, LParam lparam) {
    Msg m;
    m.window = window;
    m.message = message;
    m.wparam = wparam;
    m.lparam = lparam;
    m.time = GetTickCount();
    m.point = state().pointer;
    return m;
}

} // namespace

// Calls the window procedure directly, bypassing the queue. Returns 0 without calling it when
// sends are nested too deeply or the window has no procedure.
LResult send(WindowData& w, std::uint32_t message, WParam wparam, LParam lparam) {
    auto& s = state();
    if (s.send_depth >= max_send_depth) return 0;
    // Held across the call, because the procedure may destroy its own window while it runs.
    auto keep = window_ref(w.handle);
    if (!keep || !keep->procedure) return 0;
    ++s.send_depth;
    LResult result = keep->procedure(keep->handle, message, wparam, lparam);
    --s.send_depth;
    return result;
}

// Drops posted messages addressed to exactly this window, not to its children. The rest keep their
// order.
void remove_messages_for(FwWindow window) {
    auto& posted = state().posted;
    posted.erase(std::remove_if(posted.begin(), posted.end(),
                                [window](const Msg& m) { return m.window == window; }),
                 posted.end());
}

void interrupt_waiting() {
    g_interrupted = 1;
}

void clear_interruption() {
    g_interrupted = 0;
}

bool waiting_interrupted() {
    return g_interrupted != 0;
}

namespace {
bool g_interruptible = false;
} // namespace

void set_waiting_interruptible(bool on) {
    g_interruptible = on;
}

bool waiting_interruptible() {
    return g_interruptible;
}

void post_input(InputEvent event) {
    // A time of 0 means the event has not been stamped yet.
    if (event.time == 0) event.time = GetTickCount();
    state().input.push_back(std::move(event));
}

// Finds the next matching message, starting over from the posted ones each time something new may
// have come in. Returns false when nothing is there and `wait` is Return, or when blocking can
// bring nothing more.
bool fetch(Msg* msg, FwWindow filter, std::uint32_t first, std::uint32_t last, Removal removal,
           Wait wait) {
    auto& s = state();
    for (;;) {
        // Runs on every pass, so due presents go out even while messages keep arriving.
        present_all_due();
        auto& posted = s.posted;
        for (auto it = posted.begin(); it != posted.end(); ++it) {
            if (!matches(*it, filter, first, last)) continue;
            *msg = *it;
            if (removal == Removal::Remove) posted.erase(it);
            return true;
        }
        // Quit is a flag rather than a queued message, so matching posted messages are delivered
        // ahead of it. It is cleared only when the message is removed; a peek leaves it set.
        if (s.quit_posted && in_range(WM_QUIT, first, last)) {
            *msg = stamp(nullptr, WM_QUIT, WParam(s.quit_code), 0);
            if (removal == Removal::Remove) s.quit_posted = false;
            return true;
        }
        // Raw input is processed whatever the filter says, then the loop goes back to look for
        // messages this produced. The event leaves the queue before it is acted on, so a nested
        // fetch cannot take it again.
        if (!s.input.empty()) {
            InputEvent event = std::move(s.input.front());
            s.input.pop_front();
            process_input(event);
            continue;
        }
        // Paints come last and are made on demand. `removal` plays no part: the same window is
        // offered again until its invalid area is dealt with.
        if (in_range(WM_PAINT, first, last)) {
            if (FwWindow w = find_window_to_paint(filter)) {
                *msg = stamp(w, WM_PAINT, 0, 0);
                return true;
            }
        }
        auto& b = backend::current();
        // An interruption ends only a blocking wait, and only after everything already waiting has
        // been looked at.
        if (!b.poll_events || (wait == Wait::Block && waiting_interrupted())) return false;
        bool pending = presents_pending();
        if (wait == Wait::Return) {
            // Let the display's events in without waiting for them.
            std::size_t before = s.input.size();
            b.poll_events(0);
            // No new input means nothing further to find, so a non-blocking call ends here instead
            // of looping.
            if (s.input.size() == before) return false;
            continue;
        }
        // While presents are pending, the wait is limited by passing 4 instead of -1, so the loop
        // gets back to presenting them. A failed poll ends the wait only when there is also no
        // input and no pending present.
        if (!b.poll_events(pending ? 4 : -1) && s.input.empty() && !pending) return false;
    }
}

} // namespace fenwin::wm

namespace fenwin {

using namespace wm;

// A null window is accepted: the message is queued for no window, and DispatchMessage ignores it.
// A handle that names no window is refused.
bool PostMessage(FwWindow window, std::uint32_t message, WParam wparam, LParam lparam) {
    if (window && !wm::window(window)) return false;
    state().posted.push_back(stamp(window, message, wparam, lparam));
    return true;
}

LResult SendMessage(FwWindow window, std::uint32_t message, WParam wparam, LParam lparam) {
    auto* w = wm::window(window);
    if (!w) return 0;
    return send(*w, message, wparam, lparam);
}

// Returns false for WM_QUIT, which is what ends a `while (GetMessage(...))` loop. `msg` may be
// null, in which case the message is taken and dropped.
bool GetMessage(Msg* msg, FwWindow window, std::uint32_t first, std::uint32_t last) {
    Msg local;
    Msg* out = msg ? msg : &local;
    if (!fetch(out, window, first, last, Removal::Remove, Wait::Block)) {
        // Nothing can come any more: as good as a quit.
        *out = stamp(nullptr, WM_QUIT, 0, 0);
        return false;
    }
    return out->message != WM_QUIT;
}

// Does not wait. Without PM_REMOVE the message stays queued, and the next call can return it
// again.
bool PeekMessage(Msg* msg, FwWindow window, std::uint32_t first, std::uint32_t last,
                 unsigned remove) {
    Msg local;
    return fetch(msg ? msg : &local, window, first, last,
                 (remove & PM_REMOVE) ? Removal::Remove : Removal::Keep, Wait::Return);
}

bool TranslateMessage(const Msg* msg) {
    // Characters arrive as input of their own (WM_CHAR); nothing to make here.
    return msg && (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN);
}

LResult DispatchMessage(const Msg* msg) {
    if (!msg || !msg->window) return 0;
    auto keep = window_ref(msg->window);
    if (!keep) return 0;
    // Compared after the send to tell whether the procedure began a paint: 7 before and still 7
    // after means it did not. The window is looked up again as well, since it may have been
    // destroyed meanwhile.
    std::uint64_t before = keep->begin_paints;
    LResult result = send(*keep, msg->message, msg->wparam, msg->lparam);
    if (msg->message == WM_PAINT && wm::window(msg->window) && keep->begin_paints == before) {
        // A procedure that does not paint must not be asked again and again; one that
        // painted keeps what it invalidated meanwhile.
        keep->invalid.clear();
        keep->erase_pending = false;
    }
    return result;
}

// Consumes one press of a key meant for the top-level window containing `window`, and says whether
// there was one. Presses already turned into messages are tried first, then raw input that has not
// been processed.
bool take_key_press(int virtual_key, FwWindow window) {
    auto& s = state();
    const FwWindow top = window ? GetTopLevel(window) : nullptr;
    if (!top) return false;
    // Keys go to the focus, else to the active window.
    auto for_window = [&] {
        const FwWindow target = GetFocus() ? GetFocus() : GetActiveWindow();
        return target && GetTopLevel(target) == top;
    };
    // A key already made a message.
    for (auto it = s.posted.begin(); it != s.posted.end(); ++it)
        if (it->message == WM_KEYDOWN && it->wparam == WParam(virtual_key) && it->window &&
            GetTopLevel(it->window) == top) {
            s.posted.erase(it);
            return true;
        }
    // The display's events in, without acting on any of them.
    if (auto& b = backend::current(); b.poll_events) b.poll_events(0);
    present_all_due();
    for (auto it = s.input.begin(); it != s.input.end(); ++it) {
        // Presses made with Alt held are left in the queue for normal handling.
        if (it->kind != InputEvent::Kind::Key || it->key != virtual_key || it->alt) continue;
        if (it->action != ButtonAction::Press) continue;
        // The press is there but would go to another top-level window, so it is left alone.
        if (!for_window()) return false;
        // The first release after the press is removed with it, so no key-up arrives later without
        // its key-down.
        auto release = std::find_if(std::next(it), s.input.end(), [&](const InputEvent& e) {
            return e.kind == InputEvent::Kind::Key && e.key == virtual_key &&
                   e.action == ButtonAction::Release;
        });
        if (release != s.input.end()) s.input.erase(release);
        s.input.erase(it);
        return true;
    }
    return false;
}

// Tells whether another mouse move is already on its way, so a caller can skip work for the
// current one. Posted moves must be for this exact window; raw ones need only share its top-level
// window.
bool mouse_move_pending(FwWindow window) {
    auto& s = state();
    const FwWindow top = window ? GetTopLevel(window) : nullptr;
    if (!top) return false;
    for (const Msg& m : s.posted)
        if (m.message == WM_MOUSEMOVE && m.window == window) return true;
    if (auto& b = backend::current(); b.poll_events) b.poll_events(0);
    // Events are read in order of arrival: a move followed by a button gives true, a button
    // followed by a move gives false. Events for other top-level windows are passed over.
    for (const InputEvent& e : s.input) {
        if (e.kind == InputEvent::Kind::MouseMove && e.top == top) return true;
        // A button before the next move ends or starts something: this move counts.
        if (e.kind == InputEvent::Kind::MouseButton && e.top == top) return false;
    }
    return false;
}

// Only records the request; `fetch` makes the WM_QUIT message from it. A second call before that
// replaces the exit code.
void PostQuitMessage(int exit_code) {
    auto& s = state();
    s.quit_posted = true;
    s.quit_code = exit_code;
}

// Handles what a window procedure passes on. Messages not listed here return 0.
LResult DefWindowProc(FwWindow window, std::uint32_t message, WParam wparam, LParam lparam) {
    auto* w = wm::window(window);
    if (!w) return 0;
    switch (message) {
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_PAINT: {
        // Nothing is drawn between the two calls; the pair is there so the paint request counts as
        // answered.
        PaintRecord paint;
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_ERASEBKGND: {
        auto& background = w->window_class->info.background;
        // The result tells the sender whether the background was filled: 0 when the class has
        // none, 1 after filling.
        if (!background) return 0;
        auto* dc = reinterpret_cast<DeviceContext*>(wparam);
        if (!dc) return 0;
        Size s = client_size(*w);
        dc->fill_rect({0, 0, s.width, s.height}, *background, RasterMode::Copy);
        return 1;
    }
    case WM_SETCURSOR: {
        // Outside the client area the arrow is used. Inside it the class cursor applies, and
        // without one the result is 0 and the cursor is left as it is.
        if (LOWORD(lparam) != HTCLIENT) {
            SetCursor(LoadCursor(nullptr, IDC_ARROW));
            return 1;
        }
        if (FwCursor c = w->window_class->info.cursor) {
            SetCursor(c);
            return 1;
        }
        return 0;
    }
    case WM_SETTEXT: {
        const char* text = reinterpret_cast<const char*>(lparam);
        // `lparam` carries a C string pointer, and null counts as empty text. A child only stores
        // the text, while a top-level window also updates its native title and redraws its frame.
        w->text = text ? text : "";
        if (!w->is_child()) {
            auto& b = backend::current();
            if (w->native && b.set_title) b.set_title(w->native, w->text);
            draw_nonclient(*w);
        }
        return 1;
    }
    default:
        return 0;
    }
}

} // namespace fenwin
