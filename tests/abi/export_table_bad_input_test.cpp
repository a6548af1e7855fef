// Every export of the export table against bad input, with the rows made from the table
// itself: each export's parameter types (read off its declaration in fenplot.h) choose the
// values it is fed, so an export added to the table is covered without a line here. Each
// row changes one argument to one bad value and keeps the others ordinary; it runs on fresh
// handles, and afterwards everything the row made is freed again.
//
// Bad values per type: NULL, closed and foreign handles of each kind; 16-bit numbers at
// -32768, -1, 0, 1, the array and ODE limits and 32767; non-finite, huge and subnormal
// reals; empty, 255-, 256- and megabyte-long texts and texts of control and high bytes.

#include "export_rows.h"

#include <fenwin/fenwin.h>
#include <fenwin/heap.h>

#include <array>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace fenplot::abi {
namespace {

// The exports are dealt out to a few tests, every shard-count-th export to each, so that
// ctest runs them side by side; each row is independent of the others.
constexpr int shard_count = 6;

struct Tally {
    int shard = 0;
    int seen = 0; // exports dealt so far, this shard's and the others'
    int exports = 0;
    long rows = 0;
};

// Runs export `name` once with argument `varied` at its `index`-th value, every other one
// at its ordinary value.
template <typename R, typename... A>
void run_row(const char* name, R (*function)(A...), FwWindow parent, std::size_t varied,
             std::size_t index) {
    RowObjects objects(parent);
    // Blocks have no registry: the row's block is freed once, by whoever frees it.
    if (std::string_view(name) == "VZDISPOSEBLOCK" && !(varied == 0 && index != 0))
        objects.block_taken = true;
    core::ClearError();
    if constexpr (std::is_void_v<R>) {
        std::apply(function, row_arguments(function, objects, varied, index));
    } else {
        take_back(std::apply(function, row_arguments(function, objects, varied, index)));
    }
    EXPECT_TRUE(no_internal_failure()) << core::error_text();
}

template <typename R, typename... A>
void run_export(const char* name, R (*function)(A...), FwWindow parent, Tally& tally) {
    if (tally.seen++ % shard_count != tally.shard) return;
    ++tally.exports;
    RowObjects probe(parent);
    const std::size_t counts[] = {values_of<A>(probe).size()..., 0};
    // The ordinary row, then each argument through its values.
    for (std::size_t varied = 0; varied < sizeof...(A) || (varied == 0 && sizeof...(A) == 0);
         ++varied) {
        const std::size_t first = varied == 0 ? 0 : 1;
        const std::size_t count = sizeof...(A) == 0 ? 1 : counts[varied];
        for (std::size_t index = first; index < count; ++index) {
            SCOPED_TRACE(std::string(name) + " argument " + std::to_string(varied + 1) + " value " +
                         std::to_string(index));
            // Twice: the second run must end with the heap as the first left it (a cache the
            // library keeps, such as the last compiled expression, is not a leak).
            run_row(name, function, parent, varied, index);
            const std::size_t after_first = fenwin::heap::live_blocks();
            run_row(name, function, parent, varied, index);
            EXPECT_EQ(fenwin::heap::live_blocks(), after_first) << "heap blocks left behind";
            ++tally.rows;
            if (::testing::Test::HasFatalFailure()) return;
        }
        if (sizeof...(A) == 0) break;
    }
}

class ExportTableBadInput : public LiveGraph, public ::testing::WithParamInterface<int> {};

TEST_P(ExportTableBadInput, EveryExportTakesEveryBadArgument) {
    Tally tally;
    tally.shard = GetParam();
#define FENPLOT_EXPORT(NAME, NUMBER) run_export(#NAME, &NAME, m_parent, tally);
#include "exports/export_table.def"
#undef FENPLOT_EXPORT
    // The lower-case entries of fenplot_eval.h.
    run_export("fenplot_expr_compile", &fenplot_expr_compile, m_parent, tally);
    run_export("fenplot_expr_free", &fenplot_expr_free, m_parent, tally);
    run_export("fenplot_expr_eval", &fenplot_expr_eval, m_parent, tally);
    run_export("fenplot_expr_eval_x", &fenplot_expr_eval_x, m_parent, tally);
    run_export("fenplot_expr_eval_xy", &fenplot_expr_eval_xy, m_parent, tally);
    run_export("fenplot_expr_eval_xyz", &fenplot_expr_eval_xyz, m_parent, tally);
    run_export("fenplot_last_error_code", &fenplot_last_error_code, m_parent, tally);
    run_export("fenplot_last_error_flag", &fenplot_last_error_flag, m_parent, tally);
    run_export("fenplot_last_error_message", &fenplot_last_error_message, m_parent, tally);
    run_export("fenplot_last_error_clear", &fenplot_last_error_clear, m_parent, tally);
    {
        // The entries of fenplot_output.h.
        ScratchFolder scratch;
        run_export("fenplot_save_graph", &fenplot_save_graph, m_parent, tally);
        run_export("fenplot_save_graph_scaled", &fenplot_save_graph_scaled, m_parent, tally);
        run_export("fenplot_set_recording", &fenplot_set_recording, m_parent, tally);
        run_export("fenplot_set_recording_default", &fenplot_set_recording_default, m_parent,
                   tally);
        fenplot_set_recording_default(1);
        run_export("fenplot_output_message", &fenplot_output_message, m_parent, tally);
        // The entries of fenplot_window.h (the save dialog is answered headless and writes
        // into the scratch folder).
        run_export("fenplot_window_enable", &fenplot_window_enable, m_parent, tally);
        run_export("fenplot_window_set_redraw", &fenplot_window_set_redraw, m_parent, tally);
        run_export("fenplot_window_get_view", &fenplot_window_get_view, m_parent, tally);
        run_export("fenplot_window_set_view", &fenplot_window_set_view, m_parent, tally);
        run_export("fenplot_window_reset_view", &fenplot_window_reset_view, m_parent, tally);
        run_export("fenplot_window_redraw", &fenplot_window_redraw, m_parent, tally);
        run_export("fenplot_window_set_smooth", &fenplot_window_set_smooth, m_parent, tally);
        run_export("fenplot_window_set_scale", &fenplot_window_set_scale, m_parent, tally);
        run_export("fenplot_window_scale", &fenplot_window_scale, m_parent, tally);
        run_export("fenplot_window_readout", &fenplot_window_readout, m_parent, tally);
        run_export("fenplot_window_status", &fenplot_window_status, m_parent, tally);
        run_export("fenplot_window_save", &fenplot_window_save, m_parent, tally);
        run_export("fenplot_window_follow_parent", &fenplot_window_follow_parent, m_parent, tally);
        run_export("fenplot_set_interrupt_poll", &fenplot_set_interrupt_poll, m_parent, tally);
        fenplot_set_interrupt_poll(nullptr, nullptr);
        run_export("fenplot_window_message", &fenplot_window_message, m_parent, tally);
        run_export("fenplot_window_set_screen_scale", &fenplot_window_set_screen_scale, m_parent,
                   tally);
        fenplot_window_set_screen_scale(0);
    }
    // The entries of fenplot_plot.h.
    for_each_plot_entry(
        [&](const char* name, auto function) { run_export(name, function, m_parent, tally); });
    std::cout << "bad-input rows of shard " << tally.shard + 1 << " of " << shard_count << ": "
              << tally.rows << " over " << tally.exports << " of " << tally.seen << " exports\n";
    EXPECT_GT(tally.exports, 0);
    RecordProperty("rows", std::to_string(tally.rows));

    // The library works as before: a fresh graph draws.
    SETDEBUGMODE(1);
    VZGRAPH graph = VZOPENGRAPH(m_parent, 0, 0, 60, 60, 2);
    ASSERT_NE(graph, nullptr);
    VZGPFILL(graph, 0, 0, 59, 59, VZRGB(0, 255, 0, 0), 1);
    fenwin_pump();
    EXPECT_EQ(fenwin_pixel(m_parent, 10, 10), VZRGB(0, 255, 0, 0));
    VZCLOSEGRAPH(graph);
}

INSTANTIATE_TEST_SUITE_P(Shards, ExportTableBadInput, ::testing::Range(0, shard_count),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param + 1) + "_of_" +
                                    std::to_string(shard_count);
                         });

} // namespace
} // namespace fenplot::abi
