#pragma once

// The display behind the windows: which backend shows them, input that a program or a
// test injects, and reading back what a window shows.
//
// Backends: "sdl" shows real windows when a display is present; "headless" keeps every
// top-level window as a framebuffer in memory. The choice is made at the first window (or
// the first call below): FENWIN_BACKEND=headless (or =sdl) in the environment, or
// use_backend() before that, decides; otherwise sdl when a display can be opened, else
// headless.
//
// Injected input goes through the same path as a display's input: mouse messages to the
// window under the pointer (or the capturing one), menus and dialogs that react to clicks
// and keys. It is queued and acts when messages are next taken (GetMessage, PeekMessage,
// pump_messages, a modal loop).

#include <fenwin/bitmap.h>
#include <fenwin/geometry.h>
#include <fenwin/handles.h>
#include <fenwin/window_handles.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#pragma GCC visibility push(default)
namespace fenwin {

// Before the first window: "headless" or "sdl". False when that backend cannot start (or
// a backend is already running and it is another one).
bool use_backend(std::string_view name);
// The backend in use (starting one if none yet).
std::string_view backend_name();

// The program's end. When the program exits (exit(), or return from main, with windows
// still open or not) fenwin runs, once and in this order: the exit steps below, newest
// first; then it destroys every window still there, without calling the windows'
// procedures (the program's code and data may already be gone); then it closes the
// display. Afterwards the headless backend stands in, so a late call is still safe.
// An exit step is how a library above fenwin closes what it made in windows before they
// go (libfenplot closes its graphs); a library that is unloaded earlier takes its step
// back with remove_exit_step. Adding a step twice adds it once.
void add_exit_step(void (*step)());
void remove_exit_step(void (*step)());
// Whether frames are shown to a person (sdl); headless runs never wait for a display.
bool backend_presents();

enum class MouseButton : std::uint8_t { Left, Right, Middle };
enum class ButtonAction : std::uint8_t { Press, Release };

// Mouse input at (x, y) in the client coordinates of `window` (any window; the point is
// turned into desktop coordinates, so whatever lies on top there gets it). `keys` adds
// MK_SHIFT / MK_CONTROL. `time` is the input clock in milliseconds, 0 for now (double
// clicks are two presses within 500 ms and 4 pixels).
bool inject_mouse_move(FwWindow window, int x, int y, unsigned keys = 0, std::uint32_t time = 0);
bool inject_mouse_button(FwWindow window, MouseButton button, ButtonAction action, int x, int y,
                         unsigned keys = 0, std::uint32_t time = 0);
// The wheel turned by `delta` (wheel_delta per notch, positive away from the user) with the
// pointer at (x, y) of `window`: WM_MOUSEWHEEL to the window under the pointer.
bool inject_mouse_wheel(FwWindow window, int x, int y, int delta, unsigned keys = 0,
                        std::uint32_t time = 0);
// Move, press and release.
bool inject_click(FwWindow window, int x, int y, MouseButton button = MouseButton::Left);
// Mouse input at window coordinates of a top-level window (0, 0 its top left corner, frame
// included): how a display reports it.
bool inject_window_mouse(FwWindow top_level, int x, int y, int buttons_down_mask,
                         std::uint32_t time = 0);
// A key to the window with the focus (or to the active window's menu with Alt); `alt`
// holds Alt down for it.
bool inject_key(int virtual_key, ButtonAction action, bool alt = false);
// Press and release.
bool inject_key_press(int virtual_key, bool alt = false);
// Characters typed (WM_CHAR per byte).
bool inject_text(std::string_view text);
// The whole window resized, as a user drags its frame.
bool inject_resize(FwWindow top_level, int width, int height);
bool inject_minimize(FwWindow top_level);
bool inject_restore(FwWindow top_level);
// The close button: WM_CLOSE.
bool inject_close(FwWindow top_level);

// Whether `virtual_key` was pressed for the top-level window of `window` (it or one of its
// children has the focus) and not yet taken: the press (and its release) is taken out and
// true returned. Lets the display's events in but acts on none of them, so that a long
// computation can ask for a stop key without running any window procedure; other input
// stays queued in order.
bool take_key_press(int virtual_key, FwWindow window);

// Whether a later move of the mouse over `window` (or its top-level window) waits already,
// before any button change: a drag that redraws may pass over this move. Lets the display's
// events in without acting on them.
bool mouse_move_pending(FwWindow window);

// Takes and dispatches every message that is queued or can be made now (input, paints),
// without waiting; returns how many were dispatched (0 when nothing was there). A quit
// message is left for the program's own loop.
int pump_messages();

// A copy of what the window shows now: its client area (Area::Client) or, for a top-level
// window, all of it with frame, caption and menu bar (Area::Window). Parts covered by
// sibling or child windows show those, as on screen; other top-level windows over it
// (dialogs, message boxes) are not included. Parts outside the framebuffer are black.
// Null for a bad or hidden window, or a client area too large for one bitmap.
enum class Area : std::uint8_t { Client, Window };
std::unique_ptr<Bitmap> read_window_pixels(FwWindow window, Area area = Area::Client);
// One pixel of what the client area shows, without copying the rest; invalid_color outside
// the client area or for a bad or hidden window.
Color read_window_pixel(FwWindow window, int x, int y);
// The same written as a PNG file; false when it cannot be written.
bool save_window_png(FwWindow window, const std::string& path, Area area = Area::Client);

// Device pixels per window pixel where the window shows: the screen scale below, or on a
// high-DPI display SDL's drawable size against the window size; 1 for a bad window.
double display_scale(FwWindow window);

// High DPI. A top-level window can be presented at a whole-number screen scale s: it
// takes s times its size in device pixels, and shows its window pixels s by s. Everything
// else stays in window pixels: positions, sizes, client coordinates, mouse input (mapped
// back from the display's), read_window_pixels. A window may hold a picture of its own at
// the device scale (a graph drawn smoothly, see set_window_device_picture), which shows
// crisp where nothing was drawn over it.
//
// The scale of a top-level window is fixed when it is made: the program's setting
// (set_screen_scale), else FENWIN_SCALE=s in the environment, else the display's own
// (SDL's drawable against window, rounded; 1 on X11), headless 1.
constexpr int max_screen_scale = 8;
// 1 to max_screen_scale, or 0 for the environment's or the display's; for top-level
// windows made afterwards. False (nothing changed) for another number.
bool set_screen_scale(int scale);
// The setting in force: the program's, else FENWIN_SCALE's (1..8), else 0.
int screen_scale_setting();
// The whole-number scale the top-level window of `window` is presented at; 1 for a bad one.
int screen_scale(FwWindow window);
// Gives `window`'s client area a picture at its screen scale: `picture` is s times the size
// of `shown`, and `shown` is what the window shows of it in window pixels (its reduction,
// reduce_picture). Where the framebuffer holds `shown`'s pixel the display shows the
// picture's s by s pixels; elsewhere (anything drawn over it since) the framebuffer's. Null
// pointers (or a window at scale 1) take the picture away; false for a bad window or sizes
// that do not fit (the picture is then taken away too).
bool set_window_device_picture(FwWindow window, std::shared_ptr<const Bitmap> picture,
                               std::shared_ptr<const Bitmap> shown);
// The same for a part of the client area, over the whole one: `shown` stands at `origin`
// (client coordinates), and need not be the picture's reduction; the picture shows only
// while the framebuffer holds all of `shown`. A status line drawn crisp over a graph, say.
bool set_window_device_overlay(FwWindow window, Point origin, std::shared_ptr<const Bitmap> picture,
                               std::shared_ptr<const Bitmap> shown);
// `picture` reduced by `scale`: each channel the rounded mean of an s by s block. Null for a
// scale below 1 or a picture smaller than one block.
std::unique_ptr<Bitmap> reduce_picture(const Bitmap& picture, int scale);
// What the display shows of the client area, in device pixels (s times the client size):
// the same as read_window_pixels at scale 1. Null for a bad or hidden window.
std::unique_ptr<Bitmap> read_window_device_pixels(FwWindow window);

// Presents a top-level window's framebuffer at once when its pixels changed, and waits
// for the display's refresh (sdl); nothing headless. The library calls it after a block
// transfer into a window so that animations play at a visible pace.
void present_window_now(FwWindow window);
// The same for the window a device context draws into (a window DC; others do nothing).
void present_dc_now(FwDC dc);

} // namespace fenwin
#pragma GCC visibility pop
