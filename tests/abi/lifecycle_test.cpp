// The boundary over the life of graphs, images and routes: exports after the current graph
// was closed, images that outlive their graph, message routes that lead in circles, input
// far outside the window, and a heap that gives out in the middle of an export.

#include "abi_support.h"

#include <fenwin/dialog.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

namespace fenplot::abi {
namespace {

class Lifecycle : public LiveGraph {};

TEST_F(Lifecycle, ExportsAfterTheCurrentGraphClosed) {
    VZGRAPH second = VZOPENGRAPH(m_parent, 10, 10, 50, 40, 2);
    ASSERT_NE(second, nullptr);
    VZCLOSEGRAPH(second); // it was current
    fenwin_pump();
    const int boxes = boxes_shown();
    SHOWABOUTBOX(nullptr, "ABOUTBOX"); // owned by the current graph's window
    VZPSTRING message = pstring("after close");
    DEBUG(&message);
    EXPECT_EQ(boxes_shown(), boxes + 2);
    double result = 0.0;
    EXPECT_EQ(VZEVALUATE1BYVAR("x*2", "x", 4.0, &result), 0);
    EXPECT_EQ(result, 8.0);
    // The remaining graph works and becomes current again.
    VZGPLINE(m_graph, 0, 0, 10, 10);
    EXPECT_EQ(core::current_graph(), reinterpret_cast<core::GraphRecord*>(m_graph));
    EXPECT_EQ(VZWINDOWWIDTH(m_graph), 200);
}

TEST_F(Lifecycle, ImagesOutliveTheirGraph) {
    VZGRAPH second = VZOPENGRAPH(m_parent, 10, 10, 50, 40, 3);
    ASSERT_NE(second, nullptr);
    VZGPFILL(second, 0, 0, 49, 39, 0x0000FF, 1);
    VZIMAGE image = VZGETIMAGE(second, 0, 0, 49, 39);
    ASSERT_NE(image, nullptr);
    VZCLOSEGRAPH(second);
    fenwin_pump();
    for (int mode = 0; mode <= 6; ++mode) VZPUTIMAGE(m_graph, 5, 5, image, std::int16_t(mode));
    // The pixels were kept with the image, not read from the closed graph's bitmaps.
    VZPUTIMAGE(m_graph, 5, 5, image, 1);
    fenwin_pump();
    const FwWindow window = VZGETGRAPHHWND(m_graph);
    EXPECT_EQ(fenwin_pixel(window, 10, 10), 0x0000FFu);
    EXPECT_EQ(fenwin_pixel(window, 54, 44), 0x0000FFu);
    VZCLEARIMAGE(image);
}

// Notifications (repaints, mouse messages) reaching a parent window.
std::size_t& parent_notifications() {
    static std::size_t count = 0;
    return count;
}

std::intptr_t counting_procedure(FwWindow window, std::uint32_t message, std::uintptr_t wparam,
                                 std::intptr_t lparam) {
    if (message == 1039 || message == FENWIN_WM_PAINT || (message >= 512 && message <= 521) ||
        (message >= 1536 && message <= 1545))
        ++parent_notifications();
    return fenwin_default_procedure(window, message, wparam, lparam);
}

TEST_F(Lifecycle, RoutesInCircles) {
    FwWindow parent = fenwin_create_main_window("routes", 320, 240, counting_procedure);
    ASSERT_NE(parent, nullptr);
    VZGRAPH first = VZOPENGRAPH(parent, 0, 0, 100, 60, 2);
    VZGRAPH second = VZOPENGRAPH(parent, 0, 160, 100, 60, 2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    FwWindow first_window = VZGETGRAPHHWND(first);
    FwWindow second_window = VZGETGRAPHHWND(second);
    const FwWindow routes[][2] = {
        {first_window, second_window}, // each to itself
        {second_window, first_window}, // to each other
        {parent, parent},              // to the parent, which holds both
    };
    for (const auto& route : routes) {
        SCOPED_TRACE(route[0] == parent ? "to the parent" : "between the graphs");
        VZSETMESSAGEROUTE(first, route[0]);
        VZSETMESSAGEROUTE(second, route[1]);
        fenwin_pump();
        parent_notifications() = 0;
        fenwin_invalidate(first_window);
        fenwin_invalidate(second_window);
        fenwin_pump();
        fenwin_inject_mouse_move(first_window, 5, 5);
        fenwin_inject_click(second_window, 5, 5);
        fenwin_pump();
        // Each message reaches the parent a bounded number of times, not once per loop.
        EXPECT_GT(parent_notifications(), 0u);
        EXPECT_LT(parent_notifications(), 40u);
    }
    // A route to a window that is gone.
    FwWindow other = fenwin_create_main_window("route", 50, 50, fenwin_default_procedure);
    ASSERT_NE(other, nullptr);
    VZSETMESSAGEROUTE(first, other);
    fenwin_destroy_window(other);
    fenwin_invalidate(first_window);
    fenwin_inject_click(first_window, 3, 3);
    fenwin_pump();
    VZSETMESSAGEROUTE(first, nullptr);
    VZSETMESSAGEROUTE(second, nullptr);
    EXPECT_EQ(VZWINDOWWIDTH(first), 100);
    VZCLOSEGRAPH(first);
    VZCLOSEGRAPH(second);
    fenwin_destroy_window(parent);
    fenwin_pump();
    EXPECT_EQ(VZWINDOWWIDTH(m_graph), 200);
}

// Injects presses and moves at every pair of positions, then reads what the graph kept.
void inject_everywhere(VZGRAPH graph, const std::vector<int>& positions) {
    FwWindow window = VZGETGRAPHHWND(graph);
    for (int x : positions) {
        for (int y : positions) {
            fenwin_inject_mouse_move(window, x, y);
            fenwin_inject_mouse_button(window, 0, 1, x, y);
            fenwin_inject_mouse_button(window, 0, 0, x, y);
            fenwin_inject_click(window, y, x);
            fenwin_pump();
            std::int16_t position[2] = {0, 0};
            VZGETMOUSEPOS(graph, position);
            VZPAINTINFO info;
            VZGETPAINTINFO(graph, &info);
        }
    }
}

TEST_F(Lifecycle, InputFarOutsideTheWindow) {
    const std::vector<int> positions = {0,     -1,     199,    200,    32767,
                                        32768, -32768, -32769, 100000, -100000};
    inject_everywhere(m_graph, positions);
    // The graph keeps the position of the last mouse message it got: one inside the window
    // exactly, while one outside goes elsewhere and must not wrap back into the window.
    const FwWindow window = VZGETGRAPHHWND(m_graph);
    for (int x : positions) {
        SCOPED_TRACE(x);
        std::int16_t position[2] = {0, 0};
        fenwin_inject_mouse_move(window, 50, 60);
        fenwin_pump();
        VZGETMOUSEPOS(m_graph, position);
        EXPECT_EQ(position[0], 50);
        EXPECT_EQ(position[1], 60);
        fenwin_inject_mouse_move(window, x, -x);
        fenwin_pump();
        VZGETMOUSEPOS(m_graph, position);
        const bool inside = x >= 0 && x < 200 && -x >= 0 && -x < 150;
        EXPECT_EQ(position[0], inside ? x : 50);
        EXPECT_EQ(position[1], inside ? -x : 60);
    }
    for (int side : {0, -1, 100000, -100000, 320}) fenwin_inject_client_size(m_parent, side, side);
    fenwin_inject_client_size(m_parent, 320, 240);
    fenwin_pump();
    EXPECT_EQ(VZWINDOWWIDTH(m_graph), 200);
}

// Positions at the ends of int once overflowed when turned into window coordinates.
TEST_F(Lifecycle, InputAtTheEndsOfInt) {
    inject_everywhere(m_graph, {2147483647, -2147483647 - 1, 0});
    std::int16_t position[2] = {0, 0};
    fenwin_inject_mouse_move(VZGETGRAPHHWND(m_graph), 2147483647, -2147483647 - 1);
    fenwin_pump();
    VZGETMOUSEPOS(m_graph, position);
    EXPECT_GE(position[0], 0) << "a far right position wrapped into the window";
    EXPECT_LE(position[1], 0) << "a far top position wrapped into the window";
    EXPECT_EQ(VZWINDOWWIDTH(m_graph), 200);
}

TEST_F(Lifecycle, ClosingAGraphTakesTheGraphsInsideIt) {
    for (int current_inner = 0; current_inner < 2; ++current_inner) {
        SCOPED_TRACE(current_inner ? "inner graph current" : "outer graph current");
        VZGRAPH outer = VZOPENGRAPH(m_parent, 0, 0, 150, 120, 3);
        ASSERT_NE(outer, nullptr);
        VZGRAPH inner = VZOPENGRAPH(VZGETGRAPHHWND(outer), 10, 10, 60, 40, 2);
        ASSERT_NE(inner, nullptr);
        VZSETMESSAGEROUTE(outer, VZGETGRAPHHWND(inner));
        VZSETMESSAGEROUTE(m_graph, VZGETGRAPHHWND(inner));
        VZGPLINE(current_inner ? inner : outer, 0, 0, 30, 30);
        VZCLOSEGRAPH(outer); // inner goes with it
        fenwin_pump();
        // Nothing may still point at either record: the boxes look for the current graph's
        // window, the route of the remaining graph leads to a window that is gone.
        const int boxes = boxes_shown();
        SHOWABOUTBOX(nullptr, "ABOUTBOX");
        VZPSTRING message = pstring("after nested close");
        DEBUG(&message);
        EXPECT_EQ(boxes_shown(), boxes + 2);
        fenwin_invalidate(VZGETGRAPHHWND(m_graph));
        fenwin_inject_click(VZGETGRAPHHWND(m_graph), 4, 4);
        fenwin_pump();
        EXPECT_EQ(VZWINDOWWIDTH(m_graph), 200);
        VZSETMESSAGEROUTE(m_graph, nullptr);
    }
}

// Each case is run with the n-th heap allocation failing, for n = 1, 2, ... until it
// succeeds. The export must report the shortage the way it documents and keep no block.
TEST_F(Lifecycle, HeapShortageInsideExports) {
    struct Case {
        const char* name;
        // Runs the export; true when it succeeded.
        std::function<bool()> run;
        // The code a failure documents besides code 1 (0: none is documented, only no
        // crash and no block kept).
        int failure_code;
    };
    const Case cases[] = {
        {"VZOPENGRAPH",
         [this] {
             VZGRAPH graph = VZOPENGRAPH(m_parent, 0, 0, 64, 48, 3);
             if (graph) VZCLOSEGRAPH(graph);
             fenwin_pump();
             return graph != nullptr;
         },
         0},
        {"VZCOMPILEEX0", [this] { return VZCOMPILEEX0(m_graph, "sin(2)+2*[3-4]^2") == 0; }, 1},
        {"VZEVALUATEEX0BYVAR",
         [this] {
             double r = 0.0;
             return VZEVALUATEEX0BYVAR(m_graph, "exp(1)*pi+sqrt(abs(-4))", &r) == 0;
         },
         1},
        {"VZEVALUATE3BYVAR",
         [] {
             double r = 0.0;
             return VZEVALUATE3BYVAR("aa*bb+cc", "aa", "bb", "cc", 1, 2, 3, &r) == 0 && r == 5.0;
         },
         1},
        {"VZADDPARALIST",
         [this] {
             VZCLEARPARALIST(m_graph);
             return VZADDPARALIST(m_graph, "q", 2.0) == 1 && VZCOMPILEPARALIST(m_graph) == 0;
         },
         0},
        {"VZFINDROOTBYVAR",
         [] {
             double r = 0.0;
             return VZFINDROOTBYVAR(0, 2, 1e-9, "x*x-2", "x", &r) == 0;
         },
         20907},
        {"VZINTEGRATEBYVAR",
         [] {
             double r = 0.0;
             return VZINTEGRATEBYVAR(0, 1, 5, "x", "x", &r, nullptr) == 0;
         },
         20907},
        {"VZODESOLVE",
         [] {
             VZODE ode = VZNEWODE(2, "t", 1e-6, 1e-6);
             if (!ode) return false;
             VZSETODELINE(ode, 1, "y", "-z");
             VZSETODELINE(ode, 2, "z", "y");
             VZSETODEVALUE(ode, -3, 1e-9);
             const int code = VZODESOLVE(ode);
             VZDISPOSEODE(ode);
             return code == 0;
         },
         0},
        {"FFT",
         [] {
             double data[32] = {1.0};
             core::ClearError();
             FFT(data, 4, 1.0);
             const bool done = !core::error_flag();
             if (!done) {
                 EXPECT_EQ(core::error_code(), 20907);
                 EXPECT_EQ(data[0], 1.0) << "data changed by a refused transform";
             }
             return done;
         },
         0},
        // VZRESIZE takes no heap block; its failure (no bitmap that large) is covered by
        // ResizeKeepsOrRemakesTheBitmapsAndClears in the export tests.
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A first run settles what the library keeps between calls (the current
        // expression, the parameter list); after the failures and one more run, the heap
        // holds exactly as many blocks again.
        ASSERT_TRUE(c.run());
        fenwin_pump();
        const std::size_t live = fenwin::heap::live_blocks();
        bool succeeded = false;
        for (std::uint32_t n = 1; n < 200 && !succeeded; ++n) {
            SCOPED_TRACE("allocation " + std::to_string(n) + " fails");
            core::ClearError();
            fenwin::heap::fail_nth_allocation(n);
            succeeded = c.run();
            const int code = core::error_code();
            fenwin::heap::reset_limits();
            if (!succeeded && c.failure_code) {
                EXPECT_TRUE(code == core::heap_shortage_code || code == c.failure_code) << code;
            }
            EXPECT_TRUE(no_internal_failure()) << core::error_text();
        }
        EXPECT_TRUE(succeeded);
        ASSERT_TRUE(c.run());
        fenwin_pump();
        EXPECT_EQ(fenwin::heap::live_blocks(), live) << "blocks kept after failed runs";
        // The graph is still whole afterwards.
        EXPECT_EQ(VZWINDOWWIDTH(m_graph), 200);
        VZGPTEXT(m_graph, 1, 1, "still here");
    }
    core::ClearError();
}

} // namespace
} // namespace fenplot::abi
