// The graph window through the exports: opening with its flags, notifications to the
// parent and the route window, mouse shapes, several graphs, closing, heap shortage.

#include "graph_fixture.h"

#include "core/current_graph.h"
#include "core/last_error.h"
#include "core/library_module.h"
#include "core/library_state.h"

#include <stdexcept>

namespace fenplot::testing {
namespace {

using GraphWindow = GraphTest;

// Gives a graph's handle in the form a message's lparam carries it, so recorded notifications can
// be compared with the graph that sent them. closing_procedure makes the reverse cast.
std::intptr_t as_param(VZGRAPH graph) {
    return reinterpret_cast<std::intptr_t>(graph);
}

// The cases show how the flag word splits: 2 | 64 is mode 2 with a border, 4 | 128 is mode 4
// opened hidden. Modes 0, 5 and 7 fall back to mode 1, and 0xFF00 | 1 gives plain mode 1, so the
// high byte changes nothing.
TEST_F(GraphWindow, OpenFlagsChooseModeBorderAndVisibility) {
    struct Case {
        std::uint16_t flags;
        int mode;
        bool border;
        bool visible;
    } cases[] = {
        {3, 3, false, true},          {0, 1, false, true},     {7, 1, false, true},
        {5, 1, false, true},          {2 | 64, 2, true, true}, {4 | 128, 4, false, false},
        {0xFF00 | 1, 1, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        // Negative sizes count by their magnitude: -120 by -80 must give the 120 by 80 window
        // checked below.
        VZGRAPH graph = open(-120, -80, c.flags, 10, 20);
        ASSERT_NE(graph, nullptr);
        FwWindow window = VZGETGRAPHHWND(graph);
        EXPECT_EQ(core::number_of(record(graph).drawing_mode), c.mode);
        EXPECT_EQ(core::number_of(record(graph).style.default_drawing_mode), c.mode);
        EXPECT_EQ(fenwin::GetParent(window), parent());
        EXPECT_EQ(fenwin::GetClassName(window), "VzWindow");
        EXPECT_EQ(fenwin::GetWindowText(window), "Vizbench Generic");
        EXPECT_EQ((fenwin::GetWindowLong(window, fenwin::GWL_STYLE) & fenwin::WS_BORDER) != 0,
                  c.border);
        EXPECT_EQ(fenwin::IsWindowVisible(window), c.visible);
        EXPECT_EQ(VZWINDOWWIDTH(graph), 120);
        EXPECT_EQ(VZWINDOWHEIGHT(graph), 80);
        // The mode decides which bitmaps exist: mode 1 has neither, modes 2 and 4 have the drawing
        // bitmap, and mode 3 has the screen copy too.
        EXPECT_EQ(bool(record(graph).bitmaps[1]), c.mode != 1);
        EXPECT_EQ(bool(record(graph).bitmaps[2]), c.mode == 3);
        EXPECT_EQ(core::current_graph(), &record(graph)) << "the new graph is current";
        if (!c.visible) {
            VZSHOWGRAPH(graph);
            EXPECT_TRUE(fenwin::IsWindowVisible(window));
            VZHIDEGRAPH(graph);
            EXPECT_FALSE(fenwin::IsWindowVisible(window));
        }
        VZCLOSEGRAPH(graph);
        EXPECT_FALSE(fenwin::IsWindow(window));
    }
    // The flag sits in the library-wide state and not in a graph's record, so it must read false
    // again once the bordered case is over.
    EXPECT_FALSE(core::library_state().creation_border);
}

TEST_F(GraphWindow, ZeroSizeAndBadParentAreSafe) {
    VZGRAPH graph = open(0, 0, 3);
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(record(graph).bitmap_width, 283) << "a side of 0 counts as 1 for the bitmaps";
    // With no client area there is nothing to read back; drawing and dispatching only have to
    // return.
    VZGPLINE(graph, 0, 0, 10, 10);
    VZDISPATCHTOWINDOW(graph);
    EXPECT_EQ(VZRESIZE(graph, 0, 0, 0, 0), 1);
    VZCLOSEGRAPH(graph);
    EXPECT_EQ(VZOPENGRAPH(nullptr, 0, 0, 100, 100, 3), nullptr);

    // Bitmaps too large to make: the window made for them goes again.
    std::size_t blocks = fenwin::heap::live_blocks();
    EXPECT_EQ(VZOPENGRAPH(parent(), 0, 0, 32767, 32767, 3), nullptr);
    // Graphs have child id 0, so a null result shows that no half-made graph window is left under
    // the parent. The same lookup finds the huge graph further down, which proves that the probe
    // works.
    EXPECT_EQ(fenwin::GetDlgItem(parent(), 0), nullptr);
    EXPECT_EQ(fenwin::heap::live_blocks(), blocks);
    // The magnitude of -32768 is 32768, one more than a 16-bit signed value can hold, so the
    // height is expected to stop at 32767.
    VZGRAPH huge = VZOPENGRAPH(parent(), 0, 0, 32767, -32768, 1); // no bitmaps needed
    ASSERT_NE(huge, nullptr);
    EXPECT_EQ(VZWINDOWHEIGHT(huge), 32767);
    EXPECT_EQ(fenwin::GetDlgItem(parent(), 0), VZGETGRAPHHWND(huge)) << "graphs have child id 0";
    VZCLOSEGRAPH(huge);
}

TEST_F(GraphWindow, ClickReachesTheParentWithTheGraphHandle) {
    VZGRAPH graph = open(200, 100, 2, 30, 40);
    ASSERT_NE(graph, nullptr);
    // The pump inside open() may already have delivered a paint notification, so the list is
    // emptied to leave only what the click causes.
    notifications().clear();
    fenwin::inject_click(VZGETGRAPHHWND(graph), 17, 23);
    fenwin_pump();
    bool clicked = false;
    // No route is set, so the parent must be the receiver of each entry. The mouse messages it
    // gets are the plain ones raised by 1024: button-down 513 arrives as 1537, with the graph's
    // handle in place of the position in lparam.
    for (const Notification& n : notifications()) {
        EXPECT_EQ(n.receiver, parent());
        if (n.message >= 1536 && n.message <= 1545) {
            EXPECT_EQ(n.lparam, as_param(graph));
        }
        if (n.message == 1537) {
            clicked = true;
            EXPECT_TRUE(n.wparam & fenwin::MK_LBUTTON);
        }
    }
    // The loop would also pass on an empty list; the flag proves that the press arrived at all.
    EXPECT_TRUE(clicked);
    // Starts at -1 so that a call which writes nothing cannot pass. The position has to be asked
    // for because lparam holds the handle.
    int16_t position[2] = {-1, -1};
    VZGETMOUSEPOS(graph, position);
    EXPECT_EQ(position[0], 17);
    EXPECT_EQ(position[1], 23);
    VZCLOSEGRAPH(graph);
}

TEST_F(GraphWindow, RepaintNotifiesTheParentAndRecordsThePaintInfo) {
    VZGRAPH graph = open(200, 100, 4);
    ASSERT_NE(graph, nullptr);
    notifications().clear();
    // A part of the 200 by 100 client area, with four different values, so swapped fields or a
    // report of the whole area would show up.
    fenwin::Rect part{10, 20, 30, 40};
    fenwin::InvalidateRect(VZGETGRAPHHWND(graph), &part, false);
    fenwin_pump();
    ASSERT_EQ(notifications().size(), 1u);
    EXPECT_EQ(notifications()[0].message, 1039u);
    EXPECT_EQ(notifications()[0].lparam, as_param(graph));
    VZPAINTINFO paint;
    VZGETPAINTINFO(graph, &paint);
    EXPECT_EQ(paint.left, 10);
    EXPECT_EQ(paint.top, 20);
    EXPECT_EQ(paint.right, 30);
    EXPECT_EQ(paint.bottom, 40);
    // A null destination has to be accepted; the test only needs the call to return.
    VZGETPAINTINFO(graph, nullptr);
    VZCLOSEGRAPH(graph);
}

TEST_F(GraphWindow, RouteWindowGetsPaintAndUnchangedMouseMessages) {
    FwWindow route = fenwin_create_main_window("route", 50, 50, recording_procedure);
    ASSERT_NE(route, nullptr);
    VZGRAPH graph = open(100, 100, 2);
    ASSERT_NE(graph, nullptr);
    VZSETMESSAGEROUTE(graph, route);
    fenwin_pump();
    notifications().clear();
    fenwin::inject_click(VZGETGRAPHHWND(graph), 5, 6);
    repaint(graph);
    // Looks for one entry with this receiver and message and the graph's handle. It ignores order
    // and repeats, so the checks below don't depend on which receiver is served first.
    auto seen = [&](FwWindow receiver, std::uint32_t message) {
        for (const Notification& n : notifications())
            if (n.receiver == receiver && n.message == message && n.lparam == as_param(graph))
                return true;
        return false;
    };
    EXPECT_TRUE(seen(route, 513));
    EXPECT_TRUE(seen(route, fenwin::WM_PAINT));
    EXPECT_TRUE(seen(parent(), 1537));
    EXPECT_TRUE(seen(parent(), 1039));

    // A null route ends the forwarding. The parent is still notified, so the loop below only rules
    // out the route window as receiver.
    VZSETMESSAGEROUTE(graph, nullptr);
    notifications().clear();
    fenwin::inject_click(VZGETGRAPHHWND(graph), 5, 6);
    repaint(graph);
    for (const Notification& n : notifications()) EXPECT_NE(n.receiver, route);
    VZCLOSEGRAPH(graph);
    // The route is a main window of its own, not a child of the fixture's parent, so TearDown does
    // not destroy it.
    fenwin_destroy_window(route);
}

TEST_F(GraphWindow, RoutesThatLeadBackEndInsteadOfRecursing) {
    VZGRAPH first = open(50, 50, 2);
    VZGRAPH second = open(50, 50, 2, 60, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The shortest cycle: a forwarded message comes straight back to the window that sent it.
    // Returning from the click and the repaint is the whole check here.
    VZSETMESSAGEROUTE(first, VZGETGRAPHHWND(first)); // to itself
    fenwin::inject_click(VZGETGRAPHHWND(first), 5, 5);
    repaint(first);
    VZSETMESSAGEROUTE(first, VZGETGRAPHHWND(second)); // to each other
    VZSETMESSAGEROUTE(second, VZGETGRAPHHWND(first));
    notifications().clear();
    fenwin::inject_click(VZGETGRAPHHWND(first), 5, 5);
    repaint(second);
    EXPECT_FALSE(notifications().empty());
    // A loose ceiling, not an exact count: the parent must hear of the click and the repaint,
    // while a message circling between the two graphs would push the count far up or never return.
    EXPECT_LT(notifications().size(), 40u);
    VZCLOSEGRAPH(first);
    VZCLOSEGRAPH(second);
}

// The parent's handler may close the graph while the graph window is still sending.
std::intptr_t closing_procedure(FwWindow window, std::uint32_t message, std::uintptr_t wparam,
                                std::intptr_t lparam) {
    // Acts on the paint and button-down notifications, whose lparam is the graph's handle. When
    // the close returns, control goes back into the procedure of a graph window that no longer
    // exists.
    if (message == 1039 || message == 1537) VZCLOSEGRAPH(reinterpret_cast<VZGRAPH>(lparam));
    return fenwin_default_procedure(window, message, wparam, lparam);
}

TEST_F(GraphWindow, ParentMayCloseTheGraphFromItsNotification) {
    FwWindow closer = fenwin_create_main_window("closer", 200, 200, closing_procedure);
    ASSERT_NE(closer, nullptr);
    // The first round closes the graph from the paint notification, the second from the click.
    for (bool by_click : {false, true}) {
        VZGRAPH graph = VZOPENGRAPH(closer, 0, 0, 100, 100, 3);
        ASSERT_NE(graph, nullptr);
        FwWindow window = VZGETGRAPHHWND(graph);
        // A second receiver gives the graph window more sending to do around the close, where a
        // later use of the released record would show.
        VZSETMESSAGEROUTE(graph, parent());
        if (by_click) fenwin::inject_click(window, 5, 5);
        fenwin_pump(); // paints (or clicks), and the handler closes the graph
        // The handler has already closed the graph, so the loop has no close of its own.
        EXPECT_FALSE(fenwin::IsWindow(window));
    }
    fenwin_destroy_window(closer);
}

// A C++ parent whose handler throws: the graph window keeps the exception inside, records
// it, and its painting still ends.
std::intptr_t throwing_procedure(FwWindow window, std::uint32_t message, std::uintptr_t wparam,
                                 std::intptr_t lparam) {
    // Records before it throws, so the test can count how often the handler was entered.
    if (message == 1039) {
        notifications().push_back({window, message, wparam, lparam});
        throw std::runtime_error("handler failed");
    }
    return fenwin_default_procedure(window, message, wparam, lparam);
}

TEST_F(GraphWindow, NothingThrownLeavesTheWindowProcedure) {
    FwWindow thrower = fenwin_create_main_window("thrower", 200, 200, throwing_procedure);
    ASSERT_NE(thrower, nullptr);
    // Opened directly and not through open(), whose pump would paint, and so throw, before the
    // error is cleared and the list emptied.
    VZGRAPH graph = VZOPENGRAPH(thrower, 0, 0, 100, 100, 2);
    ASSERT_NE(graph, nullptr);
    core::ClearError();
    notifications().clear();
    EXPECT_NO_THROW(repaint(graph));
    EXPECT_EQ(core::error_code(), core::internal_failure_code);
    EXPECT_EQ(core::error_text(), "handler failed");
    EXPECT_EQ(notifications().size(), 1u);
    // If the exception had skipped the end of painting, the area would still be invalid and this
    // pump would bring a second 1039.
    fenwin_pump();
    EXPECT_EQ(notifications().size(), 1u) << "the window was validated: no second repaint";
    VZCLOSEGRAPH(graph);
    fenwin_destroy_window(thrower);
}

TEST_F(GraphWindow, MouseShapes) {
    VZGRAPH graph = open(100, 100, 1);
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(record(graph).mouse_shape, 1);
    struct Step {
        int shape;
        int result;
        int current;
    } steps[] = {{3, 1, 3}, {4, 3, 4}, {0, 4, 4}, {7, 4, 4}, {6, 4, 1}, {5, 1, 5}, {2, 5, 2}};
    // The steps form a chain, so their order matters: each call returns the shape in force before
    // it. From 4, shapes 0 and 7 return 4 and change nothing, while 6 also returns 4 but leaves
    // shape 1, which the next step then returns.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.shape);
        EXPECT_EQ(VZSETMOUSESHAPE(graph, std::int16_t(s.shape)), s.result);
        EXPECT_EQ(record(graph).mouse_shape, s.current);
    }
    EXPECT_NE(record(graph).cursors[3], nullptr) << "the library's hand cursor";
    fenwin::SystemCursor which;
    EXPECT_FALSE(fenwin::cursor_is_system(record(graph).cursors[3], &which));
    // Asserted, because which has no initial value and is worth comparing only if the call
    // succeeded.
    ASSERT_TRUE(fenwin::cursor_is_system(record(graph).cursors[1], &which));
    EXPECT_EQ(which, fenwin::IDC_WAIT);
    // The low byte of 0x100 is zero, so a test of that byte alone would take this for "not
    // waiting".
    VZSETWAITING(graph, 0x100); // any nonzero word waits
    EXPECT_EQ(record(graph).mouse_shape, 2);
    VZSETWAITING(graph, 0);
    EXPECT_EQ(record(graph).mouse_shape, 1);
    VZCLOSEGRAPH(graph);
}

TEST_F(GraphWindow, EachExportActsOnItsOwnGraph) {
    VZGRAPH first = open(50, 50, 4);
    VZGRAPH second = open(50, 50, 4, 60, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Only the second graph gets the red pen. The drawing calls then alternate, so each export
    // must switch to the graph it is handed and use that graph's pen and bitmap, whichever graph
    // was current before.
    VZPEN(second, red, 1, 1);
    VZGPPIXEL(first, 3, 3); // after a call on the second graph
    EXPECT_EQ(held(first, 1, 3, 3), record(first).style.graph_color);
    EXPECT_EQ(held(second, 1, 3, 3), black);
    VZGPPIXEL(second, 4, 4);
    EXPECT_EQ(held(second, 1, 4, 4), red);
    EXPECT_EQ(held(first, 1, 4, 4), black);
    VZCLOSEGRAPH(first);
    EXPECT_EQ(core::current_graph(), &record(second)) << "closing leaves the current graph";
    VZCLOSEGRAPH(second);
}

TEST_F(GraphWindow, DestroyingTheParentFreesTheGraphs) {
    // Counted before the other parent exists, because that window is gone as well when the count
    // is compared.
    std::size_t blocks = fenwin::heap::live_blocks();
    FwWindow other = fenwin_create_main_window("other", 200, 200, recording_procedure);
    VZGRAPH graph = VZOPENGRAPH(other, 0, 0, 100, 100, 3);
    ASSERT_NE(graph, nullptr);
    // A graph inside a graph: destroying the outermost window has to release both records, though
    // no graph is closed by name.
    VZGRAPH child_of_graph = VZOPENGRAPH(VZGETGRAPHHWND(graph), 0, 0, 20, 20, 2);
    ASSERT_NE(child_of_graph, nullptr);
    FwWindow window = VZGETGRAPHHWND(graph);
    fenwin_destroy_window(other);
    EXPECT_FALSE(fenwin::IsWindow(window));
    EXPECT_EQ(core::current_graph(), nullptr);
    EXPECT_EQ(fenwin::heap::live_blocks(), blocks);
}

TEST_F(GraphWindow, ClosingAGraphTakesTheCurrentGraphInsideItAlong) {
    VZGRAPH outer = open(100, 100, 2);
    ASSERT_NE(outer, nullptr);
    // Opening makes the inner graph current. Its window is a child of the outer one and is
    // destroyed with it, so a current-graph pointer left alone would dangle.
    VZGRAPH inner = VZOPENGRAPH(VZGETGRAPHHWND(outer), 0, 0, 20, 20, 2);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(core::current_graph(), &record(inner));
    VZCLOSEGRAPH(outer);
    EXPECT_EQ(core::current_graph(), nullptr) << "the inner graph's record is gone";
}

TEST_F(GraphWindow, ShutdownUnregistersTheClassAndStartupBringsItBack) {
    VZGRAPH graph = open(50, 50, 3);
    ASSERT_NE(graph, nullptr);
    auto make_window = [&] {
        // Creates a bare window of the graph class with no graph behind it, so the result depends
        // on whether the class is registered.
        return fenwin::CreateWindow("VzWindow", "", fenwin::WS_CHILD, 0, 0, 10, 10, parent(),
                                    nullptr, core::library_module(), nullptr, 0);
    };
    FwWindow graph_window = VZGETGRAPHHWND(graph);
    std::size_t blocks = fenwin::heap::live_blocks();
    // Graph windows run the library's code: the shut-down (an unload) closes them.
    exports::shutdown();
    EXPECT_EQ(make_window(), nullptr);
    EXPECT_FALSE(fenwin::IsWindow(graph_window));
    EXPECT_LT(fenwin::heap::live_blocks(), blocks) << "its record went with its window";
    VZGPLINE(graph, 0, 0, 9, 0); // the stale handle is refused
    VZCLOSEGRAPH(graph);
    // SetUpTestSuite starts the library once per suite, not once per test, so it has to be running
    // again before later tests open graphs.
    exports::startup();
    FwWindow window = make_window();
    EXPECT_NE(window, nullptr);
    fenwin::DestroyWindow(window);
}

TEST_F(GraphWindow, HeapShortageAtOpenReleasesEverything) {
    std::size_t blocks = fenwin::heap::live_blocks();
    int failures = 0;
    // Each round makes a later allocation of the open fail, until n lies beyond the last one and
    // the open succeeds. Every failing step must bring the block count back to where it began.
    for (std::uint32_t n = 1; n < 2000; ++n) {
        fenwin::heap::fail_nth_allocation(n);
        VZGRAPH graph = VZOPENGRAPH(parent(), 0, 0, 100, 100, 3);
        // Disarms the failure before anything else runs, so that closing the graph and reporting
        // results are not hit by it.
        fenwin::heap::fail_nth_allocation(0);
        if (graph) {
            VZCLOSEGRAPH(graph);
            EXPECT_EQ(fenwin::heap::live_blocks(), blocks);
            break;
        }
        ++failures;
        SCOPED_TRACE(n);
        ASSERT_EQ(fenwin::heap::live_blocks(), blocks) << "allocation " << n << " failed";
    }
    // An open that succeeded at n = 1 would mean that no failure was ever injected and the loop
    // had tested nothing.
    EXPECT_GE(failures, 1);

    // Memory that runs low once the bitmaps are made (less than 8192 bytes left for the
    // heap) fails the open as well.
    fenwin::heap::set_budget(fenwin::heap::used_memory() + sizeof(core::GraphRecord) + 4096);
    // The budget covers one record plus 4096 bytes. After the record, less than the 8192 bytes
    // asked for after making bitmaps is left, so this mode opens and mode 3 below must not.
    VZGRAPH foreground = VZOPENGRAPH(parent(), 0, 0, 100, 100, 1);
    EXPECT_NE(foreground, nullptr) << "Foreground mode makes no bitmap, so nothing is tested";
    VZCLOSEGRAPH(foreground);
    EXPECT_EQ(VZOPENGRAPH(parent(), 0, 0, 100, 100, 3), nullptr);
    EXPECT_EQ(fenwin::GetDlgItem(parent(), 0), nullptr) << "the window went again";
    fenwin::heap::reset_limits();
    EXPECT_EQ(fenwin::heap::live_blocks(), blocks);
}

} // namespace
} // namespace fenplot::testing
