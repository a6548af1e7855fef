// The C embedding API over the window manager.
#include <fenwin/fenwin.h>
#include <fenwin/window.h>

#include "window/wm.h"

#include <csignal>
#include <cstring>

namespace {

using namespace fenwin;

// Gives C programs plain functions to create main windows, run the message loop, inject input and
// read back what a window shows. Every entry point runs its work through shielded, so an exception
// ends as a failure value. A main window is created with the caller's procedure as its creation
// data; main_window_procedure stores that pointer at WM_CREATE and passes the window's messages to
// it from then on. fenwin_run holds a RunSignals object while it loops, and a signal reaches the
// loop through g_run_signal and an interrupted wait.
constexpr const char* main_class = "FenwinMainWindow";

// The program's procedure for each main window, kept in the window's first extra word.
LResult main_window_procedure(FwWindow window, std::uint32_t message, WParam wparam,
                              LParam lparam) {
    auto procedure = reinterpret_cast<fenwin_procedure>(GetWindowLong(window, 0));
    if (!procedure) {
        // WM_CREATE comes before the word is set: the creation data carries it.
        if (message == WM_CREATE && lparam) {
            auto* cs = reinterpret_cast<CreateStruct*>(lparam);
            SetWindowLong(window, 0, reinterpret_cast<std::intptr_t>(cs->create_data));
            procedure = reinterpret_cast<fenwin_procedure>(cs->create_data);
        }
        // Messages that come before WM_CREATE find no procedure yet, so the default handling
        // answers them; WM_CREATE itself already goes on to the program's procedure.
        if (!procedure) return DefWindowProc(window, message, wparam, lparam);
    }
    return procedure(window, message, wparam, lparam);
}

bool ensure_class() {
    static bool registered = false;
    if (registered) return true;
    WindowClass c;
    c.class_name = main_class;
    c.procedure = main_window_procedure;
    c.window_extra = 4;
    c.background = rgb(255, 255, 255);
    c.cursor = LoadCursor(nullptr, IDC_ARROW);
    // The flag takes the result of the registration, so a failed attempt is made again by the next
    // window creation, while a success is not repeated.
    registered = RegisterClass(c);
    return registered;
}

// Nothing thrown inside (a failed allocation in the window manager, a throwing handler)
// crosses into a C program: the call returns its failure value instead.
template <typename Result, typename Body>
Result shielded(Result failure, Body&& body) noexcept {
    // The destructors of the body's locals have run by the time the failure value is returned, so
    // fenwin_run gives back its signal handlers even when a message handler throws.
    try {
        return body();
    } catch (...) {
        return failure;
    }
}

// SIGINT and SIGTERM while fenwin_run waits: the first ends the loop and puts the default
// action back at once, so a second one ends the program even if the loop is busy.
volatile std::sig_atomic_t g_run_signal = 0;

extern "C" void on_run_signal(int signal_number) {
    // The number is stored before the wait is interrupted, so the loop that wakes up finds it set
    // and can tell a signal from a posted quit.
    g_run_signal = signal_number;
    wm::interrupt_waiting();
}

// The handlers fenwin_run sets for its time, where the program left the default ones.
class RunSignals {
public:
    RunSignals() {
        g_run_signal = 0;
        for (std::size_t i = 0; i < std::size(m_signals); ++i) {
            struct sigaction current {};
            m_installed[i] = false;
            // A null new action only reads the current one. A signal that the program handles or
            // ignores is left alone. SA_SIGINFO is tested too, because such a handler is kept in
            // sa_sigaction, which may share its storage with sa_handler.
            if (sigaction(m_signals[i], nullptr, &current) != 0 || current.sa_handler != SIG_DFL ||
                (current.sa_flags & SA_SIGINFO))
                continue;
            struct sigaction ours {};
            ours.sa_handler = on_run_signal;
            sigemptyset(&ours.sa_mask);
            // SA_RESETHAND makes the system restore the default action on entry to the handler,
            // which is what lets a second signal end the program.
            ours.sa_flags = SA_RESETHAND;
            m_installed[i] = sigaction(m_signals[i], &ours, &m_previous[i]) == 0;
        }
        wm::set_waiting_interruptible(true);
    }
    ~RunSignals() {
        // Only handlers installed here are put back, and this comes before the flags are cleared,
        // so that on_run_signal can't leave a fresh interruption behind for the next run.
        for (std::size_t i = 0; i < std::size(m_signals); ++i)
            if (m_installed[i]) sigaction(m_signals[i], &m_previous[i], nullptr);
        wm::set_waiting_interruptible(false);
        wm::clear_interruption();
        g_run_signal = 0;
    }
    RunSignals(const RunSignals&) = delete;
    RunSignals& operator=(const RunSignals&) = delete;

private:
    const int m_signals[2] = {SIGINT, SIGTERM};
    struct sigaction m_previous[2]{};
    bool m_installed[2] = {};
};

FwWindow create_main_window(const char* caption, int client_width, int client_height,
                            fenwin_procedure procedure, std::uint32_t visible) {
    return shielded<FwWindow>(nullptr, [&]() -> FwWindow {
        if (!procedure || client_width <= 0 || client_height <= 0 || client_width > 16384 ||
            client_height > 16384 || !ensure_class())
            return nullptr;
        // The frame of WS_OVERLAPPEDWINDOW: 4 pixels on each side and a 20-pixel caption.
        int width = client_width + 8;
        // For a client area of 400 by 300 the window is 408 by 328: 300 + 8 + 20 = 328.
        int height = client_height + 8 + 20;
        return CreateWindow(main_class, caption ? caption : "",
                            WS_OVERLAPPEDWINDOW | visible | WS_CLIPCHILDREN, CW_USEDEFAULT,
                            CW_USEDEFAULT, width, height, nullptr, nullptr, nullptr,
                            reinterpret_cast<void*>(procedure));
    });
}

} // namespace

extern "C" {

int fenwin_use_headless(void) {
    return shielded<int>(0, [&]() -> int { return use_backend("headless") ? 1 : 0; });
}

const char* fenwin_backend_name(void) {
    return shielded<const char*>("", [&]() -> const char* { return backend_name().data(); });
}

FwWindow fenwin_create_main_window(const char* caption, int client_width, int client_height,
                                   fenwin_procedure procedure) {
    return create_main_window(caption, client_width, client_height, procedure, WS_VISIBLE);
}

FwWindow fenwin_create_hidden_main_window(const char* caption, int client_width, int client_height,
                                          fenwin_procedure procedure) {
    return create_main_window(caption, client_width, client_height, procedure, 0);
}

int fenwin_show_window(FwWindow window, int shown) {
    return shielded<int>(0, [&]() -> int {
        if (!IsWindow(window)) return 0;
        ShowWindow(window, shown ? SW_SHOW : SW_HIDE);
        return 1;
    });
}

int fenwin_destroy_window(FwWindow window) {
    return shielded<int>(0, [&]() -> int { return DestroyWindow(window) ? 1 : 0; });
}

int fenwin_is_window(FwWindow window) {
    return shielded<int>(0, [&]() -> int { return IsWindow(window) ? 1 : 0; });
}

intptr_t fenwin_default_procedure(FwWindow window, uint32_t message, uintptr_t wparam,
                                  intptr_t lparam) {
    return shielded<intptr_t>(
        0, [&]() -> intptr_t { return DefWindowProc(window, message, wparam, lparam); });
}

intptr_t fenwin_send_message(FwWindow window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    return shielded<intptr_t>(
        0, [&]() -> intptr_t { return SendMessage(window, message, wparam, lparam); });
}

int fenwin_post_message(FwWindow window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    return shielded<int>(
        0, [&]() -> int { return window && PostMessage(window, message, wparam, lparam) ? 1 : 0; });
}

void fenwin_post_quit(int exit_code) {
    shielded(0, [&] {
        PostQuitMessage(exit_code);
        return 0;
    });
}

int fenwin_run(void) {
    return shielded<int>(-1, [&]() -> int {
        // Lives until the return value has been computed, so its destructor may clear g_run_signal
        // after the exit code was formed from it.
        RunSignals signals;
        auto& s = wm::state();
        for (;;) {
            // Catches a signal that came while a message was being handled. The code follows the
            // shell's custom: SIGINT, 2, gives 130 and SIGTERM, 15, gives 143.
            if (g_run_signal) return 128 + int(g_run_signal);
            if (s.top_levels.empty()) {
                // The last window went (a procedure that posts a quit on WM_DESTROY gives
                // its code here).
                int code = s.quit_posted ? s.quit_code : 0;
                // The quit is used up here, so that it does not end a later run early.
                s.quit_posted = false;
                return code;
            }
            Msg msg;
            if (!GetMessage(&msg, nullptr, 0, 0)) {
                // A false result may come from a signal as well as from a quit, so the flag is
                // looked at before wparam is taken as the exit code.
                if (g_run_signal) return 128 + int(g_run_signal);
                return int(msg.wparam);
            }
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    });
}

int fenwin_pump(void) {
    return shielded<int>(0, [&]() -> int { return pump_messages(); });
}

int fenwin_inject_mouse_move(FwWindow window, int x, int y) {
    return shielded<int>(0, [&]() -> int { return inject_mouse_move(window, x, y) ? 1 : 0; });
}

int fenwin_inject_mouse_button(FwWindow window, int button, int pressed, int x, int y) {
    return shielded<int>(0, [&]() -> int {
        if (button < 0 || button > 2) return 0;
        return inject_mouse_button(window, MouseButton(button),
                                   pressed ? ButtonAction::Press : ButtonAction::Release, x, y)
                   ? 1
                   : 0;
    });
}

int fenwin_inject_click(FwWindow window, int x, int y) {
    return shielded<int>(0, [&]() -> int { return inject_click(window, x, y) ? 1 : 0; });
}

int fenwin_inject_key(int virtual_key, int pressed) {
    return shielded<int>(0, [&]() -> int {
        return inject_key(virtual_key, pressed ? ButtonAction::Press : ButtonAction::Release) ? 1
                                                                                              : 0;
    });
}

int fenwin_inject_text(const char* text) {
    return shielded<int>(0, [&]() -> int { return text && inject_text(text) ? 1 : 0; });
}

int fenwin_inject_client_size(FwWindow window, int client_width, int client_height) {
    return shielded<int>(0, [&]() -> int {
        Rect whole, client;
        if (!GetWindowRect(window, &whole) || !GetClientRect(window, &client)) return 0;
        if (GetTopLevel(window) != window || client_width < 0 || client_height < 0 ||
            client_width > Bitmap::max_side || client_height > Bitmap::max_side)
            return 0;
        // The whole rectangle less the client rectangle is the frame. With a whole width of 408
        // and a client width of 400, asking for 500 gives 500 + 408 - 400 = 508.
        int width = client_width + whole.width() - client.width();
        int height = client_height + whole.height() - client.height();
        return inject_resize(window, width, height) ? 1 : 0;
    });
}

int fenwin_inject_close(FwWindow window) {
    return shielded<int>(0, [&]() -> int { return inject_close(window) ? 1 : 0; });
}

int fenwin_client_size(FwWindow window, int* width, int* height) {
    return shielded<int>(0, [&]() -> int {
        Rect r;
        if (!GetClientRect(window, &r)) return 0;
        if (width) *width = r.width();
        if (height) *height = r.height();
        return 1;
    });
}

int fenwin_read_pixels(FwWindow window, uint32_t* pixels, int width, int height) {
    return shielded<int>(0, [&]() -> int {
        if (!pixels) return 0;
        auto shown = read_window_pixels(window, Area::Client);
        // The caller's sizes must match the client area exactly, since they also describe the
        // buffer. If the window was resized after fenwin_client_size was asked, the result is 0
        // and the buffer stays untouched.
        if (!shown || shown->width() != width || shown->height() != height) return 0;
        // Rows are copied one at a time and land without gaps: with a width of 300, row 2 starts
        // at pixel 600. The casts come before the multiplication, so it is done in std::size_t
        // rather than int.
        for (int y = 0; y < height; ++y)
            std::memcpy(pixels + std::size_t(y) * std::size_t(width), shown->row(y),
                        std::size_t(width) * sizeof(uint32_t));
        return 1;
    });
}

uint32_t fenwin_pixel(FwWindow window, int x, int y) {
    return shielded<uint32_t>(invalid_color,
                              [&]() -> uint32_t { return read_window_pixel(window, x, y); });
}

int fenwin_save_png(FwWindow window, const char* path) {
    return shielded<int>(0, [&]() -> int {
        if (!path || !*path) return 0;
        return save_window_png(window, path) ? 1 : 0;
    });
}

int fenwin_invalidate(FwWindow window) {
    // The null rectangle asks for the whole window to be painted again, background included.
    return shielded<int>(
        0, [&]() -> int { return InvalidateRect(window, nullptr, Erase::Background) ? 1 : 0; });
}

} // extern "C"
