#pragma once

// The interface between the window manager and the thing that shows its windows. A
// backend registers a {name, create} entry (registry.cpp) and fills in what it can; the
// window manager checks an optional entry before calling it. Backend state hides behind
// NativeWindow, which each backend defines for itself.

#include <fenwin/bitmap.h>
#include <fenwin/dialog.h>
#include <fenwin/geometry.h>
#include <fenwin/module.h>
#include <fenwin/window_handles.h>

#include <cstdint>
#include <string_view>

namespace fenwin::backend {

struct NativeWindow;

// Whether a native window is to be seen.
enum class Visibility : bool { Hidden, Shown };
// Whether a native window stands minimized or restored.
enum class Minimized : bool { No, Yes };

struct Backend {
    const char* name = nullptr;
    // Whether frames reach a person (then dispatch waits for the display's refresh).
    bool presents = false;
    Rect desktop = {0, 0, 1920, 1080};

    // Optional entries.
    // A native window for a top-level window at `rect` (desktop coordinates); null is
    // fine for a backend that keeps nothing per window.
    NativeWindow* (*create_window)(FwWindow window, const Rect& rect, std::string_view title,
                                   Visibility visibility) = nullptr;
    void (*destroy_window)(NativeWindow* native) = nullptr;
    void (*show_window)(NativeWindow* native, Visibility visibility) = nullptr;
    void (*set_title)(NativeWindow* native, std::string_view title) = nullptr;
    void (*set_rect)(NativeWindow* native, const Rect& rect) = nullptr;
    void (*set_minimized)(NativeWindow* native, Minimized minimized) = nullptr;
    void (*raise)(NativeWindow* native) = nullptr;
    // Gives the native window the keyboard (a dialog of its own closed; without a desktop's
    // window manager nothing else would).
    void (*take_keyboard)(NativeWindow* native) = nullptr;
    // The picture a display shows for the window (its class icon).
    void (*set_icon)(NativeWindow* native, const ResourceImage& icon) = nullptr;
    // Shows the framebuffer. `now`: at once, after waiting for the display's next refresh
    // (a block transfer). Otherwise only when a refresh is due, at most once per refresh;
    // false when it held the frame back (the window manager offers it again soon).
    bool (*present)(NativeWindow* native, const Bitmap& framebuffer, bool now) = nullptr;
    // Turns display events into input for the window manager (wm::post_input). Waits up
    // to `timeout_ms` (-1: until an event comes). False when no event can ever come.
    bool (*poll_events)(int timeout_ms) = nullptr;
    void (*set_cursor)(FwCursor cursor) = nullptr;
    // Device pixels per window pixel of the display the window shows on (high DPI).
    double (*device_scale)(NativeWindow* native) = nullptr;
    // Answers a modal box when its loop has nothing left to do (no user to ask).
    ModalAnswer (*answer_modal)(const ModalRequest& request) = nullptr;
    void (*shutdown)() = nullptr;
};

struct BackendEntry {
    const char* name;
    // Null when the backend cannot run here (no display, say).
    Backend* (*create)();
};

// The backend in use, chosen on first call.
Backend& current();
bool is_started();
// Chooses a backend by its entry name before anything started; false if it cannot run.
bool choose(std::string_view name);
// Shuts the backend in use down (at the program's end, after the windows) and leaves the
// headless one in its place, so that anything called later still finds a backend.
void shut_down();

Backend* create_headless();
#ifdef FENWIN_HAVE_SDL
Backend* create_sdl();
#endif

// What the window manager tells a backend about its windows (window/windows.cpp).
enum class HitArea : std::uint8_t {
    Client,
    Caption,
    Left,
    Right,
    Top,
    Bottom,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight
};
HitArea hit_test(FwWindow top_level, Point window_point);

// The headless responder (dialogs.cpp keeps the one set by set_modal_responder).
ModalAnswer ask_responder(const ModalRequest& request);

// The program's ending (window/ending.cpp), registered with atexit when the first backend
// starts: the exit steps of the libraries above, then the windows, then the backend.
void end_program();

} // namespace fenwin::backend
