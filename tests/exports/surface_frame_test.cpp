// The frame of a surface of the caller's grid on a fresh graph: the numbers of the three
// axes keep apart, and the title stays clear of the box.

#include "window/graph_fixture.h"

#include <fenplot_output.h>
#include <fenplot_plot.h>
#include <fenwin/recording.h>

#include <cmath>
#include <vector>

namespace fenplot::testing {
namespace {

// Draws a 60 by 60 surface as lines and shaded from four viewpoints, then inspects the recorded
// drawing steps instead of pixels. Each run opens its own graph, turns recording on before the
// title and plot are made, and finds the recorder through the graph's surfaces. The recorded steps
// are sorted into the title's cell, the other texts' cells and the bounds of segments in the axis
// colour. Texts other than the title must not overlap each other, and the title must not touch a
// box segment. The recorder is reached through the graph, so it is read before the graph closes.
class SurfaceFrame : public GraphTest {
protected:
    // The recorder of the graph's picture.
    const fenwin::Recorder* recorder(VZGRAPH graph) {
        // Entries may be null or have no recorder, so the first one that has a recorder wins;
        // nullptr means that none was found, and the caller has to check.
        for (fenwin::DeviceContext* dc : record(graph).surfaces)
            if (dc && dc->recorder()) return dc->recorder();
        return nullptr;
    }
};

TEST_F(SurfaceFrame, NumbersKeepApartAndTheTitleClearOfTheBox) {
    std::vector<double> x(60), z(60 * 60);
    // Dividing by 59, not 60, puts the last sample on 3 exactly; the same vector serves as the x
    // and the y axis.
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = -3 + 6.0 * double(i) / 59;
    for (std::size_t j = 0; j < 60; ++j)
        for (std::size_t i = 0; i < 60; ++i) {
            // The factor 3 is already inside r, so the value below is sin(3d)/(3d) for a node at
            // distance d from the origin.
            const double r = 3 * std::hypot(x[i], x[j]);
            // Rows follow y and x runs fastest within a row. At r = 0 the quotient would be 0/0, a
            // NaN, so its limit 1 is stored instead.
            z[j * 60 + i] = r == 0 ? 1 : std::sin(r) / r;
        }
    const std::pair<double, double> views[] = {{30, -60}, {60, -30}, {45, 120}, {20, 200}};
    for (const bool shaded : {false, true})
        for (auto [elevation, azimuth] : views) {
            SCOPED_TRACE(::testing::Message()
                         << (shaded ? "shaded " : "lines ") << elevation << "/" << azimuth);
            VZGRAPH graph = open(500, 400, 2);
            ASSERT_NE(graph, nullptr);
            fenplot_set_recording(graph, 1);
            fenplot_set_title(graph, "sin(3r)/(3r)");
            fenplot_set_view(graph, elevation, azimuth);
            const int drawn =
                shaded ? fenplot_plot_shaded_surface(graph, x.data(), x.data(), z.data(), 60, 60,
                                                     nullptr, nullptr, 0, nullptr)
                       : fenplot_plot_surface(graph, x.data(), x.data(), z.data(), 60, 60, nullptr);
            ASSERT_EQ(drawn, FENPLOT_PLOT_OK);
            const fenwin::Recorder* kept = recorder(graph);
            ASSERT_NE(kept, nullptr);
            std::vector<fenwin::Rect> texts;
            fenwin::Rect title;
            // Masked down to the plain colour bits so that it can be compared with the colours of
            // the recorded polylines.
            const fenwin::Color axis_color = record(graph).grap.axis_color & fenwin::color_mask;
            std::vector<fenwin::Rect> box_lines;
            for (const fenwin::Step& step : kept->steps()) {
                if (step.kind == fenwin::StepKind::Text) {
                    // The text's cell, from its top left (the texts here are level).
                    const fenwin::PointF at = step.points[0];
                    // Rounded outwards so that a fractional position cannot hide an overlap: a
                    // text 20 wide at x = 10.4 gets the cell from 10 to 31.
                    const fenwin::Rect cell{std::int32_t(std::floor(at.x)),
                                            std::int32_t(std::floor(at.y)),
                                            std::int32_t(std::ceil(at.x)) + step.text->width(),
                                            std::int32_t(std::ceil(at.y)) + step.text->height};
                    // The title is known only by its length. If it is changed, this number must
                    // follow, and no axis number may be twelve characters long.
                    if (step.text->unicode.size() == 12)
                        title = cell; // the title's twelve characters
                    else
                        texts.push_back(cell);
                } else {
                    fenwin::for_each_polyline(step, [&](std::span<const fenwin::PointF> points,
                                                        fenwin::Color color) {
                        // Leaves only this polyline; the walk over the step's other polylines goes
                        // on.
                        if (color != axis_color) return;
                        for (std::size_t k = 1; k < points.size(); ++k) {
                            const fenwin::PointF a = points[k - 1], b = points[k];
                            // The added 1 keeps a level or upright segment on whole pixels from
                            // having bounds of no height or width, which could meet nothing.
                            box_lines.push_back({std::int32_t(std::floor(std::min(a.x, b.x))),
                                                 std::int32_t(std::floor(std::min(a.y, b.y))),
                                                 std::int32_t(std::ceil(std::max(a.x, b.x))) + 1,
                                                 std::int32_t(std::ceil(std::max(a.y, b.y))) + 1});
                        }
                    });
                }
            }
            // Guards the pairwise check below, which would pass without comparing anything if
            // fewer than two texts were recorded.
            EXPECT_GE(texts.size(), 6u);
            for (std::size_t a = 0; a < texts.size(); ++a)
                for (std::size_t b = a + 1; b < texts.size(); ++b)
                    EXPECT_FALSE(texts[a].intersects(texts[b]))
                        << texts[a].left << "," << texts[a].top << "," << texts[a].right << ","
                        << texts[a].bottom << " " << texts[b].left << "," << texts[b].top << ","
                        << texts[b].right << "," << texts[b].bottom;
            // Both must hold before the last loop means anything: an unset title or an empty list
            // of segments would let it pass untested.
            ASSERT_FALSE(title.is_empty());
            ASSERT_FALSE(box_lines.empty());
            // The box's edges run straight: a segment meets the title only if its
            // bounds do, and its bounds are a fair stand-in above the box's top corner.
            for (const fenwin::Rect& line : box_lines)
                EXPECT_FALSE(title.intersects(line))
                    << title.left << "," << title.top << "," << title.right << "," << title.bottom
                    << " " << line.left << "," << line.top << "," << line.right << ","
                    << line.bottom;
            VZCLOSEGRAPH(graph);
        }
}

} // namespace
} // namespace fenplot::testing
