// Bad input at the graph window, primitive and user-coordinate exports: NULL handles and
// records, coordinates anywhere in the 16-bit range, out-of-range modes, styles, faces and
// indices, NaN and infinite reals, odd texts and absurd sizes.

#include "abi_support.h"

#include <cstring>
#include <functional>

namespace fenplot::abi {
namespace {

// A NULL graph does nothing: every export returns 0 / NULL, writes nothing through its
// pointers, leaves the last-error state and the current graph as they were.
class NullGraph : public LiveGraph {};

// Table-driven: each row calls an export with a NULL graph and reduces the outcome to a number,
// where 0.0 means nothing came back or was written. The loop at the end runs each row with every
// extreme integer and four reals, and checks the side effects around the call.
TEST_F(NullGraph, EveryExportDoesNothing) {
    const std::int16_t points[] = {0, 0, 10, 10, 20, 0};
    struct Case {
        const char* name;
        // Exports without a result use the comma operator to yield 0.0, so for them the equality
        // check cannot fail and the marker, current-graph and debug-box checks carry the test.
        // Pointer results are compared with nullptr, so 0.0 stands for NULL.
        std::function<double(std::int16_t, double)> call; // the result as a number
    };
    const Case cases[] = {
        {"VZSKORPSTYLE", [](std::int16_t v, double) { return VZSKORPSTYLE(nullptr, v), 0.0; }},
        {"VZSETMESSAGEROUTE",
         [this](std::int16_t, double) { return VZSETMESSAGEROUTE(nullptr, m_parent), 0.0; }},
        {"VZCLOSEGRAPH", [](std::int16_t, double) { return VZCLOSEGRAPH(nullptr), 0.0; }},
        {"VZSETDRAWINGMODE", [](std::int16_t v, double) { return double(VZSETDRAWINGMODE(nullptr, v)); }},
        {"VZWINDOWWIDTH", [](std::int16_t, double) { return double(VZWINDOWWIDTH(nullptr)); }},
        {"VZWINDOWHEIGHT", [](std::int16_t, double) { return double(VZWINDOWHEIGHT(nullptr)); }},
        {"VZCELLWIDTH", [](std::int16_t, double) { return double(VZCELLWIDTH(nullptr)); }},
        {"VZCELLHEIGHT", [](std::int16_t, double) { return double(VZCELLHEIGHT(nullptr)); }},
        {"VZENDTEXTX", [](std::int16_t, double) { return double(VZENDTEXTX(nullptr)); }},
        {"VZENDTEXTY", [](std::int16_t, double) { return double(VZENDTEXTY(nullptr)); }},
        {"VZTEXTCOLOR", [](std::int16_t v, double) { return VZTEXTCOLOR(nullptr, VZCOLOR(v)), 0.0; }},
        {"VZFONT", [](std::int16_t v, double) { return VZFONT(nullptr, v, v, v), 0.0; }},
        {"VZFONT2", [](std::int16_t v, double) { return VZFONT2(nullptr, v, v, v, v), 0.0; }},
        {"VZBACKCOLOR", [](std::int16_t v, double) { return VZBACKCOLOR(nullptr, VZCOLOR(v)), 0.0; }},
        {"VZGRAPHCOLOR", [](std::int16_t v, double) { return VZGRAPHCOLOR(nullptr, VZCOLOR(v)), 0.0; }},
        {"VZWRITEMODE", [](std::int16_t v, double) { return VZWRITEMODE(nullptr, v), 0.0; }},
        {"VZPEN", [](std::int16_t v, double) { return VZPEN(nullptr, 0, v, v), 0.0; }},
        {"VZDEFAULTS", [](std::int16_t, double) { return VZDEFAULTS(nullptr), 0.0; }},
        {"VZCLEARWINDOW", [](std::int16_t, double) { return VZCLEARWINDOW(nullptr), 0.0; }},
        {"VZGPFILL", [](std::int16_t v, double) { return VZGPFILL(nullptr, v, v, 1, 1, 0, v), 0.0; }},
        {"VZGPPIXEL", [](std::int16_t v, double) { return VZGPPIXEL(nullptr, v, v), 0.0; }},
        {"VZGPCOLORPIXEL", [](std::int16_t v, double) { return VZGPCOLORPIXEL(nullptr, v, v, 0), 0.0; }},
        {"VZGPLINE", [](std::int16_t v, double) { return VZGPLINE(nullptr, v, v, 0, 0), 0.0; }},
        {"VZGPRECTANGLE", [](std::int16_t v, double) { return VZGPRECTANGLE(nullptr, v, v, 0, 0, 1), 0.0; }},
        {"VZGPPOLY", [&](std::int16_t, double) { return VZGPPOLY(nullptr, 3, points, 1), 0.0; }},
        {"VZGPCIRCLE", [](std::int16_t v, double) { return VZGPCIRCLE(nullptr, v, v, v, 1), 0.0; }},
        {"VZGPTEXT", [](std::int16_t v, double) { return VZGPTEXT(nullptr, v, v, "text"), 0.0; }},
        {"VZGETIMAGE", [](std::int16_t v, double) { return double(VZGETIMAGE(nullptr, 0, 0, v, v) != nullptr); }},
        {"VZPUTIMAGE", [](std::int16_t v, double) { return VZPUTIMAGE(nullptr, v, v, nullptr, 1), 0.0; }},
        {"VZCLEARIMAGE", [](std::int16_t, double) { return VZCLEARIMAGE(nullptr), 0.0; }},
        {"VZSCROLLRECT", [](std::int16_t v, double) { return VZSCROLLRECT(nullptr, 0, 0, v, v, v, v), 0.0; }},
        {"VZSCROLLWINDOW", [](std::int16_t v, double) { return VZSCROLLWINDOW(nullptr, v, v), 0.0; }},
        {"VZDISPATCHTOWINDOW", [](std::int16_t, double) { return VZDISPATCHTOWINDOW(nullptr), 0.0; }},
        {"VZDISPATCHTORECT", [](std::int16_t v, double) { return VZDISPATCHTORECT(nullptr, v, v, 0, 0), 0.0; }},
        {"VZREDRAWTOWINDOW", [](std::int16_t, double) { return VZREDRAWTOWINDOW(nullptr), 0.0; }},
        {"VZREDRAWTORECT", [](std::int16_t v, double) { return VZREDRAWTORECT(nullptr, v, v, 0, 0), 0.0; }},
        {"VZTEXTJUSTIFIED", [](std::int16_t v, double) { return double(VZTEXTJUSTIFIED(nullptr, v)); }},
        {"VZRESIZE", [](std::int16_t v, double) { return double(VZRESIZE(nullptr, v, v, v, v)); }},
        {"VZSHOWGRAPH", [](std::int16_t, double) { return VZSHOWGRAPH(nullptr), 0.0; }},
        {"VZHIDEGRAPH", [](std::int16_t, double) { return VZHIDEGRAPH(nullptr), 0.0; }},
        {"VZGETGRAPHHWND", [](std::int16_t, double) { return double(VZGETGRAPHHWND(nullptr) != nullptr); }},
        {"VZSETMOUSESHAPE", [](std::int16_t v, double) { return double(VZSETMOUSESHAPE(nullptr, v)); }},
        {"VZSETWAITING", [](std::int16_t v, double) { return VZSETWAITING(nullptr, std::uint16_t(v)), 0.0; }},
        {"VZGETPAINTINFO", [](std::int16_t, double) {
             VZPAINTINFO info;
             // Every byte is 0x77 beforehand, so serial reads back as 0x7777 unless the export
             // wrote to it. The second call covers a NULL graph together with a NULL record.
             std::memset(&info, 0x77, sizeof info);
             VZGETPAINTINFO(nullptr, &info);
             VZGETPAINTINFO(nullptr, nullptr);
             return double(info.serial != 0x7777);
         }},
        {"VZGETMOUSEPOS", [](std::int16_t, double) {
             // Both elements start at a value other than 0, so that clearing the array counts as a
             // write too; a change to either one turns the result into 1.0.
             std::int16_t position[2] = {77, 77};
             VZGETMOUSEPOS(nullptr, position);
             return double(position[0] != 77 || position[1] != 77);
         }},
        {"VZSETRANGES", [](std::int16_t, double r) { return VZSETRANGES(nullptr, r, r, r, r), 0.0; }},
        {"VZSETRANGES3", [](std::int16_t, double r) { return VZSETRANGES3(nullptr, r, r, r, r, r, r), 0.0; }},
        {"VZSETORIGIN", [](std::int16_t, double r) { return VZSETORIGIN(nullptr, r, r), 0.0; }},
        {"VZSETORIGIN3", [](std::int16_t, double r) { return VZSETORIGIN3(nullptr, r, r, r), 0.0; }},
        {"VZSETVIEWANGLES", [](std::int16_t, double r) { return VZSETVIEWANGLES(nullptr, r, r), 0.0; }},
        {"VZSETVIEW2D", [](std::int16_t, double) { return VZSETVIEW2D(nullptr), 0.0; }},
        {"VZSETVIEW3D", [](std::int16_t, double) { return VZSETVIEW3D(nullptr), 0.0; }},
        {"VZSETCOLORS", [](std::int16_t v, double) { return VZSETCOLORS(nullptr, VZCOLOR(v), 0, 0, 0), 0.0; }},
        {"VZSETMARGINS", [](std::int16_t v, double) { return VZSETMARGINS(nullptr, v, v, v, v), 0.0; }},
        {"VZSETGRAPHPARAM", [](std::int16_t v, double) { return VZSETGRAPHPARAM(nullptr, v, v), 0.0; }},
        {"VZGETGRAPHPARAM", [](std::int16_t v, double) { return double(VZGETGRAPHPARAM(nullptr, v)); }},
        {"VZSETSCALES", [](std::int16_t, double) { return VZSETSCALES(nullptr), 0.0; }},
        {"VZSETSCALESABS", [](std::int16_t, double) { return VZSETSCALESABS(nullptr), 0.0; }},
        {"VZUSERTOWINDOWX", [](std::int16_t, double r) { return double(VZUSERTOWINDOWX(nullptr, r, r)); }},
        {"VZUSERTOWINDOWY", [](std::int16_t, double r) { return double(VZUSERTOWINDOWY(nullptr, r, r)); }},
        {"VZUSERTOWINDOWX3", [](std::int16_t, double r) { return double(VZUSERTOWINDOWX3(nullptr, r, r, r)); }},
        {"VZUSERTOWINDOWY3", [](std::int16_t, double r) { return double(VZUSERTOWINDOWY3(nullptr, r, r, r)); }},
        {"VZWINDOWTOUSERX", [](std::int16_t v, double) { return VZWINDOWTOUSERX(nullptr, v, v); }},
        {"VZWINDOWTOUSERY", [](std::int16_t v, double) { return VZWINDOWTOUSERY(nullptr, v, v); }},
        {"VZWINDOWTOUSERXBYVAR", [](std::int16_t v, double) {
             // Both BYVAR exports get the same variable, so a write by either shows as a nonzero
             // difference. 7.0 is exact in a double, so an untouched variable gives exactly 0.0,
             // while a written NaN would stay NaN and fail the comparison.
             double result = 7.0;
             VZWINDOWTOUSERXBYVAR(nullptr, v, v, &result);
             VZWINDOWTOUSERYBYVAR(nullptr, v, v, &result);
             return result - 7.0;
         }},
        {"VZGETLABELSETTINGS", [](std::int16_t v, double) {
             VZLABELSETTINGS record;
             // The setter runs between the two getters with the same filled record. If face still
             // reads 0x6666 afterwards, neither the getter nor the setter stored anything in it.
             std::memset(&record, 0x66, sizeof record);
             VZGETLABELSETTINGS(nullptr, v, &record);
             VZSETLABELSETTINGS(nullptr, v, &record);
             VZGETLABELSETTINGS(nullptr, v, nullptr);
             return double(record.face != 0x6666);
         }},
        {"VZSETGRAPHCOLOR", [](std::int16_t v, double) { return VZSETGRAPHCOLOR(nullptr, v, 0), 0.0; }},
        {"VZGETGRAPHCOLOR", [](std::int16_t v, double) { return double(VZGETGRAPHCOLOR(nullptr, v)); }},
        {"VZGETACTUALZOOM", [](std::int16_t, double) {
             VZACTUALZOOM zoom;
             // Only azimuth is given a value, because it is the only field read back; the rest of
             // the record may stay uninitialised.
             zoom.azimuth = 7.0;
             VZGETACTUALZOOM(nullptr, &zoom);
             VZGETACTUALZOOM(nullptr, nullptr);
             return zoom.azimuth - 7.0;
         }},
    };
    // Counted once around the whole table: a box shown by any row makes the final comparison fail,
    // but that message does not tell which row it was.
    const int boxes_before = boxes_shown();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::int16_t v : extreme_ints) {
            // 1e308 is finite but close to the largest double, about 1.8e308, so even doubling it
            // overflows to infinity.
            for (double r : {0.0, nan, -inf, 1e308}) {
                // The current graph is cleared and set again before each call, so a row that
                // disturbs it cannot spoil the check of the next one. The drawing-mode call on
                // m_graph is what makes it current.
                core::set_current_graph(nullptr);
                VZSETDRAWINGMODE(m_graph, 2); // current again
                // Set after the preparation calls, so that only the export under test lies between
                // the marker and marker_kept().
                set_marker();
                EXPECT_EQ(c.call(v, r), 0.0) << v << " " << r;
                EXPECT_TRUE(marker_kept()) << v << " " << r;
                // The handle and the core record are expected to be the same address, which is why
                // a plain cast is enough for the comparison.
                EXPECT_EQ(core::current_graph(), reinterpret_cast<core::GraphRecord*>(m_graph))
                    << v << " " << r;
            }
        }
    }
    EXPECT_EQ(boxes_shown(), boxes_before) << "a NULL graph showed the debug box";
    // Removes the marker from the last-error state so that it does not reach the next test.
    core::ClearError();
}

// Fixture for bad arguments on a live graph. Most calls have no result to compare, so the tests
// check after them that no internal failure was recorded, and finish with expect_alive().
class GraphBadInput : public LiveGraph {
protected:
    // The graph answers sensibly after bad input: it still has its size and draws.
    void expect_alive() {
        // 200 by 150 is the size the graph has at the start of a test. A test that resizes it must
        // restore this size before calling expect_alive().
        EXPECT_EQ(VZWINDOWWIDTH(m_graph), 200);
        EXPECT_EQ(VZWINDOWHEIGHT(m_graph), 150);
        // A positive cell height shows that a usable font is still selected, whatever the font
        // calls before it asked for.
        EXPECT_GT(VZCELLHEIGHT(m_graph), 0);
        EXPECT_TRUE(no_internal_failure()) << core::error_text();
    }
};

TEST_F(GraphBadInput, OpeningWithAbsurdArguments) {
    EXPECT_EQ(VZOPENGRAPH(nullptr, 0, 0, 100, 100, 1), nullptr);
    // x serves as both coordinates and size as both sides, which keeps this to 3 * 5 * 7 = 105
    // openings.
    for (std::int16_t x : {std::int16_t(0), std::int16_t(-32768), std::int16_t(32767)}) {
        for (std::int16_t size : {std::int16_t(0), std::int16_t(-1), std::int16_t(-32768),
                                  std::int16_t(32767), std::int16_t(1)}) {
            for (std::uint16_t flags :
                 {std::uint16_t(0), std::uint16_t(7), std::uint16_t(0xFFFF), std::uint16_t(0x8080),
                  std::uint16_t(2), std::uint16_t(3), std::uint16_t(4)}) {
                SCOPED_TRACE(std::to_string(x) + " size " + std::to_string(size) + " flags " +
                             std::to_string(flags));
                // Cleared for each combination, so that the failure check at the end of the loop
                // body judges this opening alone.
                core::ClearError();
                VZGRAPH graph = VZOPENGRAPH(m_parent, x, x, size, size, flags);
                fenwin_pump();
                // A refused opening is acceptable and only skips the checks on the new graph; the
                // internal-failure check below applies in both cases.
                if (graph) {
                    // Sides are taken as absolute values, at most 32767.
                    EXPECT_EQ(VZWINDOWWIDTH(graph), std::min(std::abs(int(size)), 32767));
                    // 0 is not a valid mode, so the call changes nothing and returns the mode in
                    // force, which makes it a way to read the mode of a new graph.
                    const int mode = VZSETDRAWINGMODE(graph, 0);
                    EXPECT_TRUE(mode >= 1 && mode <= 4) << mode;
                    // The line spans 65535 units in each direction, more than a signed 16-bit
                    // difference can hold.
                    VZGPLINE(graph, -32768, -32768, 32767, 32767);
                    VZCLOSEGRAPH(graph);
                    fenwin_pump();
                }
                EXPECT_TRUE(no_internal_failure()) << core::error_text();
            }
        }
    }
}

TEST_F(GraphBadInput, ModesStylesAndShapesOutOfRange) {
    // None of these values lies in 1 to 4, so all of them must be refused as drawing modes. 5 and
    // 6 are still meaningful as mouse shapes. 256 and 257 have low bytes 0 and 1, so 257 would
    // pass for 1 if only a byte were looked at.
    const std::int16_t bad[] = {0, -1, -32768, 32767, 5, 6, 7, 256, 257};
    for (std::int16_t v : bad) {
        SCOPED_TRACE(v);
        // The call returns the mode in force after it, so 2 comes back here whatever was set
        // before, and again below when a bad value is refused.
        const std::int16_t mode = VZSETDRAWINGMODE(m_graph, 2);
        EXPECT_EQ(mode, 2);
        if (v < 1 || v > 4) {
            EXPECT_EQ(VZSETDRAWINGMODE(m_graph, v), 2) << "the mode stays";
        }
        // Justification: others count as 1.
        VZTEXTJUSTIFIED(m_graph, v);
        // The justification call returns the previous setting, so this second call reads what v
        // was stored as. For v = 7 the value 1 comes back, and 3 is left behind.
        EXPECT_EQ(VZTEXTJUSTIFIED(m_graph, 3), (v == 2 || v == 3) ? v : 1);
        // Mouse shape: others change nothing; 6 is the arrow.
        VZSETMOUSESHAPE(m_graph, 4);
        // This export returns the shape that was in force before the call. Shape 4 was set first,
        // so 4 is returned here, and the next call shows what v did: 5 gives 5, 6 gives 1, and 7
        // gives 4.
        const std::int16_t previous = VZSETMOUSESHAPE(m_graph, v);
        EXPECT_EQ(previous, 4);
        const std::int16_t now = VZSETMOUSESHAPE(m_graph, 4);
        if (v >= 1 && v <= 5) {
            EXPECT_EQ(now, v);
        } else if (v == 6) {
            EXPECT_EQ(now, 1);
        } else {
            EXPECT_EQ(now, 4) << "an unknown shape changed the shape";
        }
        // From here to the text call nothing is compared; the odd styles, pens and colours must
        // only leave the graph drawable, which expect_alive() then checks.
        VZSKORPSTYLE(m_graph, v);
        VZWRITEMODE(m_graph, v);
        VZPEN(m_graph, 0xFFFFFFFF, v, v);
        VZPEN(m_graph, VZCOLOR(v), 1, v);
        VZGRAPHCOLOR(m_graph, 0xFFFFFFFF);
        VZTEXTCOLOR(m_graph, 0xFF000000);
        VZBACKCOLOR(m_graph, VZCOLOR(v));
        VZGPLINE(m_graph, 0, 0, 199, 149);
        VZGPRECTANGLE(m_graph, 10, 10, 50, 50, std::uint16_t(v));
        VZGPTEXT(m_graph, 5, 5, "after");
        expect_alive();
        // Drops the pen, colours and styles of this round before the next value is tried.
        VZDEFAULTS(m_graph);
    }
}

TEST_F(GraphBadInput, WaitingIsAnyNonzeroWord) {
    // 0x0100 has a zero low byte, so it counts as waiting only if the whole 16-bit word is tested.
    for (std::uint16_t waiting : {std::uint16_t(1), std::uint16_t(0x0100), std::uint16_t(0xFFFF)}) {
        SCOPED_TRACE(waiting);
        VZSETMOUSESHAPE(m_graph, 1);
        VZSETWAITING(m_graph, waiting);
        // The previous shape is returned, so 2 is the hourglass set by waiting. The same call sets
        // shape 3, which the next check depends on.
        EXPECT_EQ(VZSETMOUSESHAPE(m_graph, 3), 2) << "waiting shows the hourglass";
        VZSETWAITING(m_graph, 0);
        // Shape 3 was set in the meantime, yet 1 comes back: ending the wait sets the arrow and
        // does not bring back an earlier shape.
        EXPECT_EQ(VZSETMOUSESHAPE(m_graph, 1), 1) << "not waiting shows the arrow";
    }
}

TEST_F(GraphBadInput, FontsOutOfRange) {
    VZFONT(m_graph, 2, 1, 12);
    // The selected font is not read back directly; its cell height and width serve as its
    // fingerprint, and a refused font must leave both unchanged.
    const std::int16_t height = VZCELLHEIGHT(m_graph);
    const std::int16_t width = VZCELLWIDTH(m_graph);
    ASSERT_GT(height, 0);
    // Far too large: refused, the font stays.
    for (std::int16_t size : {std::int16_t(32767), std::int16_t(-32768), std::int16_t(-32767),
                              std::int16_t(5000), std::int16_t(-5000)}) {
        SCOPED_TRACE(size);
        VZFONT(m_graph, 2, 1, size);
        EXPECT_EQ(VZCELLHEIGHT(m_graph), height) << "a font above 1000 pixels was taken";
        EXPECT_EQ(VZCELLWIDTH(m_graph), width);
    }
    for (std::int16_t face : extreme_ints) {
        for (std::int16_t style : extreme_ints) {
            for (std::int16_t size : {std::int16_t(0), std::int16_t(1), std::int16_t(-12),
                                      std::int16_t(400), std::int16_t(-32768)}) {
                SCOPED_TRACE(std::to_string(face) + " " + std::to_string(style) + " " +
                             std::to_string(size));
                // face is also passed as the last argument, the orientation, so that one gets the
                // extreme values without a fourth loop.
                VZFONT2(m_graph, face, style, size, face);
                VZGPTEXT(m_graph, 10, 10, "Ag");
                // Zero is allowed here because the combinations include size 0 and unknown faces;
                // only a negative height would be wrong.
                EXPECT_GE(VZCELLHEIGHT(m_graph), 0);
                EXPECT_TRUE(no_internal_failure()) << core::error_text();
            }
        }
    }
    // There is no VZDEFAULTS before this, so the font left by the last combinations must itself
    // have a positive cell height.
    expect_alive();
}

TEST_F(GraphBadInput, PrimitivesAnywhereInTheRange) {
    // 199 is the last column inside the 200-pixel window and 200 the first outside. From -16384 to
    // 16384 the distance is 32768, one more than a signed 16-bit value can hold.
    const std::int16_t coordinates[] = {0, -1, 199, 200, -32768, 32767, -16384, 16384};
    for (int mode = 1; mode <= 4; ++mode) {
        VZSETDRAWINGMODE(m_graph, std::int16_t(mode));
        for (std::int16_t a : coordinates) {
            for (std::int16_t b : coordinates) {
                SCOPED_TRACE("mode " + std::to_string(mode) + ": " + std::to_string(a) + ", " +
                             std::to_string(b));
                // With corners (a, b) and (b, a) one axis is reversed whenever a and b differ;
                // with (a, a) and (b, b) both axes are reversed when a is larger. Equal values
                // collapse the area to a single point.
                VZGPFILL(m_graph, a, b, b, a, 0x00FF00, a);
                VZGPFILL(m_graph, a, a, b, b, 0x0000FF, 5);
                VZGPPIXEL(m_graph, a, b);
                VZGPCOLORPIXEL(m_graph, b, a, 0xFFFFFFFF);
                VZGPLINE(m_graph, a, b, b, a);
                VZGPLINE(m_graph, a, a, b, b);
                VZGPRECTANGLE(m_graph, a, b, b, a, 0);
                VZGPRECTANGLE(m_graph, a, b, b, a, 0x0101);
                VZGPCIRCLE(m_graph, a, b, b, 0);
                VZGPCIRCLE(m_graph, a, b, a, 1);
                // The points are (a, b), (b, a), (a, a) and (b, b): the corners of a square
                // visited so that both diagonals are drawn and the outline crosses itself.
                const std::int16_t poly[] = {a, b, b, a, a, a, b, b};
                VZGPPOLY(m_graph, 4, poly, 1);
                VZGPPOLY(m_graph, 4, poly, 0);
                VZGPTEXT(m_graph, a, b, "text at the edge");
                VZSCROLLRECT(m_graph, a, b, b, a, a, b);
                VZSCROLLWINDOW(m_graph, a, b);
                VZDISPATCHTORECT(m_graph, a, b, b, a);
                VZREDRAWTORECT(m_graph, a, b, b, a);
                EXPECT_TRUE(no_internal_failure()) << core::error_text();
            }
        }
        // The whole-window exports and the message pump run once per mode, after all 64 coordinate
        // pairs, with whatever the sweep has left to be shown.
        VZDISPATCHTOWINDOW(m_graph);
        VZREDRAWTOWINDOW(m_graph);
        fenwin_pump();
        expect_alive();
    }
    // Wide pens of every style at the ends of the range.
    for (std::int16_t style = 1; style <= 5; ++style) {
        for (std::int16_t width :
             {std::int16_t(32767), std::int16_t(-32768), std::int16_t(999), std::int16_t(0)}) {
            SCOPED_TRACE("pen " + std::to_string(style) + " width " + std::to_string(width));
            // The drawing mode is still 4 from the loop above, so the pens are tried in that mode
            // only.
            VZPEN(m_graph, 0x123456, style, width);
            VZGPLINE(m_graph, -32768, 5, 32767, 140);
            // Start and end are the same point, so the pen has a width but the line has no
            // direction.
            VZGPLINE(m_graph, 100, 75, 100, 75);
            VZGPRECTANGLE(m_graph, -32768, -32768, 32767, 32767, 0);
            VZGPCIRCLE(m_graph, 100, 75, 32767, 0);
            VZGPCIRCLE(m_graph, -32768, 32767, 5, 1);
            const std::int16_t poly[] = {-32768, -32768, 32767, 0, 0, 32767};
            VZGPPOLY(m_graph, 3, poly, 0);
            VZGPPOLY(m_graph, 3, poly, 1);
            EXPECT_TRUE(no_internal_failure()) << core::error_text();
        }
    }
    // Takes away the last wide pen before the long point lists are drawn.
    VZDEFAULTS(m_graph);
    // Point lists: NULL, no points, absurd counts with the points they name.
    VZGPPOLY(m_graph, 5, nullptr, 1);
    // Holds a single point, so the zero and negative counts must read nothing beyond it. A count
    // taken as unsigned would turn -1 into 65535 points.
    const std::int16_t one[] = {1, 1};
    for (std::int16_t count : {std::int16_t(0), std::int16_t(-1), std::int16_t(-32768)})
        VZGPPOLY(m_graph, count, one, 1);
    VZGPPOLY(m_graph, 1, one, 1);
    // A point takes two numbers, so the largest count, 32767, needs 65534 of them. The memory is
    // really there, and the count itself is what is being tried.
    std::vector<std::int16_t> many(2 * 32767);
    // Spreads the points over the whole 16-bit range in a repeatable way: i = 0 gives -32768 and i
    // = 1 gives -24849. 7919 is odd, so no value occurs twice within the 65534 elements.
    for (std::size_t i = 0; i < many.size(); ++i)
        many[i] = std::int16_t((i * 7919) % 65536 - 32768);
    VZGPPOLY(m_graph, 32767, many.data(), 1);
    VZGPPOLY(m_graph, 32767, many.data(), 0);
    expect_alive();
}

TEST_F(GraphBadInput, OddTexts) {
    VZGPTEXT(m_graph, 0, 0, nullptr);
    for (const std::string& text : odd_texts()) {
        for (std::int16_t justification = 1; justification <= 3; ++justification) {
            for (std::int16_t orientation = 1; orientation <= 4; ++orientation) {
                SCOPED_TRACE(describe(text) + " j" + std::to_string(justification) + " o" +
                             std::to_string(orientation));
                // Justification and orientation are set again for each text, giving 12
                // combinations, because both stay in force on the graph between calls.
                VZTEXTJUSTIFIED(m_graph, justification);
                VZFONT2(m_graph, 1, 4, 14, orientation);
                // Drawn once in the middle of the window and once at opposite ends of the
                // coordinate range, so that the text extent is added to values already at the
                // limit.
                VZGPTEXT(m_graph, 100, 75, text.c_str());
                VZGPTEXT(m_graph, -32768, 32767, text.c_str());
                EXPECT_TRUE(no_internal_failure()) << core::error_text();
            }
        }
    }
    expect_alive();
}

TEST_F(GraphBadInput, ImagesAndSizes) {
    struct Case {
        std::int16_t x1, y1, x2, y2;
        bool made;
    };
    // Both corners belong to the image, so equal corners make one pixel and are not inverted. The
    // full range has 65536 values per axis, and 65536 * 65536 is 4294967296 pixels.
    const Case cases[] = {
        {0, 0, 9, 9, true},
        {9, 9, 0, 0, false},                   // inverted
        {0, 9, 9, 0, false},                   // inverted in y
        {-10, -10, 300, 300, true},            // beyond the window
        {-32768, -32768, 32767, 32767, false}, // 4 giga-pixels: no memory
        {32767, 32767, 32767, 32767, true},
        {-32768, 0, -32768, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x1) + " " + std::to_string(c.y1) + " " +
                     std::to_string(c.x2) + " " + std::to_string(c.y2));
        VZIMAGE image = VZGETIMAGE(m_graph, c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(image != nullptr, c.made);
        for (std::int16_t mode : extreme_ints) {
            // image is NULL in the cases that were not made, so the loop also tries every extreme
            // mode with a NULL image.
            VZPUTIMAGE(m_graph, 0, 0, image, mode);
            VZPUTIMAGE(m_graph, -32768, 32767, image, 5);
        }
        // Each image obtained above is released here before the next one is made; for the refused
        // cases this is a call with NULL.
        VZCLEARIMAGE(image);
    }
    VZPUTIMAGE(m_graph, 0, 0, nullptr, 1);
    VZCLEARIMAGE(nullptr);
    // Resizing: absurd sizes fail cleanly (0) or succeed; the graph stays usable.
    for (std::int16_t size : {std::int16_t(0), std::int16_t(-1), std::int16_t(-32768),
                              std::int16_t(32767), std::int16_t(1), std::int16_t(-50)}) {
        SCOPED_TRACE("resize to " + std::to_string(size));
        core::ClearError();
        // The same value is used for position and size. The result is 1 for success and 0 for
        // refusal, and either is accepted here.
        const std::uint16_t resized = VZRESIZE(m_graph, size, size, size, size);
        EXPECT_LE(resized, 1);
        if (resized) {
            // The value is widened to int before abs because 32768 does not fit in 16 bits: -50
            // gives 50, while -32768 gives 32768 and is cut to 32767.
            EXPECT_EQ(VZWINDOWWIDTH(m_graph), std::min(std::abs(int(size)), 32767));
        }
        // Drawing follows a refused resize as well, since the graph must stay usable with the size
        // it had.
        VZGPLINE(m_graph, 0, 0, 32767, 32767);
        VZGPTEXT(m_graph, 0, 0, "resized");
        EXPECT_TRUE(no_internal_failure()) << core::error_text();
    }
    // expect_alive() compares with 200 by 150, so the size is restored first. The assertion ends
    // the test if that fails, as the checks after it would mean nothing.
    ASSERT_EQ(VZRESIZE(m_graph, 0, 0, 200, 150), 1);
    expect_alive();
    VZPAINTINFO info;
    VZGETPAINTINFO(m_graph, nullptr);
    VZGETPAINTINFO(m_graph, &info);
    std::int16_t position[2];
    VZGETMOUSEPOS(m_graph, nullptr);
    VZGETMOUSEPOS(m_graph, position);
    // A NULL route is set while the graph is alive, and hiding and showing then run with it. The
    // window handle must survive all of this.
    VZSETMESSAGEROUTE(m_graph, nullptr);
    VZHIDEGRAPH(m_graph);
    VZSHOWGRAPH(m_graph);
    EXPECT_NE(VZGETGRAPHHWND(m_graph), nullptr);
}

TEST_F(GraphBadInput, UserCoordinatesWithExtremeReals) {
    for (double a : extreme_reals) {
        for (double b : extreme_reals) {
            SCOPED_TRACE(std::to_string(a) + " " + std::to_string(b));
            core::ClearError();
            // The order a, b, b, a makes one range ascending and the other descending, and both
            // empty when a equals b.
            VZSETRANGES(m_graph, a, b, b, a);
            VZSETRANGES3(m_graph, a, b, a, b, b, a);
            VZSETORIGIN3(m_graph, a, b, a);
            VZSETVIEWANGLES(m_graph, a, b);
            VZSETSCALES(m_graph);
            // Bad ranges need not raise an error, but if one is raised it must be one of these
            // three codes.
            if (core::error_flag()) {
                const int code = core::error_code();
                EXPECT_TRUE(code == 10602 || code == 10603 || code == 10604) << code;
            }
            // Runs even when VZSETSCALES has just reported an error, so the conversions below are
            // tried with whatever scales the graph is left with.
            VZSETSCALESABS(m_graph);
            for (double x : {a, b, 0.0, nan}) {
                // Results must stay within 30000 either way, which keeps them inside the 16-bit
                // range, whose limit is 32767. A NaN input must end up in that range too.
                EXPECT_LE(std::abs(VZUSERTOWINDOWX(m_graph, x, b)), 30000);
                EXPECT_LE(std::abs(VZUSERTOWINDOWY(m_graph, a, x)), 30000);
                EXPECT_LE(std::abs(VZUSERTOWINDOWX3(m_graph, x, b, a)), 30000);
                EXPECT_LE(std::abs(VZUSERTOWINDOWY3(m_graph, a, x, b)), 30000);
            }
            for (std::int16_t w : {std::int16_t(-32768), std::int16_t(0), std::int16_t(32767)}) {
                VZWINDOWTOUSERX(m_graph, w, w);
                VZWINDOWTOUSERY(m_graph, w, -w);
                double result;
                // The value is not examined, because with such scales no particular result is
                // expected; the call only has to cope. The y export gets a NULL pointer instead.
                VZWINDOWTOUSERXBYVAR(m_graph, w, w, &result);
                VZWINDOWTOUSERYBYVAR(m_graph, w, w, nullptr);
            }
            VZACTUALZOOM zoom;
            VZGETACTUALZOOM(m_graph, &zoom);
            VZGETACTUALZOOM(m_graph, nullptr);
            EXPECT_TRUE(no_internal_failure()) << core::error_text();
        }
    }
    VZSETVIEW2D(m_graph);
    VZSETVIEW3D(m_graph);
    expect_alive();
}

TEST_F(GraphBadInput, ParametersColorsAndLabelsOutOfRange) {
    // Unknown indices: ignored by the setters, 0 from the getters. The colour index outside
    // 1..19 shows the debug box.
    int boxes = boxes_shown();
    for (std::int16_t index : {std::int16_t(0), std::int16_t(-1), std::int16_t(20),
                               std::int16_t(-32768), std::int16_t(32767)}) {
        SCOPED_TRACE(index);
        VZSETGRAPHCOLOR(m_graph, index, 0x123456);
        EXPECT_EQ(VZGETGRAPHCOLOR(m_graph, index), 0u);
    }
    // Five indices, each with one setter and one getter call, make 10 boxes, so both calls must
    // show one.
    EXPECT_EQ(boxes_shown(), boxes + 10);
    // Every index of the 16-bit range, with the values at its ends, then scales and drawing.
    for (std::int16_t value : {std::int16_t(-32768), std::int16_t(32767), std::int16_t(0)}) {
        SCOPED_TRACE(value);
        // The counter is an int because a 16-bit one could never exceed 32767 and the loop would
        // not end.
        for (int index = -32768; index <= 32767; ++index) {
            VZSETGRAPHPARAM(m_graph, std::int16_t(index), value);
            VZGETGRAPHPARAM(m_graph, std::int16_t(index));
        }
        // By now every parameter that accepted a value holds the same extreme, so the scales are
        // computed with all of them at the limit together.
        VZSETSCALES(m_graph);
        VZSETSCALESABS(m_graph);
        VZGPTEXT(m_graph, 3, 3, "parameters");
        EXPECT_LE(std::abs(VZUSERTOWINDOWY3(m_graph, 0.5, 0.5, 0.5)), 30000);
        EXPECT_TRUE(no_internal_failure()) << core::error_text();
    }
    VZDEFAULTS(m_graph);
    // Every value in the margins and the parameters the setters take without a check.
    for (std::int16_t v : extreme_ints) {
        SCOPED_TRACE(v);
        VZSETMARGINS(m_graph, v, v, v, v);
        // Only indices -2 to 299 are used here, since the loop runs for every extreme value and
        // the full range was already covered above.
        for (std::int16_t index = -2; index < 300; ++index) VZSETGRAPHPARAM(m_graph, index, v);
        VZSETCOLORS(m_graph, VZCOLOR(v), 0xFFFFFFFF, 0, VZCOLOR(-1));
        VZSETSCALES(m_graph);
        VZGPLINE(m_graph, 0, 0, 100, 100);
        EXPECT_LE(std::abs(VZUSERTOWINDOWX(m_graph, 0.5, 0.5)), 30000);
        EXPECT_TRUE(no_internal_failure()) << core::error_text();
    }
    VZLABELSETTINGS record;
    for (std::int16_t which : extreme_ints) {
        for (std::int16_t v : extreme_ints) {
            SCOPED_TRACE(std::to_string(which) + " " + std::to_string(v));
            // Built anew in each round because the getter below writes into the same record. The
            // seventh field is wider than the others, so v is moved to its upper half: 1 becomes
            // 65536 and 32767 becomes 2147418112.
            record = VZLABELSETTINGS{v, v, v, v, v, v, std::int32_t(v) << 16, v, v, v, v};
            VZSETLABELSETTINGS(m_graph, which, &record);
            VZGETLABELSETTINGS(m_graph, which, &record);
            VZSETLABELSETTINGS(m_graph, which, nullptr);
            VZGETLABELSETTINGS(m_graph, which, nullptr);
            VZGPTEXT(m_graph, 1, 1, "label");
            EXPECT_TRUE(no_internal_failure()) << core::error_text();
        }
    }
    // Clears the extreme labels, then computes the scales again from the defaults, so that the
    // final check sees an ordinary graph.
    VZDEFAULTS(m_graph);
    VZSETSCALES(m_graph);
    expect_alive();
}

TEST(FormatBadInput, WidthsAndValues) {
    struct Case {
        double x;
        std::int16_t width;
        // The expected error code, or -1 where success, 10201 and 10202 are all accepted.
        int code;
    };
    // 10201 is expected when the number is not finite or does not fit, as with 123456 in 3
    // characters. 10202 is expected for widths from 255 up; 254 is the widest that works.
    const Case cases[] = {
        {3.14159, 8, 0}, {1.0, 300, 10202}, {1.0, 255, 10202}, {1.0, 32767, 10202},
        {nan, 8, 10201}, {inf, 8, 10201},   {-inf, 20, 10201}, {123456, 3, 10201},
        {1e308, 254, 0}, {-1e-308, 254, 0}, {1.0, 0, 10201},   {1.0, 1, 10201},
        {1.0, -1, -1},   {1.0, -32768, -1}, {0.0, 2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + " in " + std::to_string(c.width));
        // The widest valid field takes 254 characters and a terminator, 255 bytes, which leaves 45
        // filled bytes behind it to show an overrun.
        char text[300];
        std::memset(text, '#', sizeof text);
        core::ClearError();
        const int code = VZFORMATREAL(c.x, c.width, text);
        if (c.code >= 0) {
            EXPECT_EQ(code, c.code);
        } else {
            EXPECT_TRUE(code == 0 || code == 10201 || code == 10202) << code;
        }
        // The return value and the last-error code must agree, on success as well, which is why
        // the error state is cleared before each call.
        EXPECT_EQ(core::error_code(), code);
        // The bytes the export may write: the field and its terminator. A negative width allows
        // none, so then the whole buffer must still hold the fill character.
        const std::size_t room = c.width < 0 ? 0 : std::size_t(c.width) + 1;
        if (code == 0) {
            // At most 15 significant digits: fields wider than 17 may come back shorter.
            EXPECT_LE(std::strlen(text), std::size_t(c.width));
            // Up to 17 characters the field is filled exactly, so 3.14159 in width 8 gives a text
            // of length 8.
            if (c.width <= 17) {
                EXPECT_EQ(std::strlen(text), std::size_t(c.width));
            }
        } else {
            EXPECT_EQ(text[0], '#') << "text touched on error";
        }
        // The assertion stops at the first changed byte, which avoids a separate message for each
        // further one. For widths of 299 and more the range is empty.
        for (std::size_t i = room; i < sizeof text; ++i)
            ASSERT_EQ(text[i], '#') << "written past width + 1 at " << i;
    }
    // A NULL buffer gives the same code as a width that is too large, even though the value and
    // width are valid.
    EXPECT_EQ(VZFORMATREAL(1.0, 8, nullptr), 10202);
    core::ClearError();
}

} // namespace
} // namespace fenplot::abi
