/*
 * Gives each window test a headless backend, registered logging classes and an empty message log,
 * and clears away its windows afterwards. Messages reach logging_procedure, which records them in
 * one log shared by the process; tests read it through message_log or logged_numbers. Windows from
 * make_top and make_child are noted in m_windows, which TearDown empties.
 */
#include "window/window_fixture.h"

namespace fenwin::testing {

std::vector<LoggedMessage>& message_log() {
    static std::vector<LoggedMessage> log;
    return log;
}

std::vector<std::uint32_t> logged_numbers(FwWindow window) {
    std::vector<std::uint32_t> out;
    for (const auto& m : message_log()) {
        if (!window || m.window == window) out.push_back(m.message);
    }
    return out;
}

LResult logging_procedure(FwWindow window, std::uint32_t message, WParam wparam, LParam lparam) {
    // Logged before the default handling, so messages that DefWindowProc sends in turn come after
    // the one that caused them.
    message_log().push_back({window, message, wparam, lparam});
    return DefWindowProc(window, message, wparam, lparam);
}

void WindowTest::SetUp() {
    ASSERT_TRUE(use_backend("headless"));
    static bool registered = false;
    if (!registered) {
        WindowClass c;
        c.class_name = "LogWindow";
        c.procedure = logging_procedure;
        c.window_extra = 8;
        c.background = rgb(255, 255, 255);
        ASSERT_TRUE(RegisterClass(c));
        // The second class keeps the procedure and extra bytes set above but has no background.
        c.class_name = "LogOwnDc";
        c.style = CS_OWNDC | CS_DBLCLKS;
        c.background.reset();
        ASSERT_TRUE(RegisterClass(c));
        registered = true;
    }
    // Messages left from before are delivered first and then wiped from the log, so the test
    // starts with it empty.
    pump_messages();
    message_log().clear();
}

void WindowTest::TearDown() {
    set_modal_responder({});
    // Newest first, so children go before their parents.
    for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it) DestroyWindow(*it);
    m_windows.clear();
    Msg msg;
    // Removes what is still queued without dispatching it.
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {}
    ReleaseCapture();
    message_log().clear();
}

FwWindow WindowTest::make_top(int width, int height, std::uint32_t extra_style) {
    FwWindow w = CreateWindow("LogWindow", "Test", WS_OVERLAPPEDWINDOW | extra_style, 10, 10, width,
                              height, nullptr, nullptr, nullptr, nullptr);
    if (w) m_windows.push_back(w);
    return w;
}

FwWindow WindowTest::make_child(FwWindow parent, Rect rect, std::uint32_t extra_style,
                                const char* class_name) {
    FwWindow w = CreateWindow(class_name, "", WS_CHILD | extra_style, rect.left, rect.top,
                              rect.width(), rect.height(), parent, nullptr, nullptr, nullptr);
    if (w) m_windows.push_back(w);
    return w;
}

Color WindowTest::shown_pixel(FwWindow window, int x, int y) {
    auto pixels = read_window_pixels(window);
    // Without pixels the result is invalid_color, so a comparison fails and nothing null is read.
    return pixels ? pixels->pixel(x, y) : invalid_color;
}

} // namespace fenwin::testing
