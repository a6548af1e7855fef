// Exports of the library frame and colour styles, and the NULL-graph table of every
// export of the graph window.

#include "window/graph_fixture.h"

#include "core/library_state.h"
#include "core/pstring.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace fenplot::testing {
namespace {

using FrameExports = GraphTest;

TEST_F(FrameExports, VersionAndLowMemory) {
    EXPECT_EQ(VZGETVERSION(), 130);
    EXPECT_EQ(VZLOWMEMORY(), 0);
    // The budget is set relative to what is in use, so exactly 8192 bytes remain. The next budget
    // leaves 8191, which is the first value that counts as low.
    fenwin::heap::set_budget(fenwin::heap::used_memory() + 8192);
    EXPECT_EQ(VZLOWMEMORY(), 0) << "exactly the threshold is not low";
    fenwin::heap::set_budget(fenwin::heap::used_memory() + 8191);
    EXPECT_EQ(VZLOWMEMORY(), 1);
}

TEST_F(FrameExports, ColorsAndColorSet) {
    // Red goes into the lowest byte, green into the second and blue into the third, so 1, 2, 3
    // gives 0x030201. In the last row 300 becomes 255 and -5 becomes 0, which with blue 128 gives
    // 0x8000FF. The two blue rows show that the nearest flag leaves that colour as it is.
    struct Case {
        int red, green, blue, nearest;
        VZCOLOR color;
    } cases[] = {
        {255, 0, 0, 0, 255},    {0, 0, 255, 0, 16711680},    {0, 0, 255, 1, 16711680},
        {1, 2, 3, 0, 0x030201}, {300, -5, 128, 0, 0x8000FF}, // components cut to 0..255
    };
    for (const Case& c : cases)
        EXPECT_EQ(VZRGB(std::int16_t(c.red), std::int16_t(c.green), std::int16_t(c.blue),
                        std::int16_t(c.nearest)),
                  c.color);
    VZCOLOR set[17];
    // A marker behind the 16 colours: a write of one entry too many would change it.
    set[16] = 0xDEADBEEF;
    VZGETCOLORSET(set);
    EXPECT_EQ(set[0], 0u);
    EXPECT_EQ(set[3], VZRGB(0, 120, 120, 0));
    EXPECT_EQ(set[13], VZRGB(192, 72, 255, 0));
    EXPECT_EQ(set[14], VZRGB(228, 228, 76, 0));
    EXPECT_EQ(set[15], 0xFFFFFFu);
    EXPECT_EQ(set[16], 0xDEADBEEF) << "exactly 16 colours written";
    // A null array must be accepted; the check is that the call returns.
    VZGETCOLORSET(nullptr);
}

TEST_F(FrameExports, DebugBox) {
    std::vector<fenwin::ModalRequest> asked;
    // The responder stands in for the user: it keeps a copy of each request and answers Yes, so
    // DEBUG returns and the test goes on.
    fenwin::set_modal_responder([&](const fenwin::ModalRequest& request) {
        asked.push_back(request);
        return fenwin::ModalAnswer{fenwin::IDYES, std::nullopt, false};
    });
    core::PString message = core::PString::from("index out of range");
    SETDEBUGMODE(0x100); // only the low byte counts: off
    DEBUG(reinterpret_cast<const VZPSTRING*>(&message));
    EXPECT_TRUE(asked.empty());
    SETDEBUGMODE(1);
    DEBUG(reinterpret_cast<const VZPSTRING*>(&message));
    // A null message still brings up the box, with an empty text, which is why two requests are
    // expected.
    DEBUG(nullptr);
    // The responder refers to the local vector, so it is removed before the first ASSERT, which
    // may leave the test early.
    fenwin::set_modal_responder({});
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].kind, fenwin::ModalKind::MessageBox);
    EXPECT_EQ(asked[0].caption, "debugging ... Continue?");
    EXPECT_EQ(asked[0].text, "index out of range");
    EXPECT_EQ(asked[0].buttons, (std::vector<int>{fenwin::IDYES, fenwin::IDNO}));
    EXPECT_EQ(asked[1].text, "");
}

TEST_F(FrameExports, DebugAnsweredNoEndsTheProgramWith255) {
    // The threadsafe style runs the test again in a fresh process for the death check instead of
    // continuing in a plain fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The line written by the atexit handler must appear on stderr as well as the status 255. That
    // proves the program ends through exit, since _exit would give the same status without running
    // the handlers.
    EXPECT_EXIT(
        {
            fenwin::set_modal_responder([](const fenwin::ModalRequest&) {
                return fenwin::ModalAnswer{fenwin::IDNO, std::nullopt, false};
            });
            std::atexit([] { std::fputs("exit procedures ran\n", stderr); });
            SETDEBUGMODE(1);
            core::PString message = core::PString::from("stop here");
            DEBUG(reinterpret_cast<const VZPSTRING*>(&message));
        },
        ::testing::ExitedWithCode(255), "exit procedures ran");
}

TEST_F(FrameExports, ColorStylesAndDefaults) {
    VZGRAPH graph = open(60, 60, 2);
    ASSERT_NE(graph, nullptr);
    // A copy, not a reference: the style of the graph is changed below and this block must keep
    // the values of style 0.
    const core::StyleBlock style0 = record(graph).style;
    EXPECT_EQ(style0.text_color, VZRGB(0, 128, 0, 1));
    EXPECT_EQ(style0.graph_color, VZRGB(0, 120, 120, 1));
    EXPECT_EQ(style0.background_color, 0u);
    EXPECT_EQ(style0.default_drawing_mode, core::DrawingMode::Autoredraw);

    VZSKORPSTYLE(graph, 3);
    core::StyleBlock style3 = record(graph).style;
    EXPECT_EQ(style3.style_number, 3);
    // With the number made equal, one comparison covers all the remaining members of the block.
    style3.style_number = 0;
    EXPECT_EQ(style3, style0) << "style 3 is style 0 apart from its number";

    // Paints a pixel that differs from the background of style 2, so that a style change which
    // also cleared the picture would show.
    VZGPFILL(graph, 0, 0, 59, 59, red, 1);
    VZSKORPSTYLE(graph, 2);
    EXPECT_EQ(record(graph).background_color, 0u);
    EXPECT_EQ(record(graph).text_color, 0xFFFFFFu);
    EXPECT_EQ(record(graph).font, (core::FontSetting{2, 1, 10, 1}));
    EXPECT_EQ(shown(graph, 30, 30), red) << "the old picture stays until cleared";
    EXPECT_EQ(record(graph).style.default_drawing_mode, core::DrawingMode::Autoredraw)
        << "the graph keeps its mode";

    VZSKORPSTYLE(graph, 1);
    EXPECT_EQ(record(graph).background_color, 0xFFFFFFu);
    // Pen, text colour, write mode, justification and font are all moved away from their defaults
    // first, so the checks after VZDEFAULTS can't pass on values that were never changed.
    VZPEN(graph, red, 3, 3);
    VZTEXTCOLOR(graph, red);
    VZWRITEMODE(graph, 5);
    VZTEXTJUSTIFIED(graph, 3);
    VZFONT2(graph, 5, 4, 20, 3);
    VZDEFAULTS(graph);
    const core::GraphRecord& r = record(graph);
    EXPECT_EQ(r.pen.color, 0u);
    EXPECT_EQ(r.pen.style, 1);
    EXPECT_EQ(r.pen.width, 1);
    // Style 1 is still in force, so the text goes back to black on its white background, not to
    // the white text of style 2.
    EXPECT_EQ(r.text_color, 0u);
    EXPECT_EQ(r.write_mode, core::WriteMode::Copy);
    EXPECT_EQ(r.justification, core::Justification::Start);
    EXPECT_EQ(r.font, (core::FontSetting{2, 1, 10, 1}));
    EXPECT_EQ(r.surfaces[1]->background_mode(), fenwin::BackgroundMode::Transparent);
    VZCLOSEGRAPH(graph);
}

TEST_F(FrameExports, WriteModeAndBackgroundRefuseBadModes) {
    VZGRAPH graph = open(20, 20, 2);
    ASSERT_NE(graph, nullptr);
    // Starts from mode 3 instead of the default, so that a refused mode which fell back to Copy
    // would be noticed. The modes tried are 0 and 6, just outside 1 to 5, and a negative one.
    VZWRITEMODE(graph, 3);
    for (int mode : {0, 6, -1}) {
        VZWRITEMODE(graph, std::int16_t(mode));
        EXPECT_EQ(record(graph).write_mode, core::WriteMode::Mask);
    }
    EXPECT_EQ(record(graph).surfaces[0]->raster_mode(), fenwin::RasterMode::Mask);
    // The call returns the previous justification. The first result is the initial 1; the second
    // shows what the bad 9 was stored as.
    EXPECT_EQ(VZTEXTJUSTIFIED(graph, 9), 1);
    EXPECT_EQ(VZTEXTJUSTIFIED(graph, 2), 1) << "9 became 1";
    VZCLOSEGRAPH(graph);
}

// Every export of the graph window with a NULL graph: nothing happens, 0 or NULL comes back.
TEST_F(FrameExports, NullGraphDoesNothing) {
    VZGRAPH none = nullptr;
    VZPAINTINFO paint;
    // Fills the struct with a known byte, so an untouched 16-bit member reads 0x5A5A at the end.
    // The position array does the same with 7.
    std::memset(&paint, 0x5A, sizeof paint);
    int16_t position[2] = {7, 7};
    VZCLOSEGRAPH(none);
    EXPECT_EQ(VZSETDRAWINGMODE(none, 2), 0);
    EXPECT_EQ(VZWINDOWWIDTH(none), 0);
    EXPECT_EQ(VZWINDOWHEIGHT(none), 0);
    EXPECT_EQ(VZCELLWIDTH(none), 0);
    EXPECT_EQ(VZCELLHEIGHT(none), 0);
    EXPECT_EQ(VZENDTEXTX(none), 0);
    EXPECT_EQ(VZENDTEXTY(none), 0);
    VZTEXTCOLOR(none, 1);
    VZFONT(none, 1, 1, 10);
    VZFONT2(none, 1, 1, 10, 2);
    VZBACKCOLOR(none, 1);
    VZGRAPHCOLOR(none, 1);
    VZWRITEMODE(none, 2);
    VZPEN(none, 1, 1, 1);
    VZDEFAULTS(none);
    VZSKORPSTYLE(none, 1);
    VZCLEARWINDOW(none);
    VZGPFILL(none, 0, 0, 1, 1, 0, 1);
    VZGPPIXEL(none, 0, 0);
    VZGPCOLORPIXEL(none, 0, 0, 0);
    VZGPLINE(none, 0, 0, 1, 1);
    VZGPRECTANGLE(none, 0, 0, 1, 1, 1);
    const int16_t points[] = {0, 0, 1, 1};
    VZGPPOLY(none, 2, points, 0);
    VZGPCIRCLE(none, 0, 0, 5, 1);
    VZGPTEXT(none, 0, 0, "text");
    EXPECT_EQ(VZGETIMAGE(none, 0, 0, 1, 1), nullptr);
    VZPUTIMAGE(none, 0, 0, nullptr, 1);
    VZSCROLLRECT(none, 0, 0, 1, 1, 1, 1);
    VZSCROLLWINDOW(none, 1, 1);
    VZDISPATCHTOWINDOW(none);
    VZDISPATCHTORECT(none, 0, 0, 1, 1);
    VZREDRAWTOWINDOW(none);
    VZREDRAWTORECT(none, 0, 0, 1, 1);
    // A fresh graph returns its previous justification, 1, here; 0 is left to mean that there is
    // no graph.
    EXPECT_EQ(VZTEXTJUSTIFIED(none, 2), 0);
    EXPECT_EQ(VZRESIZE(none, 0, 0, 10, 10), 0);
    VZSHOWGRAPH(none);
    VZHIDEGRAPH(none);
    EXPECT_EQ(VZGETGRAPHHWND(none), nullptr);
    EXPECT_EQ(VZSETMOUSESHAPE(none, 2), 0);
    VZSETWAITING(none, 1);
    VZGETPAINTINFO(none, &paint);
    EXPECT_EQ(paint.left, 0x5A5A);
    VZGETMOUSEPOS(none, position);
    EXPECT_EQ(position[0], 7);
    VZSETMESSAGEROUTE(none, parent());
}

} // namespace
} // namespace fenplot::testing
