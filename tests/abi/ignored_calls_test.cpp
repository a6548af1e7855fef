// Calls the library must ignore show nothing on the screen: out-of-range pen styles, write
// modes, fill and image modes leave what is drawn as it was. Read back from the window of
// a Foreground graph, where drawing goes straight to the screen.

#include "abi_support.h"

namespace fenplot::abi {
namespace {

constexpr VZCOLOR red = 0x0000FF;
constexpr VZCOLOR green = 0x00FF00;

class IgnoredCalls : public LiveGraph {
protected:
    void SetUp() override {
        LiveGraph::SetUp();
        ASSERT_EQ(VZSETDRAWINGMODE(m_graph, 1), 1);
        VZBACKCOLOR(m_graph, 0xFFFFFF);
        VZCLEARWINDOW(m_graph);
        fenwin_pump();
    }
    std::uint32_t shown(int x, int y) { return fenwin_pixel(VZGETGRAPHHWND(m_graph), x, y); }
};

TEST_F(IgnoredCalls, PenStylesAndWriteModesOutsideTheirRange) {
    for (std::int16_t bad : {std::int16_t(0), std::int16_t(6), std::int16_t(-1),
                             std::int16_t(-32768), std::int16_t(32767)}) {
        SCOPED_TRACE(bad);
        // Xor first: an unknown mode taken as copy would then show.
        VZWRITEMODE(m_graph, 5);
        VZPEN(m_graph, red, 1, 1);
        VZPEN(m_graph, green, bad, 3); // ignored: colour and width stay
        VZWRITEMODE(m_graph, bad);     // ignored: the mode stays xor
        VZCLEARWINDOW(m_graph);
        VZGPLINE(m_graph, 10, 20, 60, 20);
        fenwin_pump();
        EXPECT_EQ(shown(30, 20), 0xFFFFFFu ^ red) << "the line was not drawn in xor";
        EXPECT_EQ(shown(30, 21), 0xFFFFFFu) << "the width of the ignored pen was taken";
        VZGPLINE(m_graph, 10, 20, 60, 20); // erases the first under xor
        fenwin_pump();
        EXPECT_EQ(shown(30, 20), 0xFFFFFFu) << "the ignored mode replaced xor";
    }
    VZWRITEMODE(m_graph, 1);
}

TEST_F(IgnoredCalls, FillAndImageModesOutsideTheirRange) {
    VZGPFILL(m_graph, 0, 0, 19, 19, red, 1);
    VZIMAGE image = VZGETIMAGE(m_graph, 0, 0, 19, 19);
    ASSERT_NE(image, nullptr);
    for (std::int16_t bad : {std::int16_t(0), std::int16_t(6), std::int16_t(-1),
                             std::int16_t(-32768), std::int16_t(32767)}) {
        SCOPED_TRACE(bad);
        VZGPFILL(m_graph, 40, 40, 59, 59, green, bad);
        VZPUTIMAGE(m_graph, 100, 40, image, bad);
        fenwin_pump();
        EXPECT_EQ(shown(50, 50), 0xFFFFFFu) << "a fill in an unknown mode drew";
        EXPECT_EQ(shown(110, 50), 0xFFFFFFu) << "an image in an unknown mode was put";
    }
    VZPUTIMAGE(m_graph, 100, 40, image, 1);
    fenwin_pump();
    EXPECT_EQ(shown(110, 50), red);
    VZCLEARIMAGE(image);
}

TEST_F(IgnoredCalls, StylesAndDefaultsDoNotClear) {
    VZGPFILL(m_graph, 0, 0, 9, 9, red, 1);
    for (std::int16_t style : extreme_ints) {
        SCOPED_TRACE(style);
        VZSKORPSTYLE(m_graph, style);
        VZDEFAULTS(m_graph);
        fenwin_pump();
        EXPECT_EQ(shown(5, 5), red) << "the window was cleared";
    }
}

TEST_F(IgnoredCalls, ConversionsAndRoutesLeaveTheCurrentGraphAlone) {
    VZGRAPH other = VZOPENGRAPH(m_parent, 210, 0, 50, 50, 1);
    ASSERT_NE(other, nullptr);
    VZGPPIXEL(m_graph, 1, 1); // m_graph current
    const auto* current = reinterpret_cast<core::GraphRecord*>(m_graph);
    double result = 0.0;
    VZWINDOWTOUSERX(other, 3, 3);
    EXPECT_EQ(core::current_graph(), current);
    VZWINDOWTOUSERY(other, 3, 3);
    VZWINDOWTOUSERXBYVAR(other, 3, 3, &result);
    VZWINDOWTOUSERYBYVAR(other, 3, 3, &result);
    EXPECT_EQ(core::current_graph(), current);
    VZSETMESSAGEROUTE(other, m_parent);
    EXPECT_EQ(core::current_graph(), current);
    VZSETMESSAGEROUTE(other, nullptr);
    VZCLOSEGRAPH(other);
}

} // namespace
} // namespace fenplot::abi
