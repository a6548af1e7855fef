// Heap faults at every export of the export table: its ordinary row runs with the n-th
// allocation failing for n = 1, 2, ... until a run makes fewer allocations than n, once
// failing only that allocation and once failing every allocation from the n-th on. Both the
// library heap and operator new count (one counter). After each run everything it made is
// freed again and the same export, run without faults, gives the result it gave before.
// One test per section of the export table (and one for the entries outside it), so that
// ctest runs the sections side by side.

#include "export_rows.h"

#include <fenplot_plot.h>
#include <fenwin/display.h>
#include <fenwin/fenwin.h>
#include <fenwin/heap.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <new>
#include <string>
#include <utility>
#include <vector>

// The replacement operator new below takes its blocks from malloc, so free is the matching
// release; the compiler cannot see that pairing once it inlines the standard allocator.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

// The injection state; off unless a test arms it around one call.
struct Faults {
    bool armed = false;
    bool persistent = false; // every allocation from the n-th on fails
    unsigned long target = 0;
    unsigned long count = 0;
};
Faults g_faults;

// Counts an allocation and tells whether it fails.
bool allocation_fails() {
    if (!g_faults.armed) return false;
    ++g_faults.count;
    return g_faults.persistent ? g_faults.count >= g_faults.target
                               : g_faults.count == g_faults.target;
}

void* counted_malloc(std::size_t bytes) {
    if (allocation_fails()) return nullptr;
    return std::malloc(bytes ? bytes : 1);
}

} // namespace

// operator new of this test program, so that its allocations can fail on demand.
void* operator new(std::size_t bytes) {
    if (void* block = counted_malloc(bytes)) return block;
    throw std::bad_alloc();
}
void* operator new[](std::size_t bytes) {
    return operator new(bytes);
}
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept {
    return counted_malloc(bytes);
}
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept {
    return counted_malloc(bytes);
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete[](void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}

namespace fenplot::abi {
namespace {

// A result reduced to what must come out the same: its number, or whether a pointer is set.
template <typename R>
double outcome(R result) {
    if constexpr (std::is_pointer_v<R>)
        return result ? 1.0 : 0.0;
    else if constexpr (std::is_arithmetic_v<R>)
        return double(result);
    else
        return 0.0;
}

struct FaultTally {
    long sites = 0; // runs in which the armed allocation was reached and failed
    long runs = 0;
};

// One run of the export's ordinary row; faults armed at `target` when it is nonzero.
// Returns the outcome and sets `reached` when the armed allocation was made.
template <typename R, typename... A>
double run_once(const char* name, R (*function)(A...), FwWindow parent, unsigned long target,
                bool persistent, bool& reached) {
    RowObjects objects(parent);
    if (std::string_view(name) == "VZDISPOSEBLOCK") objects.block_taken = true;
    auto arguments = row_arguments(function, objects, 0, 0);
    core::ClearError();
    g_faults = Faults{target != 0, persistent, target, 0};
    fenwin::heap::set_fault_hook(allocation_fails);
    double result = 0;
    if constexpr (std::is_void_v<R>) {
        std::apply(function, arguments);
    } else {
        R value = std::apply(function, arguments);
        g_faults.armed = false;
        result = outcome(value);
        take_back(value);
    }
    g_faults.armed = false;
    fenwin::heap::set_fault_hook(nullptr);
    reached = target != 0 && g_faults.count >= target;
    return result;
}

// The faulted allocations go 1, 2, 3, ...; a sweep in `shards` parts takes every
// shards-th of them, from shard + 1 on, so that the parts can run side by side.
struct Shard {
    int index = 0;
    int count = 1;
};

template <typename R, typename... A>
void sweep_export(const char* name, R (*function)(A...), FwWindow parent, FaultTally& tally,
                  Shard shard = {}) {
    // Exports that end the program or wait for a person are left out; the debug box is
    // answered by the test responder.
    const std::string_view n(name);
    if (n == "SHOWABOUTBOX") return;
    bool reached = false;
    const double expected = run_once(name, function, parent, 0, false, reached);
    const std::size_t steady = fenwin::heap::live_blocks();
    for (bool persistent : {false, true}) {
        for (unsigned long target = shard.index + 1;; target += shard.count) {
            SCOPED_TRACE(std::string(name) +
                         (persistent ? " failing from allocation " : " failing allocation ") +
                         std::to_string(target));
            run_once(name, function, parent, target, persistent, reached);
            ++tally.runs;
            if (!reached) break;
            ++tally.sites;
            // The library works as before: the same call without faults, same result.
            bool unused = false;
            EXPECT_EQ(run_once(name, function, parent, 0, false, unused), expected);
            EXPECT_EQ(fenwin::heap::live_blocks(), steady) << "heap blocks left behind";
            if (::testing::Test::HasFailure() || target > 100000) return;
        }
    }
}

// Saving a graph that shows a little of everything, in the two vector formats.
int save_as(VZGRAPH graph, int format) {
    VZGPLINE(graph, 0, 0, 50, 40);
    VZGPCIRCLE(graph, 30, 30, 10, 1);
    VZGPTEXT(graph, 5, 5, "text");
    return fenplot_save_graph(graph, "saved", format);
}
int save_svg(VZGRAPH graph) {
    return save_as(graph, FENPLOT_FORMAT_SVG);
}
int save_pdf(VZGRAPH graph) {
    return save_as(graph, FENPLOT_FORMAT_PDF);
}

// The plot window at work: switched on with a redraw, a new view drawn, smooth rendering,
// a layout that follows the parent, a readout; each result folded into one number.
void redraw_a_line(VZGRAPH graph, const fenplot_view* view, void*) {
    VZCLEARWINDOW(graph);
    VZSETRANGES(graph, view->x_low, view->x_high, view->y_low, view->y_high);
    VZSETSCALES(graph);
    VZDRAWAXES(graph);
    VZMOVEABS(graph, view->x_low, view->y_low);
    VZDRAWABS(graph, view->x_high, view->y_high);
    VZGPTEXT(graph, 5, 5, "view");
    VZDISPATCHTOWINDOW(graph);
}
int plot_window_at_work(VZGRAPH graph) {
    int folded = fenplot_window_enable(graph, 1);
    folded = folded * 8 + (fenplot_window_set_redraw(graph, redraw_a_line, nullptr) + 4);
    folded = folded * 8 + (fenplot_window_set_smooth(graph, 1) + 4);
    fenplot_view view{0, 4, 0, 2, 0, 1, 0, 0, 0, 0};
    folded = folded * 8 + (fenplot_window_set_view(graph, &view) + 4);
    folded = folded * 8 + (fenplot_window_follow_parent(graph, 0, 0, 0.5, 0.5) + 4);
    char text[64];
    folded = folded * 8 + (fenplot_window_readout(graph, 10, 10, text, sizeof text) > 0);
    folded = folded * 8 + (fenplot_window_reset_view(graph) + 4);
    fenplot_window_follow_parent(graph, 0, 0, 0, 0);
    return folded;
}

// The plot window at screen scale 2: a top-level window of its own, a smooth graph drawn at
// the device scale and what the display shows of it read back.
int plot_window_at_scale_two(VZGRAPH) {
    fenwin::set_screen_scale(2);
    FwWindow top = fenwin_create_main_window("scale", 80, 60, fenwin_default_procedure);
    fenwin::set_screen_scale(0);
    if (!top) return -1;
    VZGRAPH graph = VZOPENGRAPH(top, 0, 0, 80, 60, 2);
    int folded = graph != nullptr;
    if (graph) {
        folded = folded * 8 + (fenplot_window_set_smooth(graph, 1) + 4);
        fenplot_view view{0, 4, 0, 2, 0, 1, 0, 0, 0, 0};
        redraw_a_line(graph, &view, nullptr);
        fenwin_pump();
        auto shown = fenwin::read_window_device_pixels(VZGETGRAPHHWND(graph));
        folded = folded * 8 + (shown && shown->width() == 160);
        VZCLOSEGRAPH(graph);
    }
    fenwin_destroy_window(top);
    return folded;
}

// fenwin's C API at work, as an embedding program calls it: a hidden window drawn in,
// shown, resized, given input, read, saved and destroyed, and a shown one made and closed;
// each result folded into one number.
int fenwin_api_at_work(VZWINDOW) {
    static std::uint32_t pixels[64 * 48];
    FwWindow window = fenwin_create_hidden_main_window("hidden", 40, 30, fenwin_default_procedure);
    int folded = window != nullptr;
    VZGRAPH graph = VZOPENGRAPH(window, 0, 0, 40, 30, 3);
    VZGPCOLORPIXEL(graph, 10, 10, VZRGB(255, 0, 0, 0));
    VZDISPATCHTOWINDOW(graph);
    folded = folded * 2 + (fenwin_show_window(window, 1) == 1);
    folded = folded * 2 + fenwin_inject_client_size(window, 64, 48);
    fenwin_pump();
    folded = folded * 2 + fenwin_inject_mouse_move(window, 5, 5);
    folded = folded * 2 + fenwin_inject_click(window, 6, 6);
    folded = folded * 2 + (fenwin_inject_key('A', 1) > 0);
    folded = folded * 2 + (fenwin_inject_text("ab\xe9") > 0);
    folded = folded * 2 + (fenwin_post_message(window, FENWIN_WM_USER, 1, 2) == 1);
    fenwin_send_message(window, FENWIN_WM_PAINT, 0, 0);
    folded = folded * 2 + fenwin_invalidate(window);
    fenwin_pump();
    int width = 0, height = 0;
    folded = folded * 2 + fenwin_client_size(window, &width, &height);
    folded =
        folded * 2 + (width == 64 && height == 48 && fenwin_read_pixels(window, pixels, 64, 48));
    folded = folded * 2 + (fenwin_pixel(window, 1, 1) != 0xFFFFFFFFu);
    folded = folded * 2 + fenwin_save_png(window, "window.png");
    folded = folded * 2 + (fenwin_show_window(window, 0) == 1);
    VZCLOSEGRAPH(graph);
    folded = folded * 2 + fenwin_destroy_window(window);
    FwWindow shown = fenwin_create_main_window("shown", 20, 10, fenwin_default_procedure);
    folded = folded * 2 + (shown != nullptr);
    folded = folded * 2 + fenwin_inject_close(shown);
    fenwin_pump();
    folded = folded * 2 + (fenwin_is_window(shown) == 0);
    fenwin_destroy_window(shown);
    fenwin_pump();
    return folded;
}

// The colour plots at work in one frame: a map, filled contours with lines, labels and a
// colour bar, a heat map as cells and as a smooth image, a shaded surface with light and
// mesh, and a legend of labelled curves; each result folded into one number. The steps
// run in this order on one graph, and the sweep of each step is a test of its own (so that
// ctest runs them side by side): the steps before it run with faults held off, the faults
// fall in the step, and when one fell there the steps after it go on under the same
// faults. Together the steps' sweeps make the sweep of the whole sequence.
struct ColorPlotWork {
    double x[4], y[3], z[4 * 3];
    fenplot_colormap* map = nullptr;
    fenplot_colormap* own = nullptr;
    int folded = 0;
};
using ColorPlotStep = void (*)(VZGRAPH graph, ColorPlotWork& work);
struct NamedColorPlotStep {
    const char* name;
    ColorPlotStep step;
    int shards; // the sweep of the step in this many parts, of about the same work
};

constexpr int color_plot_flags = FENPLOT_COLOR_BAR | FENPLOT_LEVEL_LINES | FENPLOT_LEVEL_LABELS;
void fold(ColorPlotWork& work, int result) {
    work.folded = work.folded * 16 + (result + 12);
}

const NamedColorPlotStep color_plot_steps[] = {
    {"maps",
     [](VZGRAPH, ColorPlotWork& work) {
         work.map = fenplot_colormap_named("viridis");
         const uint32_t stops[] = {0x0000FF, 0xFFFFFF, 0xFF0000};
         work.own = fenplot_colormap_from_stops(stops, nullptr, 3);
         work.folded = (work.map != nullptr) * 2 + (work.own != nullptr);
     },
     1},
    {"filled_contour",
     [](VZGRAPH graph, ColorPlotWork& w) {
         fold(w, fenplot_plot_filled_contour(graph, w.x, w.y, w.z, 4, 3, nullptr, 3, w.map,
                                             color_plot_flags, nullptr));
     },
     4},
    {"heat_map_cells",
     [](VZGRAPH graph, ColorPlotWork& w) {
         fold(w,
              fenplot_plot_heat_map(graph, w.x, w.y, w.z, 4, 3, w.own, FENPLOT_COLOR_BAR, nullptr));
     },
     3},
    {"heat_map_smooth",
     [](VZGRAPH graph, ColorPlotWork& w) {
         fold(w, fenplot_plot_heat_map(graph, w.x, w.y, w.z, 4, 3, w.map, FENPLOT_SMOOTH, nullptr));
     },
     1},
    {"shaded_surface",
     [](VZGRAPH graph, ColorPlotWork& w) {
         fold(w, fenplot_plot_shaded_surface(graph, w.x, w.y, w.z, 4, 3, w.map, nullptr,
                                             FENPLOT_LIGHT | FENPLOT_MESH, nullptr));
     },
     1},
    {"legend_and_maps_freed",
     [](VZGRAPH graph, ColorPlotWork& w) {
         fenplot_style style{};
         style.label = "sin";
         fold(w, fenplot_plot_curve(graph, w.x, w.z, 4, &style));
         fold(w, fenplot_legend(graph, 0));
         fenplot_colormap_free(w.own);
         fenplot_colormap_free(w.map);
     },
     1},
};
constexpr int color_plot_step_count = int(std::size(color_plot_steps));

// The whole sequence, with the faults of the run falling in step `Swept` only (see above).
template <int Swept>
int color_plots_at_work(VZGRAPH graph) {
    ColorPlotWork work;
    for (int i = 0; i < 4; ++i) work.x[i] = i;
    for (int j = 0; j < 3; ++j) work.y[j] = j;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 4; ++i) work.z[j * 4 + i] = std::sin(i) * std::cos(j / 2.0);
    const bool armed = g_faults.armed;
    g_faults.armed = false; // the steps before the swept one run without faults
    for (int step = 0; step < color_plot_step_count; ++step) {
        if (step == Swept) g_faults.armed = armed;
        color_plot_steps[step].step(graph, work);
        // A fault not reached in its step is left to the sweep of a later one.
        if (step == Swept && g_faults.count < g_faults.target) g_faults.armed = false;
    }
    g_faults.armed = armed;
    return work.folded;
}

template <int... Steps>
constexpr std::array<int (*)(VZGRAPH), sizeof...(Steps)>
color_plot_sweeps(std::integer_sequence<int, Steps...>) {
    return {&color_plots_at_work<Steps>...};
}
constexpr auto color_plot_sweep =
    color_plot_sweeps(std::make_integer_sequence<int, color_plot_step_count>());

// A section of the export table: the exports between its "// ---- title ----" line and
// its end line. The entries outside the table make a last section of their own.
struct Section {
    std::string title;
    std::vector<std::string> names;
};

constexpr const char* outside_table = "entries outside the export table";
constexpr const char* plain_plots_section = "plots of caller arrays";

std::vector<Section> table_sections() {
    std::vector<Section> sections;
    std::ifstream table(FENPLOT_SOURCE_DIR "/lib/exports/export_table.def");
    std::string line;
    while (std::getline(table, line)) {
        if (line.starts_with("// ---- end")) continue;
        if (line.starts_with("// ---- ")) {
            std::string title = line.substr(8, line.find(" (") - 8);
            if (title.ends_with(" ----")) title.resize(title.size() - 5);
            sections.push_back({title, {}});
        } else if (line.starts_with("FENPLOT_EXPORT(") && !sections.empty()) {
            std::size_t open = line.find('(') + 1;
            sections.back().names.push_back(line.substr(open, line.find(',') - open));
        }
    }
    sections.push_back({outside_table, {}});
    sections.push_back({plain_plots_section, {}});
    return sections;
}

void PrintTo(const Section& section, std::ostream* out) {
    *out << section.title;
}

std::string test_name(const ::testing::TestParamInfo<Section>& info) {
    std::string name;
    for (char c : info.param.title) name += std::isalnum((unsigned char)c) ? c : '_';
    return name;
}

bool in_section(const Section& section, const char* name) {
    return std::find(section.names.begin(), section.names.end(), name) != section.names.end();
}

class HeapFaults : public LiveGraph, public ::testing::WithParamInterface<Section> {};

TEST(HeapFaultSections, EveryExportIsInOneSection) {
    const std::vector<Section> sections = table_sections();
    auto sections_of = [&](const char* name) {
        return std::count_if(sections.begin(), sections.end(),
                             [&](const Section& section) { return in_section(section, name); });
    };
#define FENPLOT_EXPORT(NAME, NUMBER) EXPECT_EQ(sections_of(#NAME), 1) << #NAME;
#include "exports/export_table.def"
#undef FENPLOT_EXPORT
}

// The colour plots on their own, step by step and in shards, so that they run beside the
// sections.
struct ColorPlotPart {
    int step;
    Shard shard;
};

std::vector<ColorPlotPart> color_plot_parts() {
    std::vector<ColorPlotPart> parts;
    for (int step = 0; step < color_plot_step_count; ++step)
        for (int shard = 0; shard < color_plot_steps[step].shards; ++shard)
            parts.push_back({step, {shard, color_plot_steps[step].shards}});
    return parts;
}

void PrintTo(const ColorPlotPart& part, std::ostream* out) {
    *out << color_plot_steps[part.step].name << " " << part.shard.index + 1 << "/"
         << part.shard.count;
}

class ColorPlotHeapFaults : public LiveGraph,
                            public ::testing::WithParamInterface<ColorPlotPart> {};

TEST_P(ColorPlotHeapFaults, SurviveEveryFailedAllocation) {
    const ColorPlotPart& part = GetParam();
    FaultTally tally;
    const std::string name =
        std::string("colour plots at work, step ") + color_plot_steps[part.step].name;
    sweep_export(name.c_str(), color_plot_sweep[part.step], m_parent, tally, part.shard);
    std::cout << name << " " << part.shard.index + 1 << "/" << part.shard.count
              << ": allocation sites failed: " << tally.sites << " in " << tally.runs << " runs\n";
    EXPECT_GT(tally.sites, 0);
}

INSTANTIATE_TEST_SUITE_P(Steps, ColorPlotHeapFaults, ::testing::ValuesIn(color_plot_parts()),
                         [](const ::testing::TestParamInfo<ColorPlotPart>& info) {
                             const ColorPlotPart& part = info.param;
                             return std::string(color_plot_steps[part.step].name) + "_" +
                                    std::to_string(part.shard.index + 1) + "_of_" +
                                    std::to_string(part.shard.count);
                         });

// fenwin's own C API beside the sections.
class FenwinApiHeapFaults : public LiveGraph {};

TEST_F(FenwinApiHeapFaults, SurviveEveryFailedAllocation) {
    ScratchFolder scratch;
    EXPECT_EQ(fenwin_api_at_work(m_parent), (1 << 18) - 1) << "every step works without faults";
    FaultTally tally;
    sweep_export("fenwin C API at work", &fenwin_api_at_work, m_parent, tally);
    std::cout << "fenwin C API: allocation sites failed: " << tally.sites << " in " << tally.runs
              << " runs\n";
    EXPECT_GT(tally.sites, 0);
}

TEST_P(HeapFaults, EveryExportSurvivesEveryFailedAllocation) {
    const Section& section = GetParam();
    FaultTally tally;
#define FENPLOT_EXPORT(NAME, NUMBER)                                                               \
    if (in_section(section, #NAME)) sweep_export(#NAME, &NAME, m_parent, tally);
#include "exports/export_table.def"
#undef FENPLOT_EXPORT
    if (section.title == outside_table) {
        sweep_export("fenplot_expr_compile", &fenplot_expr_compile, m_parent, tally);
        sweep_export("fenplot_expr_eval_xyz", &fenplot_expr_eval_xyz, m_parent, tally);
        sweep_export("fenplot_last_error_message", &fenplot_last_error_message, m_parent, tally);
        {
            ScratchFolder scratch;
            sweep_export("save as SVG", &save_svg, m_parent, tally);
            sweep_export("save as PDF", &save_pdf, m_parent, tally);
            sweep_export("plot window at work", &plot_window_at_work, m_parent, tally);
            sweep_export("plot window at scale 2", &plot_window_at_scale_two, m_parent, tally);
        }
    }
    // The plots of fenplot_plot.h share their frame and working memory: one of each kind.
    if (section.title == plain_plots_section)
        for_each_plot_entry([&](const char* name, auto function) {
            const std::string_view n(name);
            if (n == "fenplot_set_title" || n == "fenplot_plot_curve" ||
                n == "fenplot_plot_contour" || n == "fenplot_plot_histogram_edges" ||
                n == "fenplot_plot_surface_expr" || n == "fenplot_plot_filled_contour_strided")
                sweep_export(name, function, m_parent, tally);
        });
    std::cout << section.title << ": allocation sites failed: " << tally.sites << " in "
              << tally.runs << " runs\n";
    EXPECT_GT(tally.runs, 0) << "no export swept";

    VZGRAPH graph = VZOPENGRAPH(m_parent, 0, 0, 60, 60, 2);
    ASSERT_NE(graph, nullptr);
    VZGPFILL(graph, 0, 0, 59, 59, VZRGB(0, 0, 255, 0), 1);
    fenwin_pump();
    EXPECT_EQ(fenwin_pixel(m_parent, 10, 10), VZRGB(0, 0, 255, 0));
    VZCLOSEGRAPH(graph);
}

INSTANTIATE_TEST_SUITE_P(ExportTableSections, HeapFaults, ::testing::ValuesIn(table_sections()),
                         test_name);

} // namespace
} // namespace fenplot::abi
