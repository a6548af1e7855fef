// Exports that show the debug box while they work on a graph. The box runs a message loop;
// a repaint pending then reaches the parent, whose handler closes, resizes, restyles or
// replaces the graph before the box returns. The export must stop without touching the
// graph again (nothing more written, its failure value), and must go on as before when the
// handler leaves the graph alone.

#include "abi_support.h"

#include "core/grap_settings.h"
#include "core/graph_record.h"
#include "core/misuse.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace fenplot::abi {
namespace {

enum class Meddling { None, Close, Resize, Restyle, Replace };

const char* name_of(Meddling m) {
    switch (m) {
    case Meddling::None:
        return "none";
    case Meddling::Close:
        return "close";
    case Meddling::Resize:
        return "resize";
    case Meddling::Restyle:
        return "restyle";
    case Meddling::Replace:
        return "replace";
    }
    return "?";
}

core::GraphRecord* record_of(VZGRAPH graph) {
    return reinterpret_cast<core::GraphRecord*>(graph);
}

// What the parent's handler does on the first repaint notification after it is armed, and
// what the graph looked like right after it did so.
struct ParentHandler {
    bool armed = false;
    Meddling meddling = Meddling::None;
    FwWindow parent = nullptr;
    VZGRAPH graph = nullptr;       // the graph the export works on, null once closed
    VZGRAPH replacement = nullptr; // the graph opened in its place
    int acted = 0;
    grap::ScaleState scale_after{}; // of the graph that is left, once the handler acted
    bool linear_after = false;
};
ParentHandler handler;

void remember_scales(VZGRAPH graph) {
    handler.scale_after = record_of(graph)->grap.scale;
    handler.linear_after = record_of(graph)->grap.linear;
}

std::intptr_t parent_procedure(FwWindow window, std::uint32_t message, std::uintptr_t wparam,
                               std::intptr_t lparam) {
    if (message == 1039 && handler.armed) {
        handler.armed = false;
        ++handler.acted;
        // The notification carries the graph: also the one VZOPENGRAPH is still making.
        VZGRAPH g = reinterpret_cast<VZGRAPH>(lparam);
        handler.graph = g;
        switch (handler.meddling) {
        case Meddling::None:
            break;
        case Meddling::Close:
            VZCLOSEGRAPH(g);
            handler.graph = nullptr;
            break;
        case Meddling::Resize:
            VZRESIZE(g, 3, 3, 150, 110);
            remember_scales(g);
            break;
        case Meddling::Restyle:
            VZSKORPSTYLE(g, 2);
            remember_scales(g);
            break;
        case Meddling::Replace:
            VZCLOSEGRAPH(g);
            handler.graph = nullptr;
            // Often in the same heap block as the graph just freed.
            handler.replacement = VZOPENGRAPH(handler.parent, 0, 0, 180, 140, 2);
            remember_scales(handler.replacement);
            break;
        }
    }
    return fenwin_default_procedure(window, message, wparam, lparam);
}

// Each export that can reach the debug box while it holds a graph: how to bring it there
// and what it gives when it stops.
struct BoxCase {
    const char* name;
    std::function<void(VZGRAPH)> prepare; // settings that make the export report misuse
    std::function<void(VZGRAPH)> call;
    bool writes_scales; // when left alone, the export writes the scale state after the box
    const char* report; // the misuse it reports; null for the caller's own DEBUG text
};

// A graph whose next VZSETSCALES meets an unknown scale type after its ranges changed, so
// that finishing would write a new scale state.
void unknown_scale_type(VZGRAPH g) {
    VZSETGRAPHPARAM(g, 149, 9);
    VZSETRANGES(g, -3, 5, -2, 7);
}

// A window one pixel wide and high: no positive pixels per unit.
void no_plot_area(VZGRAPH g) {
    VZRESIZE(g, 5, 5, 1, 1);
}

const std::vector<BoxCase>& box_cases() {
    static const std::vector<BoxCase> cases = {
        {"VZSETSCALES unknown scale type", unknown_scale_type, [](VZGRAPH g) { VZSETSCALES(g); },
         true, "Unknown scale type"},
        {"VZSETSCALESABS unknown scale type", unknown_scale_type,
         [](VZGRAPH g) { VZSETSCALESABS(g); }, true, "Unknown scale type"},
        {"VZSETSCALES scale < 0", no_plot_area, [](VZGRAPH g) { VZSETSCALES(g); }, false,
         "scale < 0 error"},
        // Equal ends too large to widen: the axis ends cannot be set.
        {"VZSETSCALES set_ends para invalid", [](VZGRAPH g) { VZSETRANGES(g, 1e308, 1e308, 0, 1); },
         [](VZGRAPH g) { VZSETSCALES(g); }, false, "set_ends para invalid"},
        {"VZSETGRAPHCOLOR index out of range", [](VZGRAPH) {},
         [](VZGRAPH g) { VZSETGRAPHCOLOR(g, 99, 0x123456); }, false,
         "set graph color index out of range"},
        {"VZGETGRAPHCOLOR index out of range", [](VZGRAPH) {},
         [](VZGRAPH g) { EXPECT_EQ(VZGETGRAPHCOLOR(g, 99), 0u); }, false,
         "set graph color index out of range"},
        {"VZPLOTSYMBOL wrong symbol constant", [](VZGRAPH) {},
         [](VZGRAPH g) { VZPLOTSYMBOL(g, 0, 0, 10); }, false, "wrong symbol constant"},
        {"VZDRAWAXES wrong axis type", [](VZGRAPH g) { VZSETGRAPHPARAM(g, 131, 7); },
         [](VZGRAPH g) { VZDRAWAXES(g); }, false, "wrong axis type"},
        // The axis lines before the pips move the pen, which the scale state holds.
        {"VZDRAWAXES wrong pip mode", [](VZGRAPH g) { VZSETGRAPHPARAM(g, 16, 5); },
         [](VZGRAPH g) { VZDRAWAXES(g); }, true, "wrong pip mode"},
        {"VZGRAPHTITLE wrong title type", [](VZGRAPH) {},
         [](VZGRAPH g) { VZGRAPHTITLE(g, 3, "title"); }, false, "wrong title type"},
        {"DEBUG after an export on the graph", [](VZGRAPH) {},
         [](VZGRAPH g) {
             VZSETRANGES(g, 0, 1, 0, 1); // the graph is current when the box opens
             const VZPSTRING text = pstring("from the caller");
             DEBUG(&text);
         },
         false, nullptr},
    };
    return cases;
}

class GraphChangeInBox : public ::testing::Test {
protected:
    void SetUp() override {
        SETDEBUGMODE(1);
        handler = ParentHandler{};
        handler.parent = fenwin_create_main_window("box", 320, 240, parent_procedure);
        ASSERT_NE(handler.parent, nullptr);
    }
    void TearDown() override {
        handler.armed = false;
        fenwin_destroy_window(handler.parent); // closes what is left of the graphs
        fenwin_pump();
        handler = ParentHandler{};
        core::ClearError();
    }
};

TEST_F(GraphChangeInBox, ExportStopsWhenTheParentChangesTheGraph) {
    for (const BoxCase& c : box_cases()) {
        for (Meddling m : {Meddling::None, Meddling::Close, Meddling::Resize, Meddling::Restyle,
                           Meddling::Replace}) {
            SCOPED_TRACE(std::string(c.name) + ", parent " + name_of(m));
            VZGRAPH g = VZOPENGRAPH(handler.parent, 5, 5, 200, 150, 2);
            ASSERT_NE(g, nullptr);
            FwWindow window = VZGETGRAPHHWND(g);
            c.prepare(g);
            fenwin_pump();
            const grap::ScaleState before = record_of(g)->grap.scale;
            handler.meddling = m;
            handler.replacement = nullptr;
            handler.acted = 0;
            handler.armed = true;
            fenwin_invalidate(window); // the repaint that the box's loop dispatches
            const int boxes = boxes_shown();
            core::ClearError();

            c.call(g);

            EXPECT_EQ(boxes_shown(), boxes + 1);
            if (c.report) {
                EXPECT_EQ(core::last_misuse_text(), c.report);
            }
            EXPECT_EQ(handler.acted, 1) << "the box's loop dispatched no repaint";
            EXPECT_TRUE(no_internal_failure()) << core::error_text();
            VZGRAPH left = m == Meddling::Replace ? handler.replacement : handler.graph;
            // The current graph is a graph that exists, or none.
            core::GraphRecord* current = core::current_graph();
            EXPECT_TRUE(current == nullptr || current == record_of(left));
            if (m == Meddling::Close || m == Meddling::Replace) {
                EXPECT_FALSE(fenwin_is_window(window));
            }
            if (m == Meddling::None) {
                // Left alone, the export goes on after the box.
                const grap::ScaleState& after = record_of(g)->grap.scale;
                EXPECT_EQ(std::memcmp(&before, &after, sizeof before) != 0, c.writes_scales);
            } else if (left) {
                // Whatever is left holds what the handler made of it: the export wrote
                // nothing after the box.
                const grap::ScaleState& after = record_of(left)->grap.scale;
                EXPECT_EQ(std::memcmp(&handler.scale_after, &after, sizeof after), 0);
                EXPECT_EQ(record_of(left)->grap.linear, handler.linear_after);
                EXPECT_GT(VZWINDOWWIDTH(left), 0);
            }
            if (left) VZCLOSEGRAPH(left);
            fenwin_pump();
        }
    }
}

// The graph VZOPENGRAPH is making reports misuse from its first scale computation (a graph
// of one pixel); the parent's handler closes or replaces it during the box.
TEST_F(GraphChangeInBox, OpeningStopsWhenTheParentClosesTheNewGraph) {
    for (Meddling m : {Meddling::None, Meddling::Close, Meddling::Replace}) {
        SCOPED_TRACE(name_of(m));
        handler.meddling = m;
        handler.replacement = nullptr;
        handler.graph = nullptr;
        handler.acted = 0;
        handler.armed = true;
        const int boxes = boxes_shown();
        core::ClearError();
        VZGRAPH g = VZOPENGRAPH(handler.parent, 0, 0, 1, 1, 2);
        EXPECT_GT(boxes_shown(), boxes);
        EXPECT_EQ(handler.acted, 1);
        EXPECT_TRUE(no_internal_failure()) << core::error_text();
        if (m == Meddling::None) {
            EXPECT_NE(g, nullptr);
            EXPECT_EQ(g, handler.graph);
        } else {
            EXPECT_EQ(g, nullptr) << "a graph closed while it was being made is no graph";
        }
        if (g) VZCLOSEGRAPH(g);
        if (handler.replacement) VZCLOSEGRAPH(handler.replacement);
        fenwin_pump();
    }
}

} // namespace
} // namespace fenplot::abi
