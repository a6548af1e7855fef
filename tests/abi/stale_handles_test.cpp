// Handles the library did not hand out, or already took back, are refused like NULL: no
// export reads through them, and disposing one twice does nothing the second time.

#include "abi_support.h"

namespace fenplot::abi {
namespace {

class StaleHandles : public LiveGraph {};

// An address no export handed out; reading through it would crash at once.
template <typename Handle>
Handle foreign() {
    return reinterpret_cast<Handle>(std::uintptr_t(0x1000));
}

// The image is taken while the graph is red and cleared before the graph turns blue. Drawing it
// after all would bring red back to the corner, which the pixel check would notice.
TEST_F(StaleHandles, ClearedAndForeignImagesAreRefused) {
    VZGPFILL(m_graph, 0, 0, 199, 149, VZRGB(255, 0, 0, 0), 1);
    VZIMAGE image = VZGETIMAGE(m_graph, 0, 0, 9, 9);
    ASSERT_NE(image, nullptr);
    VZCLEARIMAGE(image);
    VZGPFILL(m_graph, 0, 0, 199, 149, VZRGB(0, 0, 255, 0), 1);
    const std::uint32_t blue = fenwin_pixel(m_parent, 5, 5);
    // The first VZCLEARIMAGE on image here is its second disposal. No new image is made before the
    // loop ends, as one could get the old address and make the stale handle valid again.
    for (VZIMAGE bad : {image, foreign<VZIMAGE>()}) {
        VZPUTIMAGE(m_graph, 0, 0, bad, 1);
        VZCLEARIMAGE(bad);
    }
    fenwin_pump();
    EXPECT_EQ(fenwin_pixel(m_parent, 5, 5), blue);

    // A live image still draws after the stale ones were refused.
    VZIMAGE live = VZGETIMAGE(m_graph, 0, 0, 9, 9);
    ASSERT_NE(live, nullptr);
    VZPUTIMAGE(m_graph, 20, 20, live, 1);
    VZCLEARIMAGE(live);
}

TEST_F(StaleHandles, DisposedAndForeignArraysAreRefused) {
    VZARRAY array = VZNEWARRAY1(4);
    ASSERT_NE(array, nullptr);
    VZSETARRAY1(array, 1, 7.0);
    // Shows that the element really held 7, so the zeros read below come from the refusal and not
    // from an array that was never written.
    EXPECT_EQ(VZGETARRAY1(array, 1), 7.0);
    VZDISPOSEARRAY(array);
    for (VZARRAY bad : {array, foreign<VZARRAY>()}) {
        VZSETARRAY1(bad, 1, 8.0);
        EXPECT_EQ(VZGETARRAY1(bad, 1), 0.0);
        // Starts at -1 to prove that a refused read stores 0 in the variable rather than leaving
        // it alone.
        double value = -1;
        VZGETARRAY1BYVAR(bad, 1, &value);
        EXPECT_EQ(value, 0.0);
        EXPECT_EQ(VZGETARRAYADDRESS(bad), nullptr);
        EXPECT_EQ(VZDRAWPOLYGON(m_graph, bad, bad, 1), 20804);
        VZDISPOSEARRAY(bad);
    }
}

TEST_F(StaleHandles, DisposedAndForeignOdesAreRefused) {
    VZODE ode = VZNEWODE(1, "t", 1e-6, 0);
    ASSERT_NE(ode, nullptr);
    VZDISPOSEODE(ode);
    for (VZODE bad : {ode, foreign<VZODE>()}) {
        EXPECT_EQ(VZSETODELINE(bad, 1, "y", "y"), 0);
        VZSETODEVALUE(bad, 1, 1.0);
        double value = -1;
        VZGETODEVALUEBYVAR(bad, 1, &value);
        // Unlike the array getter, a refused ODE read leaves the caller's variable untouched, so
        // the -1 survives.
        EXPECT_EQ(value, -1);
        EXPECT_EQ(VZODESOLVE(bad), 22010);
        VZDISPOSEODE(bad);
    }
}

// Runs queries, drawing, routing and a repeated close on each bad handle. Queries return 0 or
// null, output variables keep their -1, and the marker set before the calls must still be there
// after them.
TEST_F(StaleHandles, ClosedAndForeignGraphsAreRefused) {
    VZGRAPH closed = VZOPENGRAPH(m_parent, 0, 0, 50, 50, 2);
    ASSERT_NE(closed, nullptr);
    VZCLOSEGRAPH(closed);
    for (VZGRAPH bad : {closed, foreign<VZGRAPH>()}) {
        set_marker();
        EXPECT_EQ(VZWINDOWWIDTH(bad), 0);
        EXPECT_EQ(VZGETGRAPHHWND(bad), nullptr);
        VZGPLINE(bad, 0, 0, 10, 10);
        VZSETMESSAGEROUTE(bad, m_parent);
        VZSHOWGRAPH(bad);
        double x = -1;
        VZWINDOWTOUSERXBYVAR(bad, 1, 1, &x);
        EXPECT_EQ(x, -1);
        VZACTUALZOOM zoom{};
        zoom.elevation = -1;
        VZGETACTUALZOOM(bad, &zoom);
        EXPECT_EQ(zoom.elevation, -1);
        EXPECT_EQ(VZADDPARALIST(bad, "a", 1), 0);
        VZCLOSEGRAPH(bad);
        EXPECT_TRUE(marker_kept());
    }
    // The fixture's own graph must have come through the refusals unharmed.
    EXPECT_EQ(VZWINDOWWIDTH(m_graph), 200);
}

} // namespace
} // namespace fenplot::abi
