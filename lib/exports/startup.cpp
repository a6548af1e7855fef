#include "exports/startup.h"

#include "core/last_error.h"
#include "core/library_state.h"
#include "eval/expression_unit.h"
#include "numerics/fft.h"
#include "window/colors.h"
#include "window/graph_window.h"

#include <cstdlib>

namespace fenplot::exports {

namespace {

bool g_started = false;
bool g_exit_procedure_installed = false;

void exit_procedure() {
    shutdown();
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
}

void shutdown() {
    if (!g_started) return;
    g_started = false;
    eval::expression_unit_shutdown();
    numerics::release_fft_tables();
    window::unregister_graph_window_class();
}

} // namespace fenplot::exports
