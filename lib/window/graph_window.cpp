#include "window/graph_window.h"

#include "core/current_graph.h"
#include "core/escaped_exception.h"
#include "core/graph_registry.h"
#include "core/library_module.h"
#include "core/library_state.h"
#include "window/graph_output.h"
#include "window/style.h"
#include "window/surfaces.h"

#include <fenwin/window.h>

#include <cstdlib>

namespace fenplot::window {

using core::GraphRecord;

namespace {

GraphWindowHooks g_hooks;

constexpr int graph_word = 0; // the window's extra word holding its graph handle

fenwin::LParam handle_param(const GraphRecord* graph) {
    return fenwin::LParam(reinterpret_cast<std::intptr_t>(graph));
}

FwCursor load_cursor(int shape) {
    switch (shape) {
    case 2:
        return fenwin::LoadCursor(nullptr, fenwin::IDC_WAIT);
    case 3:
        return fenwin::LoadCursor(nullptr, fenwin::IDC_CROSS);
    case 4:
        return fenwin::LoadCursor(core::library_module(), "VzHand");
    case 5:
        return fenwin::LoadCursor(nullptr, fenwin::IDC_IBEAM);
    default:
        return fenwin::LoadCursor(nullptr, fenwin::IDC_ARROW);
    }
}

void set_shape_cursor(GraphRecord& graph) {
    int shape = graph.mouse_shape;
    if (shape >= 1 && shape <= 6) fenwin::SetCursor(graph.cursors[std::size_t(shape - 1)]);
}

// Puts back what the library displaced, deletes its own objects and surfaces, destroys
// the window if it still exists and frees the record.
void destroy_record(GraphRecord* graph) {
    destroy_surfaces(*graph);
    if (graph->window) {
        FwWindow window = graph->window;
        graph->window = nullptr;
        fenwin::SetWindowLong(window, graph_word, 0);
        fenwin::DestroyWindow(window);
    }
    GraphRecord::dispose(graph);
}

// After a notification the parent may have closed the graph: the record is still there
// only while the window is.
GraphRecord* still_open(FwWindow window) {
    return fenwin::IsWindow(window) ? graph_of_window(window) : nullptr;
}

// Sends a notification to the route window. A route that leads back to this graph (its
// own window, or graphs routed to each other) would send for ever: while one notification
// to the route is under way, the graph sends none further.
void send_to_route(FwWindow window, GraphRecord& graph, std::uint32_t message,
                   fenwin::WParam wparam) {
    if (!graph.route_window || graph.routing) return;
    graph.routing = true;
    fenwin::SendMessage(graph.route_window, message, wparam, handle_param(&graph));
    if (GraphRecord* still = still_open(window)) still->routing = false;
}

fenwin::LResult on_paint(FwWindow window, GraphRecord* graph, fenwin::WParam wparam) {
    fenwin::PaintRecord paint;
    fenwin::BeginPaint(window, &paint);
    // Painting ends whatever happens, so that the window does not stay invalid.
    struct PaintEnd {
        FwWindow window;
        fenwin::PaintRecord* paint;
        ~PaintEnd() { fenwin::EndPaint(window, paint); }
    } end{window, &paint};
    if (graph) {
        const fenwin::Rect update{paint.left, paint.top, paint.right, paint.bottom};
        if (!(g_hooks.paint && g_hooks.paint(*graph, update)))
            redraw_to_rect(paint.left, paint.top, paint.right, paint.bottom);
        graph->last_paint = paint;
        fenwin::SendMessage(fenwin::GetParent(window), repainted_message, wparam,
                            handle_param(graph));
        graph = still_open(window);
        if (graph) send_to_route(window, *graph, fenwin::WM_PAINT, wparam);
    }
    return 0;
}

fenwin::LResult on_mouse(FwWindow window, GraphRecord* graph, std::uint32_t message,
                         fenwin::WParam wparam, fenwin::LParam lparam) {
    if (graph) {
        if (message == fenwin::WM_MOUSEMOVE) set_shape_cursor(*graph);
        graph->mouse_x = fenwin::LOWORD(lparam);
        graph->mouse_y = fenwin::HIWORD(lparam);
        fenwin::SendMessage(fenwin::GetParent(window), message + parent_mouse_offset, wparam,
                            handle_param(graph));
        graph = still_open(window);
        if (graph) send_to_route(window, *graph, message, wparam);
        graph = still_open(window);
        if (graph && g_hooks.mouse) {
            core::set_current_graph(graph);
            g_hooks.mouse(*graph, message, wparam, lparam);
        }
    }
    return fenwin::DefWindowProc(window, message, wparam, lparam);
}

fenwin::LResult handle_message(FwWindow window, std::uint32_t message, fenwin::WParam wparam,
                               fenwin::LParam lparam) {
    GraphRecord* graph = graph_of_window(window);
    core::set_current_graph(graph);
    switch (message) {
    case fenwin::WM_PAINT: {
        const fenwin::LResult result = on_paint(window, graph, wparam);
        if (g_hooks.shown && (graph = still_open(window))) {
            core::set_current_graph(graph);
            const fenwin::PaintRecord& paint = graph->last_paint;
            g_hooks.shown(*graph, {paint.left, paint.top, paint.right, paint.bottom},
                          GraphWindowHooks::Shown::Repainted);
        }
        return result;
    }
    case fenwin::WM_MOUSEWHEEL:
        if (graph && g_hooks.mouse) g_hooks.mouse(*graph, message, wparam, lparam);
        return fenwin::DefWindowProc(window, message, wparam, lparam);
    case fenwin::WM_KEYDOWN:
    case fenwin::WM_KEYUP:
    case fenwin::WM_CHAR:
        if (graph && g_hooks.key && g_hooks.key(*graph, message, wparam)) return 0;
        return fenwin::DefWindowProc(window, message, wparam, lparam);
    case fenwin::WM_DESTROY:
        if (graph && g_hooks.destroyed) g_hooks.destroyed(*graph);
        if (graph) {
            graph->window = nullptr;
            fenwin::SetWindowLong(window, graph_word, 0);
            destroy_record(graph);
        }
        return 0;
    default:
        if (message >= fenwin::WM_MOUSEFIRST && message <= fenwin::WM_MOUSELAST)
            return on_mouse(window, graph, message, wparam, lparam);
        return fenwin::DefWindowProc(window, message, wparam, lparam);
    }
}

// The procedure runs inside the caller's message loop, which may be C: nothing is thrown
// out of it; a failure is recorded as the exports record theirs.
fenwin::LResult graph_window_procedure(FwWindow window, std::uint32_t message,
                                       fenwin::WParam wparam, fenwin::LParam lparam) noexcept {
    try {
        return handle_message(window, message, wparam, lparam);
    } catch (...) {
        core::record_escaped_exception();
    }
    return 0;
}

bool g_class_registered = false;

} // namespace

void set_graph_window_hooks(const GraphWindowHooks& hooks) {
    g_hooks = hooks;
}

const GraphWindowHooks& graph_window_hooks() {
    return g_hooks;
}

GraphRecord* graph_of_window(FwWindow window) {
    // Only graph windows run the procedure that asks, also after the class is unregistered.
    if (!window) return nullptr;
    return reinterpret_cast<GraphRecord*>(fenwin::GetWindowLong(window, graph_word));
}

bool register_graph_window_class() {
    if (g_class_registered) return true;
    FwModule module = core::library_module();
    if (!module) return false;
    fenwin::WindowClass window_class;
    window_class.style = fenwin::CS_OWNDC | fenwin::CS_DBLCLKS;
    window_class.procedure = graph_window_procedure;
    window_class.class_extra = 0;
    window_class.window_extra = 4;
    window_class.instance = module;
    window_class.icon = fenwin::LoadIcon(module, "SKORP");
    window_class.cursor = nullptr;
    window_class.background = std::nullopt;
    window_class.class_name = graph_class_name;
    g_class_registered = fenwin::RegisterClass(window_class);
    if (!g_class_registered) {
        // The class of an earlier load of the library (unloaded and loaded again) is still
        // in the module, with that load's procedure: replace it.
        fenwin::UnregisterClass(graph_class_name, module);
        g_class_registered = fenwin::RegisterClass(window_class);
    }
    return g_class_registered;
}

void unregister_graph_window_class() {
    if (!g_class_registered) return;
    // Graph windows still open keep their class and procedure; no new ones can be made.
    fenwin::UnregisterClass(graph_class_name, core::library_module());
    g_class_registered = false;
}

std::int16_t set_mouse_shape(GraphRecord& graph, int shape) {
    std::int16_t previous = graph.mouse_shape;
    if (shape == 6) shape = 1;
    if (shape < 1 || shape > 5) return previous;
    FwCursor& cursor = graph.cursors[std::size_t(shape - 1)];
    if (!cursor) cursor = load_cursor(shape);
    graph.mouse_shape = std::int16_t(shape);
    fenwin::SetCursor(cursor);
    return previous;
}

namespace {

// Steps of opening after the window exists: surfaces and bitmaps, cursor, style, the
// caller's defaults, showing, the first clear and the caller's first scales. From here on
// the window owns the record (its destruction frees it).
GraphRecord* finish_opening(GraphRecord* graph, FwWindow window, std::uint16_t flags,
                            const OpeningSteps& steps) {
    graph->window = window;
    fenwin::SetWindowLong(window, graph_word, reinterpret_cast<std::intptr_t>(graph));
    graph->surfaces[core::window_surface] = fenwin::GetDC(window);
    if (!graph->surfaces[core::window_surface] || !make_memory_bitmaps(*graph)) {
        fenwin::DestroyWindow(window);
        return nullptr;
    }
    start_recording(*graph);

    core::set_current_graph(graph);
    graph->cell_metrics_valid = false;
    graph->route_window = nullptr;
    graph->cursors = {};
    graph->mouse_shape = 1;
    set_mouse_shape(*graph, 6);
    apply_style_block(graph->style);
    if (steps.reset_defaults) steps.reset_defaults();
    fenwin::BringWindowToTop(graph->window);
    if (!(flags & flag_hidden)) fenwin::ShowWindow(graph->window, fenwin::SW_SHOW);
    // Showing may have painted and run the parent's handler, which may call exports, even
    // close this graph.
    if (!fenwin::IsWindow(window)) return nullptr;
    core::set_current_graph(graph);
    clear_window();
    dispatch_to_window();
    if (steps.first_scales) steps.first_scales();
    return graph;
}

} // namespace

GraphRecord* open_graph_window(FwWindow parent, int x, int y, int width, int height,
                               std::uint16_t flags, const OpeningSteps& steps) {
    core::LibraryState& state = core::library_state();
    core::StyleBlock block = style_block(0);
    block.default_drawing_mode =
        core::drawing_mode_of(flags & flag_mode_mask).value_or(core::DrawingMode::Foreground);

    GraphRecord* graph = GraphRecord::create();
    if (!graph) return nullptr;
    auto positive = [](int side) { return std::int16_t(std::min(std::abs(side), 32767)); };
    graph->style = block;
    graph->client_width = positive(width);
    graph->client_height = positive(height);
    graph->drawing_mode = graph->style.default_drawing_mode;

    state.creation_border = (flags & flag_border) != 0;
    std::uint32_t style = fenwin::WS_CHILD | fenwin::WS_CLIPSIBLINGS | fenwin::WS_CLIPCHILDREN;
    if (state.creation_border) style |= fenwin::WS_BORDER;
    FwWindow window = nullptr;
    try {
        window = fenwin::CreateWindow(graph_class_name, graph_caption, style, x, y,
                                      graph->client_width, graph->client_height, parent, nullptr,
                                      core::library_module(), nullptr, 0);
    } catch (...) {
        state.creation_border = false;
        GraphRecord::dispose(graph);
        throw;
    }
    state.creation_border = false;
    if (!window) {
        GraphRecord::dispose(graph);
        return nullptr;
    }
    try {
        return finish_opening(graph, window, flags, steps);
    } catch (...) {
        // The caller gets no handle: the half-made graph goes again.
        if (fenwin::IsWindow(window)) fenwin::DestroyWindow(window);
        throw;
    }
}

void close_graph(GraphRecord* graph) {
    if (!graph) return;
    GraphRecord* current = core::current_graph();
    // The current graph may go with this one (a graph opened inside its window); window
    // handles are never reused, so its window tells whether its record is still there.
    FwWindow current_window = current && current != graph ? current->window : nullptr;
    // The window's destruction frees the record (WM_DESTROY).
    fenwin::DestroyWindow(graph->window);
    core::set_current_graph(current_window && fenwin::IsWindow(current_window) ? current : nullptr);
}

void close_every_graph() {
    while (GraphRecord* graph = core::any_live_graph()) {
        if (graph->window && fenwin::IsWindow(graph->window)) {
            close_graph(graph);
            if (core::any_live_graph() != graph) continue;
        }
        // No window to take it along (its destruction was under way when the program
        // ended): the record goes by itself.
        graph->window = nullptr;
        destroy_record(graph);
    }
    core::set_current_graph(nullptr);
}

bool resize_graph(int x, int y, int width, int height) {
    GraphRecord* graph = core::current_graph();
    if (!graph) return false;
    FwWindow window = graph->window;
    auto positive = [](int side) { return std::min(std::abs(side), 32767); };
    fenwin::MoveWindow(window, x, y, positive(width), positive(height), fenwin::Repaint::Yes);
    if (!fenwin::IsWindow(window)) return false;
    core::set_current_graph(graph);
    fenwin::Rect client;
    if (fenwin::GetClientRect(window, &client)) {
        graph->client_width = std::int16_t(std::clamp(client.right, 0, 32767));
        graph->client_height = std::int16_t(std::clamp(client.bottom, 0, 32767));
    }
    bool made = remake_memory_bitmaps(*graph);
    attach_recorder(*graph); // the picture's new size
    clear_window();
    dispatch_to_window();
    return made;
}

} // namespace fenplot::window
