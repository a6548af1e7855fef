// Bad input at fenwin's C API, the other half of what an embedding program calls: NULL and
// stale windows, NULL outputs, absurd sizes, odd texts and paths.

#include "abi_support.h"

#include <climits>
#include <cstdio>
#include <vector>

namespace fenplot::abi {
namespace {

// Calls fenwin's C functions with null, destroyed, live and hidden windows and checks that each
// bad call is refused through its return value while the window goes on working. The tests create
// a window, pump, make the calls and destroy it, because queued work such as painting needs
// fenwin_pump before its effect can be read. This procedure hands each message straight to the
// default one, so what the tests see is fenwin's own handling.
std::intptr_t plain_procedure(FwWindow window, std::uint32_t message, std::uintptr_t wparam,
                              std::intptr_t lparam) {
    return fenwin_default_procedure(window, message, wparam, lparam);
}

TEST(FenwinCApi, NullAndStaleWindows) {
    // A stale handle is a non-null pointer whose window is gone, so a plain null test inside the
    // API can't catch it. The destroy has to succeed first, or the loop below would run against a
    // live window.
    FwWindow stale = fenwin_create_main_window("stale", 20, 20, plain_procedure);
    ASSERT_NE(stale, nullptr);
    ASSERT_EQ(fenwin_destroy_window(stale), 1);
    fenwin_pump();
    for (FwWindow window : {static_cast<FwWindow>(nullptr), stale}) {
        SCOPED_TRACE(window ? "stale" : "NULL");
        EXPECT_EQ(fenwin_destroy_window(window), 0);
        EXPECT_EQ(fenwin_is_window(window), 0);
        fenwin_send_message(window, FENWIN_WM_PAINT, 0, 0);
        // NULL posts to the thread's queue; a stale window cannot be posted to.
        if (window) {
            EXPECT_EQ(fenwin_post_message(window, FENWIN_WM_USER, 0, 0), 0);
        }
        fenwin_default_procedure(window, FENWIN_WM_CLOSE, 0, 0);
        EXPECT_EQ(fenwin_inject_mouse_move(window, 1, 1), 0);
        EXPECT_EQ(fenwin_inject_mouse_button(window, 0, 1, 1, 1), 0);
        EXPECT_EQ(fenwin_inject_click(window, 1, 1), 0);
        EXPECT_EQ(fenwin_inject_client_size(window, 10, 10), 0);
        EXPECT_EQ(fenwin_inject_close(window), 0);
        // A failed query must leave its outputs alone: 77 still in width afterwards shows that
        // nothing was written.
        int width = 77, height = 77;
        EXPECT_EQ(fenwin_client_size(window, &width, &height), 0);
        EXPECT_EQ(width, 77);
        std::uint32_t pixels[4] = {};
        EXPECT_EQ(fenwin_read_pixels(window, pixels, 2, 2), 0);
        // All bits set means "no pixel". A colour uses only the low 24 bits, so this result can't
        // be mistaken for one.
        EXPECT_EQ(fenwin_pixel(window, 0, 0), 0xFFFFFFFFu);
        EXPECT_EQ(fenwin_save_png(window, "/tmp/never.png"), 0);
        EXPECT_EQ(fenwin_invalidate(window), 0);
        EXPECT_EQ(fenwin_show_window(window, 1), 0);
        EXPECT_EQ(VZOPENGRAPH(window, 0, 0, 10, 10, 1), nullptr);
    }
    fenwin_pump();
}

TEST(FenwinCApi, AbsurdArgumentsOnALiveWindow) {
    EXPECT_EQ(fenwin_create_main_window("x", 10, 10, nullptr), nullptr);
    EXPECT_EQ(fenwin_create_hidden_main_window("x", 10, 10, nullptr), nullptr);
    // A visible window of such a size may or may not be made, so the result is only destroyed if
    // there is one. The hidden variant is held to more: it must return null for all five sides.
    for (int side : {0, -1, INT_MIN, INT_MAX, 1 << 20}) {
        FwWindow window = fenwin_create_main_window(nullptr, side, side, plain_procedure);
        if (window) fenwin_destroy_window(window);
        EXPECT_EQ(fenwin_create_hidden_main_window(nullptr, side, side, plain_procedure),
                  nullptr);
    }
    std::vector<const char*> texts = {nullptr};
    for (const std::string& text : odd_texts()) texts.push_back(text.c_str());
    for (const char* caption : texts) {
        FwWindow window = fenwin_create_main_window(caption, 30, 20, plain_procedure);
        ASSERT_NE(window, nullptr);
        fenwin_pump();
        fenwin_destroy_window(window);
    }
    FwWindow window = fenwin_create_main_window("live", 30, 20, plain_procedure);
    ASSERT_NE(window, nullptr);
    fenwin_pump();
    // Both outputs are optional: with two nulls the call still reports success for a live window.
    EXPECT_EQ(fenwin_client_size(window, nullptr, nullptr), 1);
    std::vector<std::uint32_t> pixels(30 * 20);
    EXPECT_EQ(fenwin_read_pixels(window, nullptr, 30, 20), 0);
    // 29 by 20 would fit in the 600-element buffer, yet it is refused: the size passed must equal
    // the client size, not merely stay below it.
    EXPECT_EQ(fenwin_read_pixels(window, pixels.data(), 29, 20), 0) << "wrong size";
    // The product of -30 and -20 is again 600, so a check on the pixel count alone would accept
    // this call.
    EXPECT_EQ(fenwin_read_pixels(window, pixels.data(), -30, -20), 0);
    EXPECT_EQ(fenwin_read_pixels(window, pixels.data(), 30, 20), 1);
    // Valid columns run from 0 to 29, so 30 is the first one past the right edge.
    for (int x : {-1, 30, INT_MIN, INT_MAX}) EXPECT_EQ(fenwin_pixel(window, x, 0), 0xFFFFFFFFu);
    const std::string long_path = "/tmp/" + std::string(5000, 'p') + ".png";
    // Each path fails for its own reason: null, empty, a missing folder, a name beyond the usual
    // path length limit, and a folder in place of a file.
    for (const char* path : {static_cast<const char*>(nullptr), "", "/nonexistent/dir/x.png",
                             long_path.c_str(), "/tmp"}) {
        EXPECT_EQ(fenwin_save_png(window, path), 0) << (path ? path : "NULL");
    }
    // From here on most results are ignored. The calls only have to return, and the pump further
    // down handles whatever they queued while the window still exists.
    for (const char* text : texts) fenwin_inject_text(text);
    for (int key : {0, -1, 255, 256, INT_MIN, INT_MAX}) {
        fenwin_inject_key(key, 1);
        fenwin_inject_key(key, 0);
    }
    for (int button : {-1, 3, INT_MIN, INT_MAX})
        fenwin_inject_mouse_button(window, button, 1, 5, 5);
    for (int side : {0, -1, INT_MIN, 100000}) fenwin_inject_client_size(window, side, side);
    // The parameters are as extreme as the message numbers: all bits set and the most negative
    // value, which no handler may use as a pointer or an index.
    for (std::uint32_t message : {0u, 15u, 0xFFFFFFFFu, 0x8000u})
        fenwin_send_message(window, message, ~std::uintptr_t(0), INTPTR_MIN);
    fenwin_pump();
    fenwin_destroy_window(window);
    fenwin_pump();
}

// A hidden window shows nothing; shown, it paints what was drawn while it was hidden.
TEST(FenwinCApi, HiddenWindowDrawsAndShows) {
    FwWindow window = fenwin_create_hidden_main_window("hidden", 40, 30, plain_procedure);
    ASSERT_NE(window, nullptr);
    VZGRAPH graph = VZOPENGRAPH(window, 0, 0, 40, 30, 3);
    ASSERT_NE(graph, nullptr);
    VZSKORPSTYLE(graph, 1);
    VZCLEARWINDOW(graph);
    VZGPCOLORPIXEL(graph, 10, 10, VZRGB(255, 0, 0, 0));
    VZDISPATCHTOWINDOW(graph);
    fenwin_pump();
    EXPECT_EQ(fenwin_pixel(window, 10, 10), 0xFFFFFFFFu) << "a hidden window shows nothing";
    EXPECT_EQ(fenwin_show_window(window, 1), 1);
    // Showing the window is not enough for the pixel to be readable: the pump lets the paint
    // happen first.
    fenwin_pump();
    // Red sits in the lowest byte, so VZRGB(255, 0, 0, 0) reads back as 0x0000FF.
    EXPECT_EQ(fenwin_pixel(window, 10, 10), 0x0000FFu);
    EXPECT_EQ(fenwin_show_window(window, 0), 1);
    fenwin_destroy_window(window);
    fenwin_pump();
}

// A client size near INT_MAX once overflowed when the frame was added.
TEST(FenwinCApi, ClientSizeAtTheEndOfInt) {
    FwWindow window = fenwin_create_main_window("live", 30, 20, plain_procedure);
    ASSERT_NE(window, nullptr);
    // Sizes no window can have are refused, and the window keeps its size.
    EXPECT_EQ(fenwin_inject_client_size(window, INT_MAX, INT_MAX), 0);
    // One impossible side is enough for a refusal: the height of 5 is ordinary, but a width of
    // INT_MAX - 10 leaves only 10 before the addition of a frame overflows.
    EXPECT_EQ(fenwin_inject_client_size(window, INT_MAX - 10, 5), 0);
    fenwin_pump();
    int width = 0, height = 0;
    ASSERT_EQ(fenwin_client_size(window, &width, &height), 1);
    EXPECT_EQ(width, 30);
    EXPECT_EQ(height, 20);
    // An ordinary resize after the two refusals must still work, which shows that they left no
    // half-changed state behind.
    EXPECT_EQ(fenwin_inject_client_size(window, 40, 25), 1);
    fenwin_pump();
    ASSERT_EQ(fenwin_client_size(window, &width, &height), 1);
    EXPECT_EQ(width, 40);
    EXPECT_EQ(height, 25);
    fenwin_destroy_window(window);
    fenwin_pump();
}

} // namespace
} // namespace fenplot::abi
