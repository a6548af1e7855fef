// Every plot meets the debug box while it works (an unknown scale type at its range fit);
// the box's message loop dispatches a repaint, and the parent's handler closes the graph or
// disposes the arrays the plot reads. Every plot then stops alike, with -1, and reads
// nothing that was freed (the sanitizer build sees that).

#include "abi_support.h"

#include "core/misuse.h"

#include <functional>
#include <string>
#include <vector>

namespace fenplot::abi {
namespace {

// Each case fills the one shared handler record, invalidates the graph's window and calls a
// plotting export. The export's box runs a message loop that enters parent_procedure in the middle
// of that call, where the handler acts once and disarms itself. Back in the test, the return value
// is compared with what was done, and whatever the handler left alive is released. The array
// builders enter each array in the handler's list, so the handler, the end of a case and TearDown
// all release from the same place.
enum class Meddling { None, CloseGraph, DisposeArrays };

// Links the test body to the window procedure, which is a plain function and has no fixture to
// reach into.
struct Handler {
    bool armed = false;
    Meddling meddling = Meddling::None;
    // Null once the handler has closed it, which tells the end of the case not to close it again.
    VZGRAPH graph = nullptr;
    std::vector<VZARRAY> arrays; // disposed by the handler, or at the end of the case
    int acted = 0;
};
Handler handler;

std::intptr_t parent_procedure(FwWindow window, std::uint32_t message, std::uintptr_t wparam,
                               std::intptr_t lparam) {
    if (message == 1039 && handler.armed) {
        // Disarmed before acting: closing a graph or disposing arrays could bring further messages
        // into this procedure, and those must pass straight through.
        handler.armed = false;
        ++handler.acted;
        if (handler.meddling == Meddling::CloseGraph) {
            VZCLOSEGRAPH(handler.graph);
            handler.graph = nullptr;
        } else if (handler.meddling == Meddling::DisposeArrays) {
            for (VZARRAY a : handler.arrays) VZDISPOSEARRAY(a);
            // Emptied at once, because the end of the case and TearDown dispose whatever is still
            // listed.
            handler.arrays.clear();
        }
    }
    return fenwin_default_procedure(window, message, wparam, lparam);
}

// n values from `from` in steps of `step`.
VZARRAY filled(int16_t n, double from, double step) {
    VZARRAY a = VZNEWARRAY1(n);
    // Array indices start at 1, so element i holds from + step * (i - 1): filled(6, 3, 1) gives 3,
    // 4, 5, 6, 7, 8.
    for (int16_t i = 1; i <= n; ++i) VZSETARRAY1(a, i, from + step * (i - 1));
    handler.arrays.push_back(a);
    return a;
}

// Fills the grid with the remainders of i * j by 5, so values stay within 0 to 4: element (2, 4)
// is 8 % 5 = 3, and the whole column j = 5 is 0.
VZARRAY grid(int16_t nx, int16_t ny) {
    VZARRAY a = VZNEWARRAY2(nx, ny);
    for (int16_t i = 1; i <= nx; ++i)
        for (int16_t j = 1; j <= ny; ++j) VZSETARRAY2(a, i, j, double(i * j % 5));
    handler.arrays.push_back(a);
    return a;
}

double square(double x) {
    return x * x;
}

struct PlotCase {
    const char* name;
    // False for plots of expressions or functions; with no array to dispose, the handler would
    // change nothing and -1 could not be expected.
    bool reads_arrays;
    std::function<int16_t(VZGRAPH)> plot; // option 3: fit the ranges and draw the axes
};

const std::vector<PlotCase>& plot_cases() {
    static const std::vector<PlotCase> cases = {
        {"VZDRAWCURVE1", false,
         [](VZGRAPH g) { return VZDRAWCURVE1(g, "sin(x)", "x", -3, 3, 30, 0, 3); }},
        {"VZDRAWCURVEFUNC1", false,
         [](VZGRAPH g) { return VZDRAWCURVEFUNC1(g, square, -1, 1, 20, 0, 3); }},
        {"VZDRAWARRAY1", true,
         [](VZGRAPH g) { return VZDRAWARRAY1(g, filled(8, 0, 1), filled(8, 1, 2), 8, 1, 0, 3); }},
        {"VZDRAWARRAY2", true,
         [](VZGRAPH g) {
             // The arrays are made as arguments, in an order the compiler chooses. That does no
             // harm, since the handler's list is only ever disposed as a whole.
             return VZDRAWARRAY2(g, filled(4, 0, 1), filled(5, 0, 1), grid(4, 5), 4, 5, 1, 0, 3);
         }},
        {"VZDRAWARRAY3", true,
         [](VZGRAPH g) {
             return VZDRAWARRAY3(g, filled(6, 0, 1), filled(6, 1, 1), filled(6, 2, 1), 6, 12, 0, 3);
         }},
        {"VZDRAWHISTOGRAM1", true,
         [](VZGRAPH g) {
             return VZDRAWHISTOGRAM1(g, filled(6, 0, 1), filled(6, 3, 1), 6, 0.8, 0, 0, 3);
         }},
        {"VZDRAWHISTOGRAM2", true,
         [](VZGRAPH g) {
             return VZDRAWHISTOGRAM2(g, filled(4, 0, 1), filled(4, 0, 1), grid(4, 4), 4, 4, 0.5,
                                     0.5, 0, 3);
         }},
        {"VZDRAWCONTOURS", false,
         [](VZGRAPH g) {
             return VZDRAWCONTOURS(g, "x*y", "x", "y", -1, 1, -1, 1, 10, 10, 5, -1, 1, 1, 0, 3);
         }},
        {"VZDRAWCONTOURSARRAY", true,
         [](VZGRAPH g) {
             return VZDRAWCONTOURSARRAY(g, filled(6, 0, 1), filled(7, 0, 1), grid(6, 7), 6, 7, 4, 0,
                                        4, 1, 0, 3);
         }},
        {"VZDRAWSURFACE", false,
         [](VZGRAPH g) {
             return VZDRAWSURFACE(g, "x*y", "x", "y", -1, 1, -1, 1, 10, 10, 4, 0, 255, 3);
         }},
        {"VZDRAWSURFACEARRAY", true,
         [](VZGRAPH g) {
             return VZDRAWSURFACEARRAY(g, filled(6, 0, 1), filled(7, 0, 1), grid(6, 7), 6, 7, 4, 0,
                                       255, 3);
         }},
        {"VZDRAWREVOLUTION", false,
         [](VZGRAPH g) {
             return VZDRAWREVOLUTION(g, "2 + sin(x)", "x", 0, 6, 20, 16, 4, 0, 255, 3);
         }},
        {"VZDRAWREVOLUTIONARRAY", true,
         [](VZGRAPH g) {
             return VZDRAWREVOLUTIONARRAY(g, filled(10, 0, 1), filled(10, 1, 0.2), 10, 16, 4, 0,
                                          255, 3);
         }},
    };
    return cases;
}

class PlotsInBox : public ::testing::Test {
protected:
    void SetUp() override {
        SETDEBUGMODE(1);
        // Reset before the window exists, because parent_procedure reads the handler for each
        // message the window gets.
        handler = Handler{};
        m_parent = fenwin_create_main_window("plots", 320, 240, parent_procedure);
        ASSERT_NE(m_parent, nullptr);
    }
    void TearDown() override {
        // Finds arrays only when an assertion ended the test in the middle of a case.
        for (VZARRAY a : handler.arrays) VZDISPOSEARRAY(a);
        // Also disarms, so that messages sent while the window is destroyed find nothing to act
        // on.
        handler = Handler{};
        fenwin_destroy_window(m_parent);
        fenwin_pump();
        core::ClearError();
    }
    FwWindow m_parent = nullptr;
};

TEST_F(PlotsInBox, EveryPlotStopsAlikeWhenItsGraphOrArraysGo) {
    for (const PlotCase& c : plot_cases()) {
        for (Meddling m : {Meddling::None, Meddling::CloseGraph, Meddling::DisposeArrays}) {
            if (m == Meddling::DisposeArrays && !c.reads_arrays) continue;
            SCOPED_TRACE(std::string(c.name) + (m == Meddling::None         ? ", left alone"
                                                : m == Meddling::CloseGraph ? ", graph closed"
                                                                            : ", arrays disposed"));
            VZGRAPH g = VZOPENGRAPH(m_parent, 5, 5, 200, 150, 2);
            ASSERT_NE(g, nullptr);
            // Misuse that the plot reports: an unknown scale type at the range fit, or a
            // wrong pip mode when it draws the axes (space views).
            VZSETGRAPHPARAM(g, 149, 9);
            VZSETGRAPHPARAM(g, 16, 5);
            VZSETGRAPHPARAM(g, 19, 5);
            VZSETGRAPHPARAM(g, 131, 7);
            // Delivers what opening the graph left pending while the handler is still disarmed;
            // otherwise an old message could use up its single action.
            fenwin_pump();
            handler.graph = g;
            handler.meddling = m;
            handler.acted = 0;
            handler.armed = true;
            fenwin_invalidate(VZGETGRAPHHWND(g)); // the repaint the box's loop dispatches
            const int boxes = boxes_shown();

            const int16_t result = c.plot(g);

            EXPECT_GT(boxes_shown(), boxes);
            EXPECT_EQ(handler.acted, 1) << "the box's loop dispatched no repaint";
            // The untouched run is the control: it shows that -1 comes from the lost graph or
            // arrays and not from the bad settings alone.
            if (m == Meddling::None)
                EXPECT_NE(result, -1);
            else
                EXPECT_EQ(result, -1);
            // Needed when no repaint came: the closing and pumping below could otherwise set the
            // handler off.
            handler.armed = false;
            if (handler.graph) VZCLOSEGRAPH(handler.graph);
            for (VZARRAY a : handler.arrays) VZDISPOSEARRAY(a);
            handler.arrays.clear();
            fenwin_pump();
        }
    }
}

} // namespace
} // namespace fenplot::abi
