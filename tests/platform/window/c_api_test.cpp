// The C embedding API: a main window with the program's procedure, pumping, injected
// input, pixels read back and saved; bad handles and sizes.
#include "window/window_fixture.h"

#include <fenwin/fenwin.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace fenwin::testing {
namespace {

using CApiTest = WindowTest;

// The C header's message numbers are the window manager's.
static_assert(FENWIN_WM_CREATE == WM_CREATE && FENWIN_WM_DESTROY == WM_DESTROY &&
              FENWIN_WM_SIZE == WM_SIZE && FENWIN_WM_PAINT == WM_PAINT &&
              FENWIN_WM_CLOSE == WM_CLOSE && FENWIN_WM_COMMAND == WM_COMMAND &&
              FENWIN_WM_USER == WM_USER);
static_assert(FENWIN_WM_MOUSEMOVE == WM_MOUSEMOVE && FENWIN_WM_LBUTTONDOWN == WM_LBUTTONDOWN &&
              FENWIN_WM_LBUTTONUP == WM_LBUTTONUP && FENWIN_WM_LBUTTONDBLCLK == WM_LBUTTONDBLCLK &&
              FENWIN_WM_RBUTTONDOWN == WM_RBUTTONDOWN && FENWIN_WM_RBUTTONUP == WM_RBUTTONUP &&
              FENWIN_WM_RBUTTONDBLCLK == WM_RBUTTONDBLCLK &&
              FENWIN_WM_MBUTTONDOWN == WM_MBUTTONDOWN && FENWIN_WM_MBUTTONUP == WM_MBUTTONUP &&
              FENWIN_WM_MBUTTONDBLCLK == WM_MBUTTONDBLCLK);

// Globals, because the procedure is a plain function with no pointer to test data. They outlive a
// test, so a test clears the log before the part it checks.
std::vector<std::uint32_t> c_messages;
FwWindow c_window_seen = nullptr;

// Logs each message, then paints only the top left 10 by 10 pixels, so that the rest of the client
// area still shows the class background. Messages other than paint go on to the default procedure,
// which is what lets a close message destroy the window.
intptr_t c_procedure(FwWindow window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    c_messages.push_back(message);
    if (message == FENWIN_WM_CREATE) c_window_seen = window;
    if (message == FENWIN_WM_PAINT) {
        PaintRecord record;
        FwDC dc = BeginPaint(window, &record);
        dc->fill_rect({0, 0, 10, 10}, rgb(10, 20, 30), RasterMode::Copy);
        EndPaint(window, &record);
        return 0;
    }
    return fenwin_default_procedure(window, message, wparam, lparam);
}

TEST_F(CApiTest, MainWindowPumpPixelsAndPng) {
    c_messages.clear();
    FwWindow w = fenwin_create_main_window("Embedded", 64, 48, c_procedure);
    ASSERT_TRUE(w);
    // Handed to the fixture before the next assertion, so that a failure further down still gets
    // the window destroyed.
    m_windows.push_back(w);
    // The handle was stored during WM_CREATE, so this shows that the procedure ran before the
    // create call returned, and with the same handle.
    EXPECT_EQ(c_window_seen, w);
    int width = 0, height = 0;
    ASSERT_EQ(fenwin_client_size(w, &width, &height), 1);
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 48);
    EXPECT_GT(fenwin_pump(), 0);
    // Rows follow each other without padding: pixel (x, y) is at y * 64 + x, so the last one, (63,
    // 47), is at 3071.
    std::vector<std::uint32_t> pixels(64 * 48);
    ASSERT_EQ(fenwin_read_pixels(w, pixels.data(), 64, 48), 1);
    EXPECT_EQ(pixels[0], rgb(10, 20, 30));
    EXPECT_EQ(pixels[47 * 64 + 63], rgb(255, 255, 255)); // the class background
    EXPECT_EQ(fenwin_pixel(w, 5, 5), rgb(10, 20, 30));
    // One pixel at a time reads what the whole copy shows, and nothing outside the client.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(fenwin_pixel(w, x, y), pixels[std::size_t(y) * 64 + std::size_t(x)])
                << x << ", " << y;
    // The first column and row past the 64 by 48 client area, the ones just before it, and the
    // extremes of int, where careless index arithmetic would overflow.
    for (auto [x, y] : {std::pair{64, 0}, {0, 48}, {-1, 0}, {0, -1}, {INT_MIN, INT_MAX}})
        EXPECT_EQ(fenwin_pixel(w, x, y), 0xFFFFFFFFu) << x << ", " << y;
    EXPECT_EQ(fenwin_pixel(nullptr, 0, 0), 0xFFFFFFFFu);

    // Emptied so that the button message found below can only come from the injected click.
    c_messages.clear();
    ASSERT_EQ(fenwin_inject_click(w, 3, 4), 1);
    ASSERT_EQ(fenwin_inject_client_size(w, 100, 80), 1);
    // The injected click and size are checked only after this pump has delivered what they queued.
    fenwin_pump();
    EXPECT_NE(std::find(c_messages.begin(), c_messages.end(), FENWIN_WM_LBUTTONDOWN),
              c_messages.end());
    fenwin_client_size(w, &width, &height);
    EXPECT_EQ(width, 100);
    EXPECT_EQ(height, 80);

    auto path = std::filesystem::temp_directory_path() / "fenwin_c_api_test.png";
    ASSERT_EQ(fenwin_save_png(w, path.c_str()), 1);
    // Read back from disk: the width of 100 shows that the saved picture has the injected size,
    // and the first pixel that it holds the painted corner.
    auto loaded = load_png(path.string());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->width(), 100);
    EXPECT_EQ(loaded->pixel(0, 0), rgb(10, 20, 30));
    std::filesystem::remove(path);

    // The procedure ends the loop by posting a quit.
    fenwin_post_quit(4);
    // Returns the posted code although the window is still alive; the next run shows the other way
    // out, through the last window closing.
    EXPECT_EQ(fenwin_run(), 4);

    // The loop ends with the last window, with the code of a quit posted as it went.
    fenwin_post_message(w, FENWIN_WM_CLOSE, 0, 0);
    // No quit was posted this time, so the code is 0 and not the 4 of the run before.
    EXPECT_EQ(fenwin_run(), 0);
    EXPECT_EQ(fenwin_is_window(w), 0);
    FwWindow quitting = fenwin_create_main_window("quits", 20, 20, c_procedure);
    ASSERT_TRUE(quitting);
    fenwin_post_message(quitting, FENWIN_WM_CLOSE, 0, 0);
    // Both messages are queued before the loop starts, and the quit's code must win over the plain
    // 0 of a last window closing.
    fenwin_post_quit(6);
    EXPECT_EQ(fenwin_run(), 6);
    EXPECT_EQ(fenwin_run(), 0); // nothing left over from the loop before
}

TEST_F(CApiTest, BadInputFailsCleanly) {
    FwWindow w = fenwin_create_main_window("x", 10, 10, c_procedure);
    ASSERT_TRUE(w);
    // From here on w is a stale handle: not null, but no longer naming a window. Most rows below
    // pass it to an entry point that must refuse it.
    ASSERT_EQ(fenwin_destroy_window(w), 1);
    // A second window stays open so that the oversized resizes have a valid target, and so that w
    // is refused even while another window exists.
    FwWindow live = fenwin_create_main_window("live", 30, 20, c_procedure);
    ASSERT_TRUE(live);
    std::uint32_t pixel = 0;
    // Starts at a value that no client area has, so that a write by the failing size call would
    // show.
    int width = -1;
    struct Case {
        const char* what;
        int result;
    };
    // The calls run here, in row order, while the array is built; the loop afterwards only
    // compares results. Creation rows turn the handle into 0 or 1, so 0 means refused in every
    // row.
    const Case cases[] = {
        {"no procedure", fenwin_create_main_window("x", 10, 10, nullptr) != nullptr},
        {"zero size", fenwin_create_main_window("x", 0, 10, c_procedure) != nullptr},
        {"absurd size", fenwin_create_main_window("x", 100000, 10, c_procedure) != nullptr},
        {"destroy stale", fenwin_destroy_window(w)},
        {"destroy null", fenwin_destroy_window(nullptr)},
        {"size of stale", fenwin_client_size(w, &width, nullptr)},
        {"read stale", fenwin_read_pixels(w, &pixel, 1, 1)},
        {"read into null", fenwin_read_pixels(nullptr, nullptr, 1, 1)},
        {"save stale", fenwin_save_png(w, "/tmp/never.png")},
        {"save to null path", fenwin_save_png(nullptr, nullptr)},
        {"click stale", fenwin_inject_click(w, 0, 0)},
        {"bad button", fenwin_inject_mouse_button(nullptr, 7, 1, 0, 0)},
        {"text null", fenwin_inject_text(nullptr)},
        {"post to stale", fenwin_post_message(w, FENWIN_WM_USER, 0, 0)},
        {"post to null", fenwin_post_message(nullptr, FENWIN_WM_USER, 0, 0)},
        {"send to stale", int(fenwin_send_message(w, FENWIN_WM_USER, 0, 0))},
        {"invalidate stale", fenwin_invalidate(w)},
        {"resize stale", fenwin_inject_client_size(w, 10, 10)},
        {"resize to the end of int", fenwin_inject_client_size(live, INT_MAX, INT_MAX)},
        {"resize near the end of int", fenwin_inject_client_size(live, INT_MAX - 10, 5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.result, 0);
    }
    EXPECT_EQ(width, -1);
    // Pumped first, so that a resize queued by one of the refused calls would take effect before
    // the size is read.
    fenwin_pump();
    int live_width = 0, live_height = 0;
    EXPECT_EQ(fenwin_client_size(live, &live_width, &live_height), 1);
    EXPECT_EQ(live_width, 30);
    EXPECT_EQ(live_height, 20);
    fenwin_destroy_window(live);
    EXPECT_EQ(fenwin_is_window(w), 0);
    EXPECT_STREQ(fenwin_backend_name(), "headless");
}

} // namespace
} // namespace fenwin::testing

namespace fenwin::testing {
namespace {

// A C++ procedure that throws on one message: the exception ends at the C entry, which
// returns its failure value, and the window stays usable.
intptr_t throwing_procedure(FwWindow window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    // The two private messages tell the outcomes apart: the first throws, the second returns 42, a
    // value that cannot be mistaken for the failure value 0.
    if (message == FENWIN_WM_USER + 7) throw std::runtime_error("handler failed");
    if (message == FENWIN_WM_USER + 8) return 42;
    return fenwin_default_procedure(window, message, wparam, lparam);
}

// Sends the throwing message by both routes, directly and through the queue, then checks that the
// window still answers and can be destroyed.
TEST_F(CApiTest, NothingThrownReachesTheCaller) {
    FwWindow window = fenwin_create_main_window("throws", 50, 40, throwing_procedure);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(fenwin_send_message(window, FENWIN_WM_USER + 7, 0, 0), 0);
    // Posting succeeds because the procedure does not run yet; the exception is thrown inside the
    // pump that follows.
    ASSERT_EQ(fenwin_post_message(window, FENWIN_WM_USER + 7, 0, 0), 1);
    EXPECT_GE(fenwin_pump(), 0);
    EXPECT_EQ(fenwin_send_message(window, FENWIN_WM_USER + 8, 0, 0), 42);
    EXPECT_EQ(fenwin_destroy_window(window), 1);
}

} // namespace
} // namespace fenwin::testing
