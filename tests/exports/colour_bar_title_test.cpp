// The z title of a plane graph with a colour bar: written upwards beside the bar, right of
// its numbers and inside the window, with the room made for it at the frame.

#include "window/graph_fixture.h"

#include <fenplot_output.h>
#include <fenplot_plot.h>
#include <fenwin/recording.h>

#include <cmath>
#include <string>
#include <vector>

namespace fenplot::testing {
namespace {

class ColorBarTitle : public GraphTest {};

TEST_F(ColorBarTitle, StandsUprightRightOfTheBarsNumbers) {
    std::vector<double> x(30), z(30 * 30);
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = double(i);
    for (std::size_t j = 0; j < 30; ++j)
        for (std::size_t i = 0; i < 30; ++i) z[j * 30 + i] = std::sin(0.2 * double(i)) * double(j);
    int plot_right[2] = {};
    for (const bool titled : {false, true}) {
        SCOPED_TRACE(titled);
        VZGRAPH graph = open(400, 300, 2);
        ASSERT_NE(graph, nullptr);
        fenplot_set_recording(graph, 1);
        if (titled) fenplot_set_z_title(graph, "depth");
        ASSERT_EQ(fenplot_plot_filled_contour(graph, x.data(), x.data(), z.data(), 30, 30, nullptr,
                                              0, nullptr, FENPLOT_COLOR_BAR, nullptr),
                  FENPLOT_PLOT_OK);
        plot_right[titled] = record(graph).grap.margin_right;
        const fenwin::Recorder* kept = nullptr;
        for (fenwin::DeviceContext* dc : record(graph).surfaces)
            if (dc && dc->recorder()) kept = dc->recorder();
        ASSERT_NE(kept, nullptr);
        int numbers_right = 0, upright = 0;
        double title_left = 0;
        for (const fenwin::Step& step : kept->steps()) {
            if (step.kind != fenwin::StepKind::Text) continue;
            const std::string text(step.text->unicode.begin(), step.text->unicode.end());
            if (step.text->escapement == 900) {
                ++upright;
                EXPECT_EQ(text, "depth");
                title_left = step.points[0].x;
                // The cell runs upwards from its point: it lies right of the point by the
                // height and above it by the width.
                EXPECT_LE(step.points[0].x + step.text->height, 400);
                EXPECT_GE(step.points[0].y - step.text->width(), 0);
            } else if (step.points[0].x > 300) {
                numbers_right =
                    std::max(numbers_right, int(std::ceil(step.points[0].x)) + step.text->width());
            }
        }
        EXPECT_EQ(upright, titled ? 1 : 0);
        if (titled) {
            EXPECT_GT(title_left, numbers_right);
        }
        VZCLOSEGRAPH(graph);
    }
    EXPECT_GT(plot_right[1], plot_right[0]); // room made for the title
}

} // namespace
} // namespace fenplot::testing
