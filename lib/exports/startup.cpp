#include "exports/startup.h"

#include "core/last_error.h"
#include "core/library_state.h"
#include "eval/expression_unit.h"
#include "numerics/fft.h"
#include "window/colors.h"
#include "window/graph_window.h"

#include <fenwin/display.h>

#include <cstdlib>

namespace fenplot::exports {

namespace {

bool g_started = false;
bool g_exit_procedure_installed = false;

void exit_procedure() {
    shutdown();
}

// fenwin's exit step: the graphs go before fenwin destroys the windows they live in.
void close_graphs_at_exit() {
    try {
        window::close_every_graph();
    } catch (...) {}
}

void start_utility_unit() {
    core::LibraryState& state = core::library_state();
    state.standard_colors = window::compute_standard_colors();
    core::ClearError();
}

} // namespace

void startup() {
    if (g_started) return;
    g_started = true;
    // The run time's heap (fenwin::heap) needs no start-up of its own.
    start_utility_unit();
    eval::expression_unit_startup();
    if (!window::register_graph_window_class()) std::exit(255);
    // The number-format, user-coordinate, plot and numerics units keep no state that needs
    // setting up.
    eval::enter_builtin_names();
    // Runs before the run time's own exit work (atexit handlers run in reverse order), also
    // for programs that link the static libraries.
    if (!g_exit_procedure_installed) {
        g_exit_procedure_installed = true;
        std::atexit(exit_procedure);
    }
    fenwin::add_exit_step(close_graphs_at_exit);
}

void shutdown() {
    if (!g_started) return;
    g_started = false;
    // Graph windows run the library's code: none may outlive it (unloaded with windows
    // still open, the program goes on).
    fenwin::remove_exit_step(close_graphs_at_exit);
    close_graphs_at_exit();
    eval::expression_unit_shutdown();
    numerics::release_fft_tables();
    window::unregister_graph_window_class();
}

} // namespace fenplot::exports
