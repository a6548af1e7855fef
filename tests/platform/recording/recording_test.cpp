// The recorder of a device context, and pictures written from recordings: what is kept,
// what is dropped, and how close each output comes to the exact pixels.

#include "raster/raster_fixture.h"
#include "recording/picture_compare.h"

#include <fenwin/picture_output.h>
#include <fenwin/recording.h>

#include <gtest/gtest.h>

#include <cmath>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace fenwin::test {
namespace {

namespace fs = std::filesystem;

// A surface whose recorder holds the whole picture: attached, then the paper filled.
struct RecordedSurface : Surface {
    // As a member it is destroyed before the Surface base that holds the device context, so the
    // destructor must detach it first; otherwise the context would be left pointing at a dead
    // recorder.
    Recorder recorder;
    // The recorder is attached before the fill on purpose. A recorder starts out incomplete, and
    // only an opaque fill over its whole area makes it complete, so this constructor leaves one
    // FillRect step and a complete recording. Step counts in the tests below include that fill.
    RecordedSurface(int width, int height, Color background = paper) : Surface(width, height) {
        dc->set_recorder(&recorder);
        dc->fill_rect({0, 0, width, height}, background, RasterMode::Copy);
    }
    ~RecordedSurface() { dc->set_recorder(nullptr); }

    // Reduces the recording to the order of its step kinds, so a test can compare a whole
    // recording with one list and see extra or missing steps at once.
    std::vector<StepKind> kinds() const {
        std::vector<StepKind> out;
        for (const Step& step : recorder.steps()) out.push_back(step.kind);
        return out;
    }
};

using Draw = std::function<void(Surface&)>;

// The height is passed positive and negated here; in a logical font a negative height asks for the
// character height rather than the cell height. The escapement is in tenths of a degree, so 900 is
// a quarter turn. The caller owns the font and must keep it alive while it is selected into a
// context.
std::unique_ptr<Font> serif_font(int height, int escapement = 0) {
    LogicalFont logical;
    logical.height = -height;
    logical.escapement = escapement;
    logical.face_name = "Times New Roman";
    return Font::create(logical);
}

// Each case draws on a fresh surface and compares the full list of step kinds, so a primitive that
// also recorded its inner lines or fills would fail by having too many entries. An empty list
// means that only the paper's fill is left.
TEST(Recorder, KeepsEachPrimitiveAsOneStep) {
    const Point triangle[] = {{4, 4}, {30, 8}, {10, 28}};
    struct Case {
        const char* name;
        Draw draw;
        std::vector<StepKind> kinds; // after the paper's fill
    } const cases[] = {
        {"line",
         [](Surface& s) {
             s.dc->line_to({20, 20});
         },
         {StepKind::Line}},
        {"polyline", [&](Surface& s) { s.dc->polyline(triangle); }, {StepKind::Polyline}},
        // The outline is drawn with lines inside, which are not steps of their own.
        {"polygon", [&](Surface& s) { s.dc->polygon(triangle); }, {StepKind::Polygon}},
        {"dashed rectangle",
         [](Surface& s) {
             s.use_pen(PenStyle::Dash, 1, ink);
             s.dc->rectangle({2, 2, 30, 30});
         },
         {StepKind::Rectangle}},
        {"ellipse",
         [](Surface& s) {
             s.dc->ellipse({2, 2, 30, 20});
         },
         {StepKind::Ellipse}},
        {"arc",
         [](Surface& s) {
             s.dc->arc({2, 2, 30, 30}, {30, 16}, {16, 2});
         },
         {StepKind::Arc}},
        {"pixel",
         [](Surface& s) {
             s.dc->set_pixel({3, 3}, ink);
         },
         {StepKind::Pixel}},
        {"region",
         [](Surface& s) {
             Region region({1, 1, 5, 5});
             region.unite(Rect{10, 10, 12, 30});
             s.dc->paint_region(region);
         },
         {StepKind::Region}},
        {"text",
         [](Surface& s) {
             s.dc->text_out({2, 2}, "Ab");
         },
         {StepKind::Text}},
        {"transfer",
         [](Surface& s) {
             // The source surface lives only until the end of this lambda, while the recording is
             // read after it, so the step cannot depend on the source context.
             Surface source(8, 8, ink);
             s.dc->bit_blt({4, 4}, {8, 8}, *source.dc, {0, 0}, BlitOp::Copy);
         },
         {StepKind::Image}},
        {"scroll",
         [](Surface& s) {
             // A scroll has no step kind of its own: it is kept as an image, just like a transfer
             // from another surface.
             s.dc->scroll(3, 2, {0, 0, 20, 20});
         },
         {StepKind::Image}},
        {"null pen line draws nothing",
         [](Surface& s) {
             s.use_pen(PenStyle::Null, 1, ink);
             s.dc->line_to({20, 20});
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordedSurface s(32, 32);
        c.draw(s);
        std::vector<StepKind> expected{StepKind::FillRect};
        expected.insert(expected.end(), c.kinds.begin(), c.kinds.end());
        EXPECT_EQ(s.kinds(), expected);
        // Drawing on top of a complete recording has to leave it complete, also when the drawing
        // adds no step, as with the null pen.
        EXPECT_TRUE(s.recorder.complete());
    }
}

// All settings are made before the first line, and both lines are drawn under them. The move adds
// no step, which gives three: the paper's fill and two lines. The second line is the one examined,
// because its pattern phase depends on the line before it.
TEST(Recorder, KeepsTheStateAStepWasDrawnIn) {
    RecordedSurface s(32, 32);
    s.use_pen(PenStyle::Dot, 1, rgb(10, 20, 30));
    s.use_brush(rgb(1, 2, 3));
    s.dc->set_raster_mode(RasterMode::NotCopy);
    s.dc->set_background_mode(BackgroundMode::Transparent);
    s.dc->set_device_clip(Region(Rect{0, 0, 16, 16}));
    s.dc->move_to({0, 5});
    // The end point is not drawn, so this covers x = 0 to 6. The next line has to start at phase 7
    // mod 4 = 3, or a dotted line replayed from the recording would restart its pattern at each
    // joint.
    s.dc->line_to({7, 5});  // 7 pixels: the dot pattern (period 4) is 3 into its next round
    s.dc->line_to({20, 5}); // continues there
    const auto& steps = s.recorder.steps();
    ASSERT_EQ(steps.size(), 3u);
    const Step& second = steps[2];
    EXPECT_EQ(second.state.pen_style, PenStyle::Dot);
    EXPECT_EQ(second.state.pen_color, rgb(10, 20, 30));
    EXPECT_EQ(second.state.brush_color, rgb(1, 2, 3));
    EXPECT_EQ(second.state.mode, RasterMode::NotCopy);
    EXPECT_EQ(second.state.background_mode, BackgroundMode::Transparent);
    EXPECT_EQ(second.state.pattern_phase, 3u);
    ASSERT_TRUE(second.clip);
    // The clip is kept as a list of rectangles. A clip of one rectangle gives a list of one.
    EXPECT_EQ(*second.clip, (std::vector<Rect>{{0, 0, 16, 16}}));
    // Steps under the same clip share one copy of it.
    EXPECT_EQ(steps[1].clip, steps[2].clip);
}

// Before the last fill there are three steps: paper, line and text. A fill that covers the whole
// 32 by 32 picture, or more, hides all of them and leaves only itself. The fill of the left half
// hides none of them entirely, so it is added as the fourth.
TEST(Recorder, AnOpaqueFillOverEverythingDropsWhatItHides) {
    struct Case {
        const char* name;
        Rect fill;
        std::size_t steps_left; // the fill included
    } const cases[] = {
        {"the whole picture", {0, 0, 32, 32}, 1},
        {"beyond the picture", {-5, -5, 40, 40}, 1},
        {"part of it", {0, 0, 16, 32}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordedSurface s(32, 32);
        s.dc->line_to({30, 30});
        s.dc->text_out({2, 2}, "x");
        s.dc->fill_rect(c.fill, paper, RasterMode::Copy);
        EXPECT_EQ(s.recorder.steps().size(), c.steps_left);
    }
}

// Follows the complete flag through its changes: false on attaching, still false after a fill of
// half the area, true once one opaque fill covers it, and false again when another bitmap is
// selected.
TEST(Recorder, RestartsIncompleteUntilTheAreaIsCovered) {
    Surface s(64, 64);
    Recorder recorder;
    // The area is set before the recorder is attached, so covering 40 by 30 is enough although the
    // bitmap is 64 by 64.
    recorder.set_area({0, 0, 40, 30}); // the picture is part of the bitmap
    s.dc->set_recorder(&recorder);
    EXPECT_FALSE(recorder.complete()); // what the bitmap held is not in it
    // This covers columns 0 to 19 of 40, so half of the area still shows content the recorder
    // never saw.
    s.dc->fill_rect({0, 0, 20, 30}, paper, RasterMode::Copy);
    EXPECT_FALSE(recorder.complete());
    s.dc->fill_rect({0, 0, 40, 30}, paper, RasterMode::Copy);
    EXPECT_TRUE(recorder.complete());
    // A new bitmap is a picture the recorder has not seen.
    auto other = Bitmap::create(64, 64);
    s.dc->select(other.get());
    EXPECT_FALSE(recorder.complete());
    // The surface's own bitmap goes back in before the local one is destroyed, as the context must
    // not keep a bitmap that is gone. The recorder is detached for the same reason: it was
    // declared after the surface and so dies first.
    s.dc->select(s.bitmap.get());
    s.dc->set_recorder(nullptr);
}

// Xor-ing the same shape twice restores the pixels, so such a pair can be removed from the
// recording. The cases mark the limits of that rule: what may stand between the two, which modes
// qualify, and when a combining step that remains no longer shows in the picture.
TEST(Recorder, CombiningStepsThatUndoEachOtherLeaveNoTrace) {
    // Starts with its own move, so each call draws exactly the same line, and ends by putting Copy
    // back, so that whatever a case draws between two calls is opaque and not xor-ed too.
    auto xor_line = [](Surface& s) {
        s.dc->set_raster_mode(RasterMode::Xor);
        s.dc->move_to({0, 10});
        s.dc->line_to({30, 10});
        s.dc->set_raster_mode(RasterMode::Copy);
    };
    // Each call makes its own source surface, so the two sprites that cancel have equal pixels but
    // no source in common.
    auto sprite = [](Surface& s) {
        Surface source(8, 8, rgb(200, 0, 0));
        s.dc->bit_blt({4, 4}, {8, 8}, *source.dc, {0, 0}, BlitOp::Invert);
    };
    struct Case {
        const char* name;
        Draw draw;
        std::size_t steps; // the paper's fill included
        bool visible_combining;
    } const cases[] = {
        {"xor line drawn and erased",
         [&](Surface& s) {
             xor_line(s);
             xor_line(s);
         },
         1, false},
        {"xor line left on", [&](Surface& s) { xor_line(s); }, 2, true},
        {"other xor steps between the pair",
         [&](Surface& s) {
             // Xor steps can change places without changing the result, so the two lines still
             // cancel with the sprite between them. The paper and the sprite remain, which makes
             // two steps.
             xor_line(s);
             sprite(s);
             xor_line(s);
         },
         2, true},
        {"xor sprite put and taken away",
         [&](Surface& s) {
             sprite(s);
             sprite(s);
         },
         1, false},
        {"a copy step between the pair keeps both",
         [&](Surface& s) {
             xor_line(s);
             // An opaque line does not commute with xor: where they cross, removing the pair would
             // change the pixels. All of it stays, paper, xor line, copy line and xor line, which
             // makes four steps.
             s.dc->line_to({5, 30});
             xor_line(s);
         },
         4, true},
        {"merge twice does not undo itself",
         [](Surface& s) {
             // Merging a colour in a second time changes nothing, and it does not take the first
             // one away. Both lines therefore stay beside the paper, three steps in all.
             s.dc->set_raster_mode(RasterMode::Merge);
             s.dc->line_to({30, 30});
             s.dc->move_to({0, 0});
             s.dc->line_to({30, 30});
         },
         3, true},
        {"xor covered by a later opaque fill",
         [&](Surface& s) {
             xor_line(s);
             // The fill covers rows 5 to 14 and so hides the line at y = 10. It does not cover the
             // whole picture, so all three steps stay, but no combining step is visible any more
             // and the picture can still be written as shapes.
             s.dc->fill_rect({0, 5, 32, 15}, paper, RasterMode::Copy);
         },
         3, false},
        {"not-copy is an opaque colour, not combining",
         [](Surface& s) {
             s.dc->set_raster_mode(RasterMode::NotCopy);
             s.dc->line_to({30, 30});
         },
         2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordedSurface s(32, 32);
        c.draw(s);
        EXPECT_EQ(s.recorder.steps().size(), c.steps);
        // The flag is checked apart from the count because the two can differ: three steps may or
        // may not include a visible combining one.
        EXPECT_EQ(s.recorder.has_visible_combining(), c.visible_combining);
    }
}

// Programs often place each character themselves, at the end of the one before. Such calls have to
// come back as one run, so that the text in a written picture stays whole words; a gap starts a
// new run.
TEST(Recorder, JoinsATextDrawnACharacterAtATime) {
    RecordedSurface s(200, 40);
    auto font = serif_font(16);
    ASSERT_TRUE(font);
    s.dc->select(font.get());
    s.dc->set_background_mode(BackgroundMode::Transparent);
    Point at{4, 4};
    for (char c : std::string_view("Ave")) {
        // The view points at the loop variable and is good only for this call, so the recorder has
        // to keep the character itself and not the view.
        s.dc->text_out(at, std::string_view(&c, 1));
        // Moves by exactly the width of the character just drawn, which is what lets the next one
        // count as a continuation. The cast keeps a character code from going negative where char
        // is signed.
        at.x += s.dc->char_width(std::uint8_t(c));
    }
    // Five pixels past the end of "Ave", so this is a run of its own, and the recording holds the
    // fill and two texts.
    s.dc->text_out({at.x + 5, 4}, "!"); // not where the text ended
    ASSERT_EQ(s.kinds(),
              (std::vector<StepKind>{StepKind::FillRect, StepKind::Text, StepKind::Text}));
    const TextRun& run = *s.recorder.steps()[1].text;
    EXPECT_EQ(run.unicode, (std::vector<std::uint32_t>{'A', 'v', 'e'}));
    EXPECT_EQ(run.family, font->family());
    // The font was declared after the surface and is destroyed before it, so it must be taken out
    // of the context first.
    s.dc->select(&DeviceContext::stock_font());
}

// Real-valued geometry recorded beside a paused raster: kept as given, joined into paths
// (dashed pens too), a lone segment of no length a one-pixel dot, and an offset applied to
// what the raster records meanwhile.
TEST(Recorder, KeepsRealGeometryRecordedBesideAPausedRaster) {
    using Points = std::vector<PointF>;
    struct Case {
        const char* name;
        PenStyle style;
        std::function<void(RecordedSurface&)> draw;
        std::vector<StepKind> kinds; // after the paper's fill
        Points points;               // of the last step
    } const cases[] = {
        {"a segment and the raster under a pause",
         PenStyle::Solid,
         [](RecordedSurface& s) {
             s.recorder.record_segment(*s.dc, {1.25, 2.5}, {30.75, 12.125}, 0);
             // While this object lives, the two whole-pixel lines below it reach the bitmap but
             // not the recording. Without it they would be recorded beside the exact segment, and
             // the shape would appear twice.
             const Recorder::Pause pause(&s.recorder);
             s.dc->move_to({1, 2});
             s.dc->line_to({31, 12});
             s.dc->line_to({32, 12});
         },
         {StepKind::Line},
         {{1.25, 2.5}, {30.75, 12.125}}},
        {"segments that go on make one path",
         PenStyle::Solid,
         [](RecordedSurface& s) {
             s.recorder.record_segment(*s.dc, {1.5, 2}, {10.25, 3}, 0);
             // Inside a path a segment of no length would only repeat its last point. The result
             // has three points and not four, whereas the same call on its own leaves a visible
             // dot.
             s.recorder.record_segment(*s.dc, {10.25, 3}, {10.25, 3}, 0); // nothing to add
             s.recorder.record_segment(*s.dc, {10.25, 3}, {20, 9.5}, 0);
         },
         {StepKind::Polyline},
         {{1.5, 2}, {10.25, 3}, {20, 9.5}}},
        {"dashed segments that go on make one path",
         PenStyle::Dash,
         [](RecordedSurface& s) {
             s.recorder.record_segment(*s.dc, {1, 1}, {10.5, 1}, 3);
             s.recorder.record_segment(*s.dc, {10.5, 1}, {10.5, 20}, 0);
         },
         {StepKind::Polyline},
         {{1, 1}, {10.5, 1}, {10.5, 20}}},
        {"a lone segment of no length is a dot",
         PenStyle::Solid,
         [](RecordedSurface& s) {
             // The pixel of length is added to the right: x runs from 4.5 to 5.5 and y stays. A
             // segment left without length could vanish in an output that strokes it with flat
             // ends.
             s.recorder.record_segment(*s.dc, {4.5, 4}, {4.5, 4}, 0);
         },
         {StepKind::Line},
         {{4.5, 4}, {5.5, 4}}},
        {"a real path",
         PenStyle::Solid,
         [](RecordedSurface& s) {
             const PointF points[] = {{1.5, 1.5}, {30.25, 4}, {12, 28.75}};
             s.recorder.record_path(*s.dc, StepKind::Polygon, points);
         },
         {StepKind::Polygon},
         {{1.5, 1.5}, {30.25, 4}, {12, 28.75}}},
        {"an offset shifts what the raster records",
         PenStyle::Solid,
         [](RecordedSurface& s) {
             // The offset is folded into the points of a path: (4, 4) becomes (4 + 0.25, 4 -
             // 0.375) = (4.25, 3.625). It lasts until the end of the lambda.
             const Recorder::Offset offset(&s.recorder, {0.25, -0.375});
             const Point triangle[] = {{4, 4}, {30, 8}, {10, 28}};
             s.dc->polyline(triangle);
         },
         {StepKind::Polyline},
         {{4.25, 3.625}, {30.25, 7.625}, {10.25, 27.625}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordedSurface s(40, 40);
        s.use_pen(c.style, 1, ink);
        c.draw(s);
        std::vector<StepKind> kinds = c.kinds;
        kinds.insert(kinds.begin(), StepKind::FillRect);
        ASSERT_EQ(s.kinds(), kinds);
        // Exact comparison is sound here, because all coordinates in the cases are sums of halves,
        // quarters and eighths, which a double holds without rounding.
        EXPECT_EQ(s.recorder.steps().back().points, c.points);
    }
}

// The offset moves a box shape with it and ends with its scope; the raster's pixels stay.
TEST(Recorder, AnOffsetMovesBoxesAndEndsWithItsScope) {
    RecordedSurface s(40, 40);
    // Taken before anything is drawn, at the spot where the ellipse's leftmost outline pixel will
    // be: x = 5 is the left of the box and y = 10 the middle of its height.
    const Color before = s.dc->pixel({5, 10});
    {
        const Recorder::Offset offset(&s.recorder, {0.5, 0.25});
        s.dc->ellipse({5, 5, 15, 15});
    }
    s.dc->rectangle({20, 20, 30, 30});
    ASSERT_EQ(s.recorder.steps().size(), 3u);
    EXPECT_EQ(s.recorder.steps()[1].offset, (PointF{0.5, 0.25}));
    EXPECT_EQ(s.recorder.steps()[2].offset, (PointF{0, 0}));
    EXPECT_NE(s.dc->pixel({5, 10}), before); // the outline, where the raster put it
}

// Every primitive kind, drawn on paper, written in each format and read back.
struct Figure {
    const char* name;
    Draw draw;
};

// The drawings are made for a surface of 48 by 48 pixels. Each lambda may set pens, brushes, modes
// and clips freely, as each one gets a new surface.
std::vector<Figure> figures() {
    return {
        {"thin lines",
         [](Surface& s) {
             s.use_pen(PenStyle::Solid, 1, rgb(200, 0, 0));
             s.dc->move_to({2, 3});
             s.dc->line_to({45, 3});
             s.dc->line_to({45, 40});
             s.dc->line_to({5, 20});
         }},
        {"wide polyline",
         [](Surface& s) {
             const Point points[] = {{5, 5}, {40, 10}, {20, 40}};
             s.use_pen(PenStyle::Solid, 4, rgb(0, 0, 200));
             s.dc->polyline(points);
         }},
        {"dashed line with opaque gaps",
         [](Surface& s) {
             s.use_pen(PenStyle::Dash, 1, rgb(0, 0, 0));
             // The gaps of the dashes are painted in this colour, so an output that left them open
             // would show paper there.
             s.dc->set_background_color(rgb(255, 200, 0));
             s.dc->move_to({2, 20});
             s.dc->line_to({46, 20});
         }},
        {"filled polygon",
         [](Surface& s) {
             // The edges cross and go round the middle of the star twice. There the even-odd and
             // the nonzero fill rule give different results, so each output has to use the rule
             // the raster uses.
             const Point star[] = {{24, 2}, {34, 44}, {2, 16}, {46, 16}, {14, 44}};
             s.use_brush(rgb(0, 160, 0));
             s.dc->polygon(star);
         }},
        {"rectangle with a wide pen",
         [](Surface& s) {
             s.use_pen(PenStyle::Solid, 3, rgb(120, 0, 120));
             s.use_brush(rgb(250, 250, 0));
             s.dc->rectangle({4, 6, 40, 30});
         }},
        {"ellipse and arc",
         [](Surface& s) {
             s.use_pen(PenStyle::Solid, 2, rgb(0, 100, 100));
             s.use_brush(rgb(200, 220, 255));
             s.dc->ellipse({2, 2, 30, 24});
             s.dc->arc({10, 18, 46, 46}, {46, 32}, {28, 18});
         }},
        {"pixels, fills and regions",
         [](Surface& s) {
             for (int k = 0; k < 40; k += 3) s.dc->set_pixel({k, 44}, rgb(255, 0, 0));
             // NotCopy writes the inverted colour, so the black given here comes out as white, and
             // the step has to be written as an opaque white fill.
             s.dc->fill_rect({5, 5, 20, 15}, rgb(0, 0, 0), RasterMode::NotCopy);
             // The two rectangles touch at x = 30 and together form an L, so the region is not
             // just its bounding box.
             Region region({25, 5, 30, 40});
             region.unite(Rect{30, 30, 45, 40});
             s.use_brush(rgb(90, 40, 10));
             s.dc->paint_region(region);
         }},
        {"transfer and scroll",
         [](Surface& s) {
             Surface source(12, 12, rgb(0, 128, 255));
             source.bitmap->set_pixel(3, 3, rgb(255, 255, 255));
             // NotCopy inverts the transferred pixels: (0, 128, 255) arrives as (255, 127, 0). The
             // source is destroyed when the lambda ends, before the files are written, so the step
             // must own the pixels it shows.
             s.dc->bit_blt({4, 4}, {12, 12}, *source.dc, {0, 0}, BlitOp::NotCopy);
             s.dc->fill_rect({20, 20, 30, 30}, rgb(0, 0, 0), RasterMode::Copy);
             // Repeats the black square, columns and rows 20 to 29, eight pixels further right and
             // down at 28 to 37.
             s.dc->scroll(8, 8, {16, 16, 48, 48});
         }},
        {"coordinates far outside",
         [](Surface& s) {
             s.use_pen(PenStyle::Solid, 2, rgb(200, 0, 0));
             // The line goes 1000000040 across and 1000000000 down, so inside the picture it looks
             // like the diagonal from the corner to (40, 40). The output must keep that slope
             // while cutting off nearly all of the length.
             s.dc->move_to({-1000000000, -999999960});
             s.dc->line_to({40, 40});
             // The far corner lies so far right that within the picture the slanted edge is
             // practically level, and the wedge fills rows 30 to 46 from x = 2 on. The value fits
             // 32 bits, but twice the value does not.
             const Point wedge[] = {{2, 30}, {2000000000, 30}, {2, 46}};
             s.use_brush(rgb(0, 0, 200));
             s.dc->polygon(wedge);
             s.dc->rectangle({-100000000, 2, 20, 12});
         }},
        {"clipped text in four directions",
         [](Surface& s) {
             // The angles are 0, 90, 270 and 180 degrees. Each start point lies on the side the
             // text runs away from: the rising text starts at the bottom, the falling one near the
             // top, and the turned one at the lower right, running left.
             auto upright = serif_font(14);
             auto up = serif_font(14, 900);
             auto down = serif_font(14, 2700);
             auto turned = serif_font(14, 1800);
             s.dc->set_text_color(rgb(0, 0, 160));
             s.dc->set_background_mode(BackgroundMode::Transparent);
             s.dc->select(upright.get());
             s.dc->text_out({2, 0}, "Text");
             s.dc->select(up.get());
             s.dc->text_out({0, 46}, "Up");
             s.dc->select(down.get());
             s.dc->text_out({48, 12}, "Dn");
             // From here on only the lower right part can be drawn on. Together with the opaque
             // background this checks that the box behind the turned text is cut by the clip as
             // well as the letters.
             s.dc->set_device_clip(Region(Rect{10, 24, 48, 48}));
             s.dc->set_background_mode(BackgroundMode::Opaque);
             s.dc->set_background_color(rgb(255, 220, 220));
             s.dc->select(turned.get());
             s.dc->text_out({44, 46}, "Rot");
             // The four fonts end with this lambda, so none of them may stay selected.
             s.dc->select(&DeviceContext::stock_font());
         }},
        // Merged into a shape per colour, each pixel keeping the last colour set there.
        {"pixels and small fills drawn over each other",
         [](Surface& s) {
             for (int k = 0; k < 40; ++k) {
                 s.dc->set_pixel({4 + k, 4 + k / 2}, rgb(200, 0, 0));
                 s.dc->set_pixel({4 + k, 6 + k % 7}, rgb(0, 0, 200));
             }
             s.dc->fill_rect({10, 4, 20, 12}, rgb(0, 160, 0), RasterMode::Copy);
             s.dc->fill_rect({14, 8, 30, 14}, rgb(200, 0, 0), RasterMode::NotCopy);
             // Returns to every third red pixel after the fills. Pixel (16, 10), for k = 12, is
             // set red, then green by the first fill, then (55, 255, 255) by the inverted second
             // one, and ends blue here; merging by colour must not bring back an earlier one.
             for (int k = 0; k < 40; k += 3) s.dc->set_pixel({4 + k, 4 + k / 2}, rgb(0, 0, 200));
         }},
    };
}

// Gives each test a folder of its own, so a test can count the files in it and see a leftover
// temporary file.
class PictureFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process number and the test name together keep runs at the same time apart. A folder
        // left by an earlier run with the same number is removed first, as it would spoil the
        // counts.
        m_folder = fs::temp_directory_path() /
                   ("fenwin_recording_" + std::to_string(::getpid()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    // Uses the overloads that take an error code, so a folder that cannot be cleaned up does not
    // throw out of the teardown.
    void TearDown() override {
        std::error_code ignored;
        fs::permissions(m_folder, fs::perms::owner_all, ignored);
        fs::remove_all(m_folder, ignored);
    }
    fs::path m_folder;
};

// Writes each figure as SVG, PDF and anti-aliased PNG, turns each file back into pixels and
// compares those with the bitmap the raster drew. The bitmap is the reference throughout.
TEST_F(PictureFiles, EveryPrimitiveComesBackNearlyAsTheRasterDrewIt) {
    // Anti-aliased edges and the outside renderers' own glyphs differ from the raster on
    // the outline of each shape; a misplaced or wrongly coloured shape is far more.
    constexpr double allowed = 0.04;
    for (const Figure& figure : figures()) {
        SCOPED_TRACE(figure.name);
        RecordedSurface s(48, 48);
        figure.draw(s);
        // With a visible combining step the writer would store the bitmap itself, and the
        // comparison below would say nothing about the shapes. Expecting Vector from each write
        // guards against the same thing.
        ASSERT_FALSE(s.recorder.has_visible_combining());
        const fs::path svg = m_folder / "f.svg", pdf = m_folder / "f.pdf", png = m_folder / "f.png";
        const Size size{48, 48};
        ASSERT_EQ(write_picture(&s.recorder, *s.bitmap, {0, 0}, size, 1, PictureFormat::Svg,
                                svg.string()),
                  PictureResult::Vector);
        ASSERT_EQ(write_picture(&s.recorder, *s.bitmap, {0, 0}, size, 1, PictureFormat::Pdf,
                                pdf.string()),
                  PictureResult::Vector);
        ASSERT_EQ(write_picture(&s.recorder, *s.bitmap, {0, 0}, size, 1,
                                PictureFormat::PngAntialiased, png.string()),
                  PictureResult::Vector);
        struct Output {
            const char* name;
            std::unique_ptr<Bitmap> pixels;
        } outputs[] = {{"svg", rasterise_svg(svg)},
                       {"pdf", rasterise_pdf(pdf)},
                       {"png", load_png(png.string())}};
        for (const Output& output : outputs) {
            SCOPED_TRACE(output.name);
            ASSERT_TRUE(output.pixels);
            const Agreement agreement = compare_pictures(*s.bitmap, *output.pixels);
            EXPECT_LE(agreement.fraction(), allowed) << agreement.disagreeing << " pixels";
        }
    }
}

// Reads the whole file as raw bytes, since the outputs are compared byte for byte. A file that
// cannot be opened gives an empty string.
std::string file_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A mesh or contour map drawn a segment at a time: disjoint solid segments in one state are
// packed, every coordinate kept to the bit (whole pixels, sixteenths, any real, far ones),
// each polyline in its pen colour (two alternating, more than a step holds), polylines that
// go on inside a packed step kept whole unless the colour changes, a long run split over
// several steps; each output the same, byte for byte, as from a step per line.
TEST_F(PictureFiles, DenseLinesArePackedExactlyAndWriteTheSameFiles) {
    // As a double this is slightly more than 0.3, so it has no short binary form, and its
    // multiples test coordinates that must be stored in full.
    const double any = 0.1 + 0.2; // no sum of sixteenths
    struct Case {
        const char* name;
        int lines;
        std::function<PointF(int)> at; // the start of line k; it ends one step right and down
        int colors = 1;                // line k in colour k % colors of a ramp
    } const cases[] = {
        {"whole pixels in two colours", 3000,
         [](int k) {
             // From one line to the next y moves by 7, or by -82 where it wraps, while a line ends
             // just one row down. No line therefore starts where the one before it ended, and they
             // stay separate.
             return PointF{double(k % 97), double(k * 7 % 89)};
         },
         2},
        {"whole pixels in forty colours", 3000,
         [](int k) {
             return PointF{double(k % 97), double(k * 7 % 89)};
         },
         40},
        {"whole pixels", 20000,
         [](int k) {
             return PointF{double(k % 97), double(k * 7 % 89)};
         }},
        {"sixteenths", 3000,
         [](int k) {
             return PointF{(k % 701) / 16.0, (k % 613) / 16.0};
         }},
        {"any reals", 3000,
         [&](int k) {
             return PointF{(k % 97) * any, (k % 89) + any};
         }},
        {"far and negative", 300,
         [](int k) {
             // Mixes values that a compact form would easily lose: a negative zero in x for odd k,
             // about 3e12 for even k, and in y a number too small to survive being added to
             // anything of ordinary size.
             return PointF{k % 2 ? -0.0 : 3e12 - k, k % 3 ? -1e-300 : -7.5 * k};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordedSurface packed(100, 90), single(100, 90);
        // This surface is the reference: the same calls, but one step for each line. It must be
        // switched before the first segment is recorded.
        single.recorder.set_packing(Packing::Off);
        // The red part grows by 6 for each colour; with forty colours the largest is 39 * 6 = 234,
        // which still fits a byte.
        auto color = [&](int k) { return rgb(std::uint8_t(k % c.colors * 6), 0, 90); };
        for (RecordedSurface* s : {&packed, &single}) {
            for (int k = 0; k < c.lines; ++k) {
                const PointF a = c.at(k), b{a.x + 1, a.y + 1}, d{b.x + 2, b.y};
                // The brush follows the pen, as a program setting both at once has it.
                s->use_pen(PenStyle::Solid, 1, color(k));
                s->use_brush(color(k));
                s->recorder.record_segment(*s->dc, a, b, 0);
                // Goes on, every other time in the next line's colour.
                if (k % 5 == 0) {
                    s->use_pen(PenStyle::Solid, 1, color(k % 10 ? k : k + 1));
                    s->recorder.record_segment(*s->dc, b, d, 0);
                }
            }
        }
        std::vector<std::vector<PointF>> lines_packed, lines_single;
        std::vector<Color> colors_packed, colors_single;
        std::size_t packed_steps = 0;
        for (const Step& step : packed.recorder.steps()) {
            packed_steps += step.kind == StepKind::Polylines;
            // Unpacks a step into its polylines, with the colour of each. The points are copied
            // out, so the two recordings can be compared as plain lists although their steps are
            // divided differently.
            for_each_polyline(step, [&](std::span<const PointF> points, Color color) {
                lines_packed.emplace_back(points.begin(), points.end());
                colors_packed.push_back(color);
            });
        }
        for (const Step& step : single.recorder.steps()) {
            ASSERT_NE(step.kind, StepKind::Polylines);
            for_each_polyline(step, [&](std::span<const PointF> points, Color color) {
                lines_single.emplace_back(points.begin(), points.end());
                colors_single.push_back(color);
            });
        }
        // Two steps are required where one cannot hold everything: 20000 lines, or forty colours.
        // The other cases only have to show that packing took place at all.
        EXPECT_GE(packed_steps, c.lines >= 20000 || c.colors > 15 ? 2u : 1u);
        ASSERT_EQ(lines_packed.size(), lines_single.size());
        EXPECT_EQ(colors_packed, colors_single);
        for (std::size_t k = 0; k < lines_packed.size(); ++k) {
            ASSERT_EQ(lines_packed[k], lines_single[k]) << k;
            for (std::size_t p = 0; p < lines_packed[k].size(); ++p) {
                // Negative and positive zero compare equal, so the comparison above would miss a
                // lost sign; the sign bit is checked separately.
                ASSERT_EQ(std::signbit(lines_packed[k][p].x), std::signbit(lines_single[k][p].x));
            }
        }
        // Packing must bring the recording below a quarter of the memory. The case of 300 lines is
        // left out of this demand, being small and made of coordinates that are hard to store
        // briefly.
        if (c.lines >= 3000) {
            EXPECT_LT(packed.recorder.bytes() * 4, single.recorder.bytes());
        }
        for (PictureFormat format :
             {PictureFormat::Svg, PictureFormat::Pdf, PictureFormat::PngAntialiased}) {
            SCOPED_TRACE(int(format));
            const fs::path a = m_folder / "packed", b = m_folder / "single";
            ASSERT_EQ(write_picture(&packed.recorder, *packed.bitmap, {0, 0}, {100, 90}, 1, format,
                                    a.string()),
                      PictureResult::Vector);
            ASSERT_EQ(write_picture(&single.recorder, *single.bitmap, {0, 0}, {100, 90}, 1, format,
                                    b.string()),
                      PictureResult::Vector);
            std::string text_a = file_text(a), text_b = file_text(b);
            // A PDF says when it was made.
            for (std::string* text : {&text_a, &text_b}) {
                // Cuts from the key up to the closing bracket of the date, in both texts alike,
                // since two files written one after the other may carry different times. SVG and
                // PNG have no such key and stay as they are.
                if (const auto at = text->find("/CreationDate"); at != std::string::npos)
                    text->erase(at, text->find(')', at) - at);
            }
            // Compared as a plain truth value, so a failure prints the two sizes and not the
            // contents of both files.
            EXPECT_TRUE(text_a == text_b) << text_a.size() << " " << text_b.size();
        }
    }
}

// The exact PNG of a part of the bitmap, at its own size and scaled: each pixel the
// bitmap's there, black beyond the bitmap.
TEST_F(PictureFiles, AnExactPngOfAPartHoldsThatPartsPixels) {
    RecordedSurface s(40, 30);
    // Writes straight into the bitmap, past the context, so the recorder knows only the paper. The
    // right pixels can then come only from the bitmap. Red and green encode the column and the
    // row, up to 234 and 232, so any shift shows.
    for (std::int32_t y = 0; y < 30; ++y)
        for (std::int32_t x = 0; x < 40; ++x) s.bitmap->row(y)[x] = rgb(6 * x, 8 * y, 100);
    struct Case {
        Point origin;
        Size size;
        double scale;
    } const cases[] = {{{10, 5}, {20, 20}, 1},
                       {{30, 20}, {20, 20}, 1},
                       {{-3, 4}, {10, 8}, 2},
                       {{0, 0}, {40, 30}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.origin.x << "," << c.origin.y << " x" << c.scale);
        const fs::path file = m_folder / "part.png";
        ASSERT_EQ(write_picture(&s.recorder, *s.bitmap, c.origin, c.size, c.scale,
                                PictureFormat::PngExact, file.string()),
                  PictureResult::Exact);
        const auto pixels = load_png(file.string());
        ASSERT_TRUE(pixels);
        ASSERT_EQ(pixels->width(), std::int32_t(c.size.width * c.scale));
        ASSERT_EQ(pixels->height(), std::int32_t(c.size.height * c.scale));
        for (std::int32_t y = 0; y < pixels->height(); ++y)
            for (std::int32_t x = 0; x < pixels->width(); ++x) {
                // The division is cut to a whole number before the origin is added, so rounding is
                // always downwards. With origin -3 and scale 2, x = 5 gives -3 + 2 = -1, still
                // black, and x = 6 gives 0, the bitmap's first column.
                const std::int32_t bx = c.origin.x + std::int32_t(x / c.scale);
                const std::int32_t by = c.origin.y + std::int32_t(y / c.scale);
                const bool inside = bx >= 0 && bx < 40 && by >= 0 && by < 30;
                ASSERT_EQ(pixels->row(y)[x] & color_mask,
                          inside ? s.bitmap->row(by)[bx] & color_mask : 0)
                    << x << "," << y;
            }
    }
}

// The picture is 40 by 30, so a scale of 2.5 has to give 100 by 75. Each format is read back with
// its own reader, and the size is taken from the result.
TEST_F(PictureFiles, ScaledOutputsHaveTheScaledSize) {
    RecordedSurface s(40, 30);
    s.dc->line_to({39, 29});
    struct Case {
        PictureFormat format;
        double scale;
        Size size;
    } const cases[] = {
        {PictureFormat::PngAntialiased, 2.5, {100, 75}},
        {PictureFormat::PngExact, 3, {120, 90}},
        {PictureFormat::Svg, 0.5, {20, 15}},
        {PictureFormat::Pdf, 2, {80, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.format));
        const fs::path file = m_folder / "scaled";
        // Asks only whether a file was written, since a vector format and the exact PNG report
        // different kinds of success.
        ASSERT_TRUE(written(write_picture(&s.recorder, *s.bitmap, {0, 0}, {40, 30}, c.scale,
                                          c.format, file.string())));
        std::unique_ptr<Bitmap> pixels;
        if (c.format == PictureFormat::Svg)
            pixels = rasterise_svg(file);
        else if (c.format == PictureFormat::Pdf)
            pixels = rasterise_pdf(file); // the page is the scaled size
        else
            pixels = load_png(file.string());
        ASSERT_TRUE(pixels);
        EXPECT_EQ(pixels->size(), c.size);
    }
}

// Both ways of falling back to an image. A visible xor step cannot be expressed as an opaque
// shape, and without a recorder there are no steps at all; the file is written regardless, and the
// result tells the reason.
TEST_F(PictureFiles, AVisibleCombiningStepOrAMissingRecordingGivesThePixels) {
    RecordedSurface s(32, 32);
    s.dc->set_raster_mode(RasterMode::Xor);
    s.dc->fill_rect({4, 4, 20, 20}, rgb(255, 0, 255), RasterMode::Xor);
    const fs::path png = m_folder / "xor.png";
    EXPECT_EQ(write_picture(&s.recorder, *s.bitmap, {0, 0}, {32, 32}, 1,
                            PictureFormat::PngAntialiased, png.string()),
              PictureResult::ImageCombining);
    auto pixels = load_png(png.string());
    ASSERT_TRUE(pixels);
    // Zero disagreement is demanded here, unlike for shapes, because the file holds the bitmap's
    // own pixels.
    EXPECT_EQ(compare_pictures(*s.bitmap, *pixels).disagreeing, 0);
    EXPECT_EQ(write_picture(nullptr, *s.bitmap, {0, 0}, {32, 32}, 1, PictureFormat::Svg,
                            (m_folder / "none.svg").string()),
              PictureResult::ImageUnrecorded);
    auto from_svg = rasterise_svg(m_folder / "none.svg");
    ASSERT_TRUE(from_svg);
    EXPECT_EQ(compare_pictures(*s.bitmap, *from_svg).disagreeing, 0);
}

// Files in the folder, temporary ones included.
std::size_t files_in(const fs::path& folder) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++count;
    return count;
}

// Covers the three kinds of refusal: a path that cannot name a file, a place that cannot be
// written, and a scale that gives no usable size. The entries are counted after each case, so a
// temporary file left by one of them is noticed there.
TEST_F(PictureFiles, RefusedOrFailedWritesLeaveNoFile) {
    RecordedSurface s(16, 16);
    fs::create_directories(m_folder / "folder");
    { std::ofstream(m_folder / "plain") << "x"; }
    // Infinity and NaN need cases of their own: NaN fails every ordering comparison, so a test
    // such as scale <= 0 would let it pass.
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        std::string path;
        double scale;
        PictureResult result;
    } const cases[] = {
        {"empty path", "", 1, PictureResult::BadPath},
        {"a folder", (m_folder / "folder").string(), 1, PictureResult::BadPath},
        {"ends in a slash", (m_folder / "x").string() + "/", 1, PictureResult::BadPath},
        {"missing folder", (m_folder / "missing" / "x.svg").string(), 1,
         PictureResult::CannotWrite},
        {"a file as folder", (m_folder / "plain" / "x.svg").string(), 1,
         PictureResult::CannotWrite},
        {"zero scale", (m_folder / "x.svg").string(), 0, PictureResult::BadSize},
        {"negative scale", (m_folder / "x.svg").string(), -2, PictureResult::BadSize},
        {"infinite scale", (m_folder / "x.svg").string(), inf, PictureResult::BadSize},
        {"NaN scale", (m_folder / "x.svg").string(), std::nan(""), PictureResult::BadSize},
        {"too large", (m_folder / "x.svg").string(), 4096, PictureResult::BadSize},
        {"too small", (m_folder / "x.svg").string(), 0.01, PictureResult::BadSize},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The picture is 16 pixels wide, so scale 4096 would make 65536 pixels on each side, and
        // 0.01 would make 0.16, less than one pixel.
        EXPECT_EQ(write_picture(&s.recorder, *s.bitmap, {0, 0}, {16, 16}, c.scale,
                                PictureFormat::Svg, c.path),
                  c.result);
        EXPECT_EQ(files_in(m_folder), 2u); // "folder" and "plain" only
    }
    if (::geteuid() != 0) {
        // A folder that may not be written (root may write anywhere, so not as root).
        const fs::path locked = m_folder / "folder";
        // Replaces the whole mode: the folder can be listed and entered, but nothing can be
        // created in it, not even a temporary file.
        fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_EQ(write_picture(&s.recorder, *s.bitmap, {0, 0}, {16, 16}, 1, PictureFormat::Pdf,
                                (locked / "x.pdf").string()),
                  PictureResult::CannotWrite);
        fs::permissions(locked, fs::perms::owner_all);
        EXPECT_TRUE(fs::is_empty(locked));
    }
}

// A pipe (as a device like /dev/null) is written into and stays what it is; renaming a
// file over it would leave a plain file in its place.
TEST_F(PictureFiles, APipeIsWrittenIntoNotReplaced) {
    RecordedSurface s(16, 16);
    const fs::path pipe = m_folder / "pipe.svg";
    // The pipe has to exist before the write, as the writer decides by what it finds at the path.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    // Held open for reading (and writing, so opening it does not wait), the pipe takes the
    // small picture into its buffer.
    const int end = ::open(pipe.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(end, 0);
    EXPECT_EQ(write_picture(&s.recorder, *s.bitmap, {0, 0}, {16, 16}, 1, PictureFormat::Svg,
                            pipe.string()),
              PictureResult::Vector);
    std::string received;
    char buffer[4096];
    // Reads until the pipe is drained. This descriptor is open for writing too, so the end of the
    // data never shows as a zero; without O_NONBLOCK the last read would wait forever, and with it
    // that read fails and ends the loop.
    for (ssize_t n; (n = ::read(end, buffer, sizeof buffer)) > 0;)
        received.append(buffer, std::size_t(n));
    ::close(end);
    EXPECT_TRUE(fs::is_fifo(pipe));
    // Searching backwards from position 0 can match only at the start, so this tests the first
    // bytes. The closing tag in the next check shows that the picture arrived to its end.
    EXPECT_EQ(received.rfind("<?xml", 0), 0u);
    EXPECT_NE(received.find("</svg>"), std::string::npos);
    EXPECT_EQ(files_in(m_folder), 1u); // no temporary left beside it
}

// The old file is there beforehand, so the write has to take its place. Afterwards the folder must
// hold one entry only, with no temporary file or second copy beside it.
TEST_F(PictureFiles, ASuccessfulWriteReplacesTheFileWhole) {
    RecordedSurface s(16, 16);
    const fs::path file = m_folder / "p.svg";
    { std::ofstream(file) << "old"; }
    ASSERT_EQ(write_picture(&s.recorder, *s.bitmap, {0, 0}, {16, 16}, 1, PictureFormat::Svg,
                            file.string()),
              PictureResult::Vector);
    std::ifstream in(file);
    std::string head(5, '\0');
    in.read(head.data(), 5);
    EXPECT_EQ(head, "<?xml");
    EXPECT_EQ(files_in(m_folder), 1u);
    // A temporary file made for its owner alone and then renamed would carry that narrow mode
    // along. The finished picture has to be readable by others, like a file created in the
    // ordinary way.
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::others_read, fs::perms::others_read);
}

} // namespace
} // namespace fenwin::test
