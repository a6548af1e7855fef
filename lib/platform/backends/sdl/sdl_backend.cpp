// The SDL2 backend: each top-level window is a borderless SDL window showing its
// framebuffer (fenwin draws frame, caption and menu bar itself; a hit test lets the
// display move and resize the window by them). Display events become window-manager
// input.
//
// Pacing: a changed framebuffer is shown at most once per display refresh; a present
// asked for "now" (a block transfer into a window) first waits for the next refresh, so
// animations driven by block transfers run at the display's pace.
#include "backend.h"
#include "x11_errors.h"

#include "window/wm.h"

#include <fenwin/display.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace fenwin::backend {

struct NativeWindow {
    SDL_Window* window = nullptr;
    FwWindow owner = nullptr;
    Rect rect;
    Uint64 last_present = 0;
    // Device pixels per window pixel set by the program (set_screen_scale, FENWIN_SCALE):
    // the SDL window is that much larger than the window manager's, and its events are
    // mapped back. 0: as the display scales by itself (SDL's drawable against the window).
    int scale = 0;
};

namespace {

struct SdlState {
    Backend* backend = nullptr;
    SDL_Rect display_bounds{0, 0, 0, 0};
    std::vector<NativeWindow*> windows;
    // Stays at 60 Hz unless create_sdl learns the display's real rate.
    double refresh_seconds = 1.0 / 60.0;
    std::map<SystemCursor, SDL_Cursor*> system_cursors;
    std::map<FwCursor, SDL_Cursor*> image_cursors;
};

SdlState& sdl() {
    static SdlState s;
    return s;
}

// Length of one refresh in performance-counter ticks, the unit present compares in. At 60 Hz with
// a counter of 1,000,000,000 ticks per second this gives 16,666,666.
Uint64 refresh_ticks() {
    return Uint64(sdl().refresh_seconds * double(SDL_GetPerformanceFrequency()));
}

// Finds the window an SDL event belongs to. Null means the id matches no listed window, for
// instance when an event was still queued as its window was destroyed; translate then drops the
// event.
NativeWindow* native_of(Uint32 id) {
    for (NativeWindow* n : sdl().windows) {
        if (n->window && SDL_GetWindowID(n->window) == id) return n;
    }
    return nullptr;
}

// ---- the screen scale set by the program: window pixels and the SDL window's ----

int set_scale() {
    return fenwin::screen_scale_setting();
}

int factor(const NativeWindow* native) {
    return native && native->scale > 1 ? native->scale : 1;
}

// A window-manager rect on the SDL display.
SDL_Rect to_display(const NativeWindow* native, const Rect& rect) {
    const int s = factor(native);
    return {rect.left * s, rect.top * s, std::max(1, rect.width()) * s,
            std::max(1, rect.height()) * s};
}

// A point of the SDL window (or display) in window pixels.
Point from_display(const NativeWindow* native, int x, int y) {
    const int s = factor(native);
    auto down = [s](int v) { return v >= 0 ? v / s : -((-v + s - 1) / s); };
    return {down(x), down(y)};
}

// The desktop in window pixels: the display's bounds at the scale set now.
void update_desktop() {
    auto& st = sdl();
    if (!st.backend || st.display_bounds.w <= 0) return;
    const int s = std::max(1, set_scale());
    const SDL_Rect& d = st.display_bounds;
    st.backend->desktop = {d.x / s, d.y / s, (d.x + d.w) / s, (d.y + d.h) / s};
}

SDL_HitTestResult hit_test_callback(SDL_Window*, const SDL_Point* area, void* data) {
    auto* native = static_cast<NativeWindow*>(data);
    switch (hit_test(native->owner, from_display(native, area->x, area->y))) {
    case HitArea::Caption:
        return SDL_HITTEST_DRAGGABLE;
    case HitArea::Left:
        return SDL_HITTEST_RESIZE_LEFT;
    case HitArea::Right:
        return SDL_HITTEST_RESIZE_RIGHT;
    case HitArea::Top:
        return SDL_HITTEST_RESIZE_TOP;
    case HitArea::Bottom:
        return SDL_HITTEST_RESIZE_BOTTOM;
    case HitArea::TopLeft:
        return SDL_HITTEST_RESIZE_TOPLEFT;
    case HitArea::TopRight:
        return SDL_HITTEST_RESIZE_TOPRIGHT;
    case HitArea::BottomLeft:
        return SDL_HITTEST_RESIZE_BOTTOMLEFT;
    case HitArea::BottomRight:
        return SDL_HITTEST_RESIZE_BOTTOMRIGHT;
    default:
        return SDL_HITTEST_NORMAL;
    }
}

NativeWindow* create_window(FwWindow owner, const Rect& rect, std::string_view title,
                            Visibility visibility) {
    const int scale = set_scale();
    update_desktop();
    Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_RESIZABLE |
                   (visibility == Visibility::Shown ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
    // Without a scale of the program's, a display that scales windows by itself gives the
    // window its device pixels.
    if (scale == 0) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    std::string t(title);
    NativeWindow sized;
    sized.scale = scale;
    const SDL_Rect r = to_display(&sized, rect);
    SDL_Window* w = SDL_CreateWindow(t.c_str(), r.x, r.y, r.w, r.h, flags);
    if (!w) return nullptr;
    auto* native = new NativeWindow;
    native->scale = scale;
    native->window = w;
    native->owner = owner;
    native->rect = rect;
    SDL_SetWindowHitTest(w, hit_test_callback, native);
    sdl().windows.push_back(native);
    return native;
}

void destroy_window(NativeWindow* native) {
    if (!native) return;
    std::erase(sdl().windows, native);
    if (native->window) {
        x11_errors::destroying(native->window);
        SDL_DestroyWindow(native->window);
    }
    delete native;
}

void show_window(NativeWindow* native, Visibility visibility) {
    if (visibility == Visibility::Shown) {
        // A hidden window may not have taken a new position; give it again.
        const SDL_Rect r = to_display(native, native->rect);
        SDL_SetWindowPosition(native->window, r.x, r.y);
        SDL_ShowWindow(native->window);
    } else
        SDL_HideWindow(native->window);
}

void set_title(NativeWindow* native, std::string_view title) {
    std::string t(title);
    SDL_SetWindowTitle(native->window, t.c_str());
}

void set_rect(NativeWindow* native, const Rect& rect) {
    native->rect = rect;
    const SDL_Rect r = to_display(native, rect);
    int x, y, w, h;
    SDL_GetWindowPosition(native->window, &x, &y);
    SDL_GetWindowSize(native->window, &w, &h);
    if (x != r.x || y != r.y) SDL_SetWindowPosition(native->window, r.x, r.y);
    if (w != r.w || h != r.h) SDL_SetWindowSize(native->window, r.w, r.h);
}

void set_minimized(NativeWindow* native, Minimized minimized) {
    if (minimized == Minimized::Yes)
        SDL_MinimizeWindow(native->window);
    else
        SDL_RestoreWindow(native->window);
}

void raise(NativeWindow* native) {
    SDL_RaiseWindow(native->window);
}

void take_keyboard(NativeWindow* native) {
    if (SDL_GetWindowFlags(native->window) & SDL_WINDOW_SHOWN)
        SDL_SetWindowInputFocus(native->window);
}

// Resource pictures as 32-bit surfaces with alpha (transparent pixels clear).
SDL_Surface* surface_of(const ResourceImage& image) {
    // The format puts alpha in the top byte above blue, green and red, which matches the
    // 0x00BBGGRR pixel layout, so only alpha has to be added. Opaque red 0x000000FF becomes
    // 0xFF0000FF. The caller frees the surface.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!surface) return nullptr;
    for (int y = 0; y < image.height; ++y) {
        // The pitch counts bytes and may exceed width times 4, so each row is located through a
        // byte pointer.
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                     y * surface->pitch);
        for (int x = 0; x < image.width; ++x) {
            std::uint32_t p = image.pixels[std::size_t(y * image.width + x)];
            row[x] = p == transparent_pixel ? 0 : (p | 0xFF000000u);
        }
    }
    return surface;
}

void set_icon(NativeWindow* native, const ResourceImage& icon) {
    // SDL keeps its own copy of the icon, so the surface can go right away. If no surface can be
    // made, the icon stays as it was.
    if (SDL_Surface* surface = surface_of(icon)) {
        SDL_SetWindowIcon(native->window, surface);
        SDL_FreeSurface(surface);
    }
}

// The picture into the window's surface: as it stands when the sizes agree (within the
// scale's rounding: a frame dragged to a size that is no multiple of it), else stretched
// (a display whose surface is not in the device pixels the picture was made for).
void copy_to_surface(const Bitmap& picture, SDL_Surface* surface) {
    const int pitch = picture.stride() * int(sizeof(std::uint32_t));
    // Pixels are 0x00BBGGRR: SDL's XBGR8888 ("BGR888").
    if (std::abs(surface->w - picture.width()) < 8 && std::abs(surface->h - picture.height()) < 8) {
        const int w = std::min(surface->w, picture.width());
        const int h = std::min(surface->h, picture.height());
        if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
        SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_BGR888, picture.data(), pitch,
                          surface->format->format, surface->pixels, surface->pitch);
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        return;
    }
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(picture.data()), picture.width(), picture.height(), 32, pitch,
        SDL_PIXELFORMAT_BGR888);
    if (!source) return;
    SDL_BlitScaled(source, nullptr, surface, nullptr);
    SDL_FreeSurface(source);
}

bool present(NativeWindow* native, const Bitmap& framebuffer, bool now) {
    Uint64 interval = refresh_ticks();
    Uint64 ticks = SDL_GetPerformanceCounter();
    if (!now && ticks - native->last_present < interval) return false;
    if (now) {
        Uint64 due = native->last_present + interval;
        if (ticks < due) {
            Uint64 wait_ms = (due - ticks) * 1000 / SDL_GetPerformanceFrequency();
            if (wait_ms > 0) SDL_Delay(Uint32(std::min<Uint64>(wait_ms, 100)));
        }
    }
    SDL_Surface* surface = SDL_GetWindowSurface(native->window);
    if (!surface) return true;
    copy_to_surface(framebuffer, surface);
    SDL_UpdateWindowSurface(native->window);
    native->last_present = SDL_GetPerformanceCounter();
    return true;
}

// Maps an SDL key to the window manager's key code; 0 means no mapping, and translate drops such
// keys. SDL names letter keys by their lowercase character while the codes are uppercase, so
// SDLK_c becomes 'C'.
int virtual_key(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return 'A' + int(k - SDLK_a);
    if (k >= SDLK_0 && k <= SDLK_9) return '0' + int(k - SDLK_0);
    if (k >= SDLK_F1 && k <= SDLK_F12) return VK_F1 + int(k - SDLK_F1);
    switch (k) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return VK_RETURN;
    case SDLK_ESCAPE:
        return VK_ESCAPE;
    case SDLK_BACKSPACE:
        return VK_BACK;
    case SDLK_TAB:
        return VK_TAB;
    case SDLK_SPACE:
        return VK_SPACE;
    case SDLK_LEFT:
        return VK_LEFT;
    case SDLK_RIGHT:
        return VK_RIGHT;
    case SDLK_UP:
        return VK_UP;
    case SDLK_DOWN:
        return VK_DOWN;
    case SDLK_HOME:
        return VK_HOME;
    case SDLK_END:
        return VK_END;
    case SDLK_DELETE:
        return VK_DELETE;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT:
        return VK_MENU;
    default:
        return 0;
    }
}

unsigned modifier_keys() {
    SDL_Keymod mod = SDL_GetModState();
    unsigned keys = 0;
    if (mod & KMOD_SHIFT) keys |= MK_SHIFT;
    if (mod & KMOD_CTRL) keys |= MK_CONTROL;
    return keys;
}

// UTF-8 to the single-byte characters of the windows' texts (code points below 256 as
// themselves, others as '?').
std::string to_bytes(const char* utf8) {
    std::string out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8); *p;) {
        unsigned code = *p;
        // The lead byte tells how many continuation bytes follow: 110xxxxx has one, 1110xxxx two,
        // anything higher three. The mask on the next line then keeps only the lead byte's payload
        // bits.
        int extra = code < 0x80 ? 0 : (code >> 5) == 6 ? 1 : (code >> 4) == 14 ? 2 : 3;
        if (extra) code &= (0x3F >> extra);
        ++p;
        // Each continuation byte adds six bits. For C3 A9 the lead gives 3, and 3 shifted by six
        // with 0x29 added is 0xE9, stored as one byte. Testing *p stops a cut-off sequence at the
        // terminator.
        for (int i = 0; i < extra && *p; ++i, ++p) code = (code << 6) | (*p & 0x3F);
        out.push_back(code < 256 ? char(code) : '?');
    }
    return out;
}

void translate(const SDL_Event& e) {
    wm::InputEvent in;
    switch (e.type) {
    case SDL_MOUSEMOTION: {
        NativeWindow* n = native_of(e.motion.windowID);
        if (!n) return;
        in.kind = wm::InputEvent::Kind::MouseMove;
        in.top = n->owner;
        in.point = from_display(n, e.motion.x, e.motion.y);
        in.keys = modifier_keys();
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        NativeWindow* n = native_of(e.button.windowID);
        if (!n) return;
        in.kind = wm::InputEvent::Kind::MouseButton;
        in.top = n->owner;
        in.point = from_display(n, e.button.x, e.button.y);
        in.button = e.button.button == SDL_BUTTON_RIGHT    ? MouseButton::Right
                    : e.button.button == SDL_BUTTON_MIDDLE ? MouseButton::Middle
                                                           : MouseButton::Left;
        in.action = e.type == SDL_MOUSEBUTTONDOWN ? ButtonAction::Press : ButtonAction::Release;
        in.keys = modifier_keys();
        break;
    }
    case SDL_MOUSEWHEEL: {
        NativeWindow* n = native_of(e.wheel.windowID);
        if (!n || e.wheel.y == 0) return;
        int x = 0;
        int y = 0;
        SDL_GetMouseState(&x, &y);
        in.kind = wm::InputEvent::Kind::Wheel;
        in.top = n->owner;
        in.point = from_display(n, x, y);
        const int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        in.wheel = std::clamp(notches, -273, 273) * wheel_delta;
        in.keys = modifier_keys();
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        int key = virtual_key(e.key.keysym.sym);
        if (!key) return;
        in.kind = wm::InputEvent::Kind::Key;
        in.key = key;
        in.action = e.type == SDL_KEYDOWN ? ButtonAction::Press : ButtonAction::Release;
        in.alt = (e.key.keysym.mod & KMOD_ALT) != 0 && key != VK_MENU;
        wm::post_input(in);
        if (e.type == SDL_KEYDOWN && key == VK_BACK) {
            // Text input brings no character for Backspace; the edit field wants one.
            wm::InputEvent back;
            back.kind = wm::InputEvent::Kind::Text;
            back.text.push_back(char(VK_BACK));
            wm::post_input(back);
        }
        return;
    }
    case SDL_TEXTINPUT:
        if (SDL_GetModState() & KMOD_ALT) return;
        in.kind = wm::InputEvent::Kind::Text;
        in.text = to_bytes(e.text.text);
        break;
    case SDL_WINDOWEVENT: {
        NativeWindow* n = native_of(e.window.windowID);
        if (!n) return;
        in.top = n->owner;
        switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            in.kind = wm::InputEvent::Kind::Resize;
            in.size = {std::max(1, e.window.data1 / factor(n)),
                       std::max(1, e.window.data2 / factor(n))};
            break;
        case SDL_WINDOWEVENT_MOVED:
            in.kind = wm::InputEvent::Kind::Move;
            in.point = from_display(n, e.window.data1, e.window.data2);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            in.kind = wm::InputEvent::Kind::Minimize;
            break;
        case SDL_WINDOWEVENT_RESTORED:
            in.kind = wm::InputEvent::Kind::Restore;
            break;
        case SDL_WINDOWEVENT_CLOSE:
            in.kind = wm::InputEvent::Kind::Close;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            in.kind = wm::InputEvent::Kind::Expose;
            break;
        default:
            return;
        }
        break;
    }
    case SDL_QUIT:
        // Ctrl+C or a terminating signal: ask every top-level window to close, as its close
        // box would, so programs end through their own close handling.
        for (NativeWindow* n : sdl().windows) {
            wm::InputEvent close;
            close.kind = wm::InputEvent::Kind::Close;
            close.top = n->owner;
            wm::post_input(close);
        }
        return;
    default:
        return;
    }
    wm::post_input(in);
}

// While fenwin_run catches signals, a wait for ever lasts at most a tenth of a second: a
// signal does not wake SDL's wait, and the loop above must see it soon.
constexpr int longest_interruptible_wait_ms = 100;

bool poll_events(int timeout_ms) {
    if (timeout_ms < 0 && wm::waiting_interruptible()) timeout_ms = longest_interruptible_wait_ms;
    SDL_Event e;
    bool got = timeout_ms < 0    ? SDL_WaitEvent(&e) != 0
               : timeout_ms == 0 ? SDL_PollEvent(&e) != 0
                                 : SDL_WaitEventTimeout(&e, timeout_ms) != 0;
    if (got) {
        translate(e);
        while (SDL_PollEvent(&e)) translate(e);
    }
    return true;
}

void set_cursor(FwCursor cursor) {
    auto& s = sdl();
    // A null cursor means hidden, so each later non-null one has to switch showing back on first.
    if (!cursor) {
        SDL_ShowCursor(SDL_DISABLE);
        return;
    }
    SDL_ShowCursor(SDL_ENABLE);
    SystemCursor which;
    SDL_Cursor* c = nullptr;
    if (cursor_is_system(cursor, &which)) {
        // A slot starts out null and is filled on first use. If creation fails it stays null, and
        // the next call for that cursor tries again.
        auto& slot = s.system_cursors[which];
        if (!slot) {
            SDL_SystemCursor id = which == SystemCursor::Wait    ? SDL_SYSTEM_CURSOR_WAIT
                                  : which == SystemCursor::Cross ? SDL_SYSTEM_CURSOR_CROSSHAIR
                                  : which == SystemCursor::IBeam ? SDL_SYSTEM_CURSOR_IBEAM
                                                                 : SDL_SYSTEM_CURSOR_ARROW;
            slot = SDL_CreateSystemCursor(id);
        }
        c = slot;
    } else if (const ResourceImage* image = cursor_image(cursor)) {
        // Keying by handle works because loaded cursors live as long as the program, so a handle
        // keeps meaning the same picture.
        auto& slot = s.image_cursors[cursor];
        if (!slot) {
            SDL_Surface* surface = surface_of(*image);
            if (surface) {
                slot = SDL_CreateColorCursor(surface, image->hot_x, image->hot_y);
                SDL_FreeSurface(surface);
            }
        }
        c = slot;
    }
    // When no SDL cursor could be had, the previous shape stays.
    if (c) SDL_SetCursor(c);
}

// At the program's end, after the window manager destroyed its windows (any native window
// still here belongs to none).
void shutdown() {
    for (NativeWindow* n : std::vector<NativeWindow*>(sdl().windows)) destroy_window(n);
    for (auto& [which, cursor] : sdl().system_cursors) SDL_FreeCursor(cursor);
    for (auto& [which, cursor] : sdl().image_cursors) SDL_FreeCursor(cursor);
    sdl().system_cursors.clear();
    sdl().image_cursors.clear();
    SDL_Quit();
    x11_errors::uninstall();
}

} // namespace

// The program's scale, else the drawable against the window: above 1 on a high-DPI display.
double device_scale(NativeWindow* native) {
    if (native && native->scale > 0) return native->scale;
#if SDL_VERSION_ATLEAST(2, 26, 0)
    if (!native || !native->window) return 1.0;
    int width = 0, height = 0, pixel_width = 0, pixel_height = 0;
    SDL_GetWindowSize(native->window, &width, &height);
    SDL_GetWindowSizeInPixels(native->window, &pixel_width, &pixel_height);
    if (width <= 0 || pixel_width <= 0) return 1.0;
    return double(pixel_width) / double(width);
#else
    (void)native;
    return 1.0;
#endif
}

Backend* create_sdl() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!x11 || !*x11) && (!wayland || !*wayland)) return nullptr;
    // Ctrl+C and SIGTERM stay the program's: fenwin_run catches them while it runs, and
    // SDL's own handlers would outlive the loop and swallow them afterwards.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Window surfaces in plain shared memory rather than through an OpenGL texture: the
    // framebuffer is copied as it is, and a window does not start the GL drivers (tens of
    // milliseconds, and a software renderer on a virtual display). An environment setting
    // still wins.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    x11_errors::install();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        x11_errors::uninstall();
        return nullptr;
    }
    x11_errors::started();
    sdl(); // made before the ending is registered, so it is still there when that runs
    static Backend b;
    b.name = "sdl";
    b.presents = true;
    sdl().backend = &b;
    if (SDL_GetDisplayBounds(0, &sdl().display_bounds) == 0) update_desktop();
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0)
        sdl().refresh_seconds = 1.0 / double(mode.refresh_rate);
    b.create_window = create_window;
    b.destroy_window = destroy_window;
    b.show_window = show_window;
    b.set_title = set_title;
    b.set_rect = set_rect;
    b.set_minimized = set_minimized;
    b.raise = raise;
    b.take_keyboard = take_keyboard;
    b.set_icon = set_icon;
    b.present = present;
    b.poll_events = poll_events;
    b.set_cursor = set_cursor;
    b.device_scale = device_scale;
    b.shutdown = shutdown;
    SDL_StartTextInput();
    return &b;
}

} // namespace fenwin::backend
