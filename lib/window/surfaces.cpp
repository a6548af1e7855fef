#include "window/surfaces.h"

#include "core/current_graph.h"
#include "core/library_state.h"
#include "window/graph_output.h"
#include "window/graph_window.h"
#include "window/primitives.h"
#include "window/style.h"

#include <fenwin/window.h>

#include <algorithm>
#include <cmath>

namespace fenplot::window {

using core::GraphRecord;

namespace {

// Pixels that a bitmap may have beyond the client area. Creation adds all of it, a resize adds
// half, and a bitmap with more excess than this is replaced.
constexpr std::int64_t spare_area = 80000;
// The sizes are stored in the record as 16-bit integers, so a larger side would not survive the
// cast.
constexpr std::int32_t max_bitmap_side = 32767;

// w * f rounded to the nearest integer, halves to even, kept to 1..32767.
std::int32_t scaled_side(int side, double factor) {
    double scaled = std::nearbyint(double(side) * factor);
    // The clamp comes before the cast, so a huge product never reaches the integer conversion.
    return std::int32_t(std::clamp(scaled, 1.0, double(max_bitmap_side)));
}

fenwin::Size scaled_size(int width, int height, double factor) {
    return {scaled_side(width, factor), scaled_side(height, factor)};
}

// The drawing bitmap is the source of dispatches and of the repaint in modes 2 and 4.
fenwin::DeviceContext* repaint_source(const GraphRecord& graph) {
    switch (graph.drawing_mode) {
    case core::DrawingMode::Autoredraw:
    case core::DrawingMode::Delayredraw:
        return graph.surfaces[core::drawing_bitmap];
    // Background repaints from what was last dispatched, so drawing that is still pending in the
    // drawing bitmap does not appear early.
    case core::DrawingMode::Background:
        return graph.surfaces[core::screen_copy_bitmap];
    default:
        return nullptr;
    }
}

// Copies (x, y, width, height) from one surface to the same place of another.
void copy_rect(fenwin::DeviceContext* to, const fenwin::DeviceContext* from, int x, int y,
               int width, int height) {
    // A null surface is an ordinary case here: Foreground has no repaint source, and a zero width
    // or height means an empty area.
    if (!to || !from || width <= 0 || height <= 0) return;
    to->bit_blt({x, y}, {width, height}, *from, {x, y}, fenwin::BlitOp::Copy);
}

// A dispatch or redraw into the window is shown at once (and paced on a display).
void present(const GraphRecord& graph) {
    if (graph.surfaces[core::window_surface])
        fenwin::present_dc_now(graph.surfaces[core::window_surface]);
}

// The context goes into the record even when the bitmap fails, so that destroy_surfaces finds it.
// Low memory gives false although the surface is then complete.
bool make_memory_surface(GraphRecord& graph, int surface, fenwin::Size size) {
    auto dc = fenwin::DeviceContext::create_memory();
    if (!dc) return false;
    auto bitmap = fenwin::Bitmap::create(size.width, size.height);
    if (!bitmap) {
        graph.memory_dcs[surface] = std::move(dc);
        graph.surfaces[surface] = graph.memory_dcs[surface].get();
        return false;
    }
    // The bitmap that the context held at first is kept, because destroy_surfaces must select it
    // again before the library's own bitmap can be deleted.
    graph.saved_bitmaps[surface] = static_cast<fenwin::Bitmap*>(dc->select(bitmap.get()));
    graph.bitmaps[surface] = std::move(bitmap);
    graph.memory_dcs[surface] = std::move(dc);
    graph.surfaces[surface] = graph.memory_dcs[surface].get();
    return !core::is_low_memory();
}

} // namespace

// The order matters: in Autoredraw the bitmap comes first, so primary_target returns it and the
// window is only the second target. A missing surface is left out, and the next one moves up.
DrawingTargets drawing_targets(const GraphRecord& graph) {
    DrawingTargets targets;
    auto add = [&](int surface) {
        fenwin::DeviceContext* dc = graph.surfaces[surface];
        if (!dc) return;
        int object_surface =
            surface == core::window_surface ? core::window_surface : core::drawing_bitmap;
        targets.items[std::size_t(targets.count++)] = {dc, surface, object_surface};
    };
    switch (graph.drawing_mode) {
    case core::DrawingMode::Autoredraw:
        add(core::drawing_bitmap);
        add(core::window_surface);
        break;
    case core::DrawingMode::Background:
    case core::DrawingMode::Delayredraw:
        add(core::drawing_bitmap);
        break;
    default:
        add(core::window_surface);
        break;
    }
    return targets;
}

DrawingTargets drawing_targets() {
    const GraphRecord* graph = core::current_graph();
    return graph ? drawing_targets(*graph) : DrawingTargets{};
}

fenwin::DeviceContext* primary_target() {
    DrawingTargets targets = drawing_targets();
    return targets.empty() ? nullptr : targets.items[0].dc;
}

// Used both to allocate and to judge a mode change, so the two agree on what a graph can do.
int bitmaps_needed(core::DrawingMode mode) {
    switch (mode) {
    case core::DrawingMode::Autoredraw:
    case core::DrawingMode::Delayredraw:
        return 1;
    case core::DrawingMode::Background:
        return 2;
    default:
        return 0;
    }
}

fenwin::Size creation_bitmap_size(int width, int height) {
    // A side of 0 would make the factor infinite; such a window gets bitmaps as if it were
    // one pixel wide (or high).
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Both sides grow by f, so the area grows by f squared, which is 1 + 80000 / area. For 400 x
    // 200 f is 1.414 and the bitmap is 566 x 283. The product is formed in double, where large
    // sides cannot overflow.
    double factor = std::sqrt(double(spare_area) / (double(width) * double(height)) + 1.0);
    return scaled_size(width, height, factor);
}

std::optional<fenwin::Size> resize_bitmap_size(fenwin::Size bitmap, int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    std::int64_t excess = std::int64_t(bitmap.width) * bitmap.height - std::int64_t(width) * height;
    // Area alone is not enough: a 566 x 283 bitmap has pixels to spare for a 600 x 200 window but
    // is too narrow, so it is replaced.
    if (width <= bitmap.width && height <= bitmap.height && excess <= spare_area)
        return std::nullopt;
    // Half the spare area leaves room both ways: 400 x 200 gives 490 x 245, about 40000 pixels
    // over, so small changes in either direction need no new bitmap.
    double factor = std::sqrt(double(spare_area) / (double(height) * double(width)) / 2.0 + 1.0);
    return scaled_size(width, height, factor);
}

// Goes by the default mode, not the current one. The size is recorded only once every needed
// bitmap exists.
bool make_memory_bitmaps(GraphRecord& graph) {
    int needed = bitmaps_needed(graph.style.default_drawing_mode);
    if (needed == 0) return true;
    fenwin::Size size = creation_bitmap_size(graph.client_width, graph.client_height);
    if (!make_memory_surface(graph, core::drawing_bitmap, size)) return false;
    if (needed == 2 && !make_memory_surface(graph, core::screen_copy_bitmap, size)) return false;
    graph.bitmap_width = std::int16_t(size.width);
    graph.bitmap_height = std::int16_t(size.height);
    return true;
}

// A graph without a drawing bitmap has nothing to resize and counts as success. The old picture is
// not copied into the new bitmap.
bool remake_memory_bitmaps(GraphRecord& graph) {
    if (!graph.memory_dcs[core::drawing_bitmap]) return true;
    auto size = resize_bitmap_size({graph.bitmap_width, graph.bitmap_height}, graph.client_width,
                                   graph.client_height);
    if (!size) return true;
    bool failed = false;
    for (int surface : {core::drawing_bitmap, core::screen_copy_bitmap}) {
        fenwin::DeviceContext* dc = graph.memory_dcs[surface].get();
        if (failed || !dc) continue;
        set_mouse_shape(graph, 2);
        auto bitmap = fenwin::Bitmap::create(size->width, size->height);
        // Selecting the new bitmap takes the old one out of the context, and only then may the old
        // one be deleted. saved_bitmaps stays as it is, since it still names the context's first
        // bitmap.
        if (bitmap && dc->select(bitmap.get()))
            graph.bitmaps[surface] = std::move(bitmap); // deletes the displaced one
        else
            failed = true;
        set_mouse_shape(graph, 1);
    }
    if (failed) return false;
    graph.bitmap_width = std::int16_t(size->width);
    graph.bitmap_height = std::int16_t(size->height);
    return true;
}

void destroy_surfaces(GraphRecord& graph) {
    detach_recorder(graph);
    for (int surface = 0; surface < core::surface_count; ++surface) {
        fenwin::DeviceContext* dc = graph.surfaces[surface];
        if (!dc) continue;
        // Each saved object goes back first, because a pen, brush or font must not be deleted
        // while it is selected.
        if (graph.saved_pens[surface]) dc->select(graph.saved_pens[surface]);
        if (graph.saved_brushes[surface]) dc->select(graph.saved_brushes[surface]);
        if (graph.saved_fonts[surface]) dc->select(graph.saved_fonts[surface]);
        graph.pens[surface].reset();
        graph.brushes[surface].reset();
        graph.fonts[surface].reset();
        graph.saved_pens[surface] = nullptr;
        graph.saved_brushes[surface] = nullptr;
        graph.saved_fonts[surface] = nullptr;
        // The window's context has no entry in memory_dcs, so it is only forgotten here, not
        // deleted.
        if (graph.memory_dcs[surface]) {
            if (graph.saved_bitmaps[surface]) dc->select(graph.saved_bitmaps[surface]);
            graph.bitmaps[surface].reset();
            graph.memory_dcs[surface].reset();
            graph.saved_bitmaps[surface] = nullptr;
        }
        graph.surfaces[surface] = nullptr;
    }
}

core::DrawingMode set_drawing_mode(std::optional<core::DrawingMode> mode) {
    GraphRecord* graph = core::current_graph();
    if (!graph) return core::DrawingMode::Foreground;
    // A graph opened in Autoredraw has one bitmap: it accepts Foreground and Delayredraw but keeps
    // its mode when asked for Background, which needs two.
    if (mode && bitmaps_needed(*mode) <= bitmaps_needed(graph->style.default_drawing_mode))
        graph->drawing_mode = *mode;
    attach_recorder(*graph);
    // The mode must be set by now, because the style goes to the targets of the current mode. The
    // clearing then uses the background colour of that style.
    apply_style_block(graph->style);
    clear_window();
    dispatch_to_window();
    return graph->drawing_mode;
}

void clear_window() {
    GraphRecord* graph = core::current_graph();
    if (!graph) return;
    graph->text_x = 0;
    graph->text_y = 0;
    // Copy replaces what was there, whatever write mode the graph is set to.
    fill(0, 0, graph->client_width, graph->client_height, graph->background_color,
         core::WriteMode::Copy);
}

void copy_to_window(int x1, int y1, int x2, int y2) {
    GraphRecord* graph = core::current_graph();
    if (!graph || graph->drawing_mode == core::DrawingMode::Foreground) return;
    int width = x2 - x1 + 1;
    int height = y2 - y1 + 1;
    if (width < 0 || height < 0) return;
    fenwin::DeviceContext* source = graph->surfaces[core::drawing_bitmap];
    copy_rect(graph->surfaces[core::window_surface], source, x1, y1, width, height);
    // The screen copy follows each dispatch, so that a later repaint shows the same picture as the
    // window.
    if (graph->drawing_mode == core::DrawingMode::Background)
        copy_rect(graph->surfaces[core::screen_copy_bitmap], source, x1, y1, width, height);
}

void present_window() {
    if (GraphRecord* graph = core::current_graph()) present(*graph);
}

void dispatch_to_rect(int x1, int y1, int x2, int y2) {
    GraphRecord* graph = core::current_graph();
    if (!graph || graph->drawing_mode == core::DrawingMode::Foreground || x2 < x1 - 1 ||
        y2 < y1 - 1)
        return;
    copy_to_window(x1, y1, x2, y2);
    if (const GraphWindowHooks& hooks = graph_window_hooks(); hooks.shown)
        hooks.shown(*graph, {x1, y1, x2 + 1, y2 + 1}, GraphWindowHooks::Shown::Dispatched);
    present(*graph);
}

void dispatch_to_window() {
    if (GraphRecord* graph = core::current_graph())
        dispatch_to_rect(0, 0, graph->client_width - 1, graph->client_height - 1);
}

// Unlike a dispatch, this leaves the screen copy alone and does not present; redraw_to_window does
// that afterwards.
void redraw_to_rect(int x1, int y1, int x2, int y2) {
    GraphRecord* graph = core::current_graph();
    if (!graph || graph->drawing_mode == core::DrawingMode::Foreground) return;
    copy_rect(graph->surfaces[core::window_surface], repaint_source(*graph), x1, y1, x2 - x1 + 1,
              y2 - y1 + 1);
}

void redraw_to_window() {
    if (GraphRecord* graph = core::current_graph()) {
        redraw_to_rect(0, 0, graph->client_width - 1, graph->client_height - 1);
        present(*graph);
    }
}

void scroll_rect(int x1, int y1, int x2, int y2, int dx, int dy) {
    GraphRecord* graph = core::current_graph();
    if (!graph || x2 < x1 || y2 < y1) return;
    // A pending repaint first, so that what scrolls is what the window should show.
    // The repaint may run the parent's handler, which may call exports on other graphs or
    // close this one.
    FwWindow window = graph->window;
    fenwin::UpdateWindow(window);
    // The handle was copied before the repaint, so this test reads nothing from a graph that may
    // be gone.
    if (window && !fenwin::IsWindow(window)) return;
    // The handler may have made another graph current, and the drawing below must go to this one.
    core::set_current_graph(graph);
    // The corners are inclusive but the rectangle ends one past them: 0..199 becomes 0..200.
    fenwin::Rect area{x1, y1, x2 + 1, y2 + 1};
    auto brush = fenwin::Brush::create_solid(graph->background_color);
    if (!brush) return;
    for (const DrawingTarget& target : drawing_targets(*graph)) {
        fenwin::Region uncovered = target.dc->scroll(dx, dy, area, area);
        // The uncovered strip must take the plain background colour, so the write mode is set
        // aside for the fill and put back after it.
        fenwin::RasterMode previous = target.dc->set_raster_mode(fenwin::RasterMode::Copy);
        target.dc->fill_region(uncovered, *brush);
        target.dc->set_raster_mode(previous);
    }
    // Only these modes scroll the window itself; in the others the result waits in the bitmap for
    // a dispatch.
    if (graph->drawing_mode == core::DrawingMode::Autoredraw ||
        graph->drawing_mode == core::DrawingMode::Foreground)
        present(*graph);
}

void scroll_window(int dx, int dy) {
    if (GraphRecord* graph = core::current_graph())
        scroll_rect(0, 0, graph->client_width - 1, graph->client_height - 1, dx, dy);
}

} // namespace fenplot::window
