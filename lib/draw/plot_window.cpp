#include "draw/plot_window.h"

#include "core/current_graph.h"
#include "core/graph_registry.h"
#include "grap/projection.h"
#include "window/graph_output.h"
#include "window/graph_window.h"
#include "window/surfaces.h"

#include <fenwin/dialog.h>
#include <fenwin/display.h>
#include <fenwin/picture_output.h>
#include <fenwin/window.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <numbers>
#include <unordered_map>
#include <vector>

namespace fenplot::draw {

using core::GraphRecord;

namespace {

constexpr double pi = std::numbers::pi;
// Views give their angles in degrees; the graph keeps radians.
constexpr double degrees_per_radian = 180 / pi;
// One notch of the wheel narrows the ranges to this fraction about the cursor.
constexpr double zoom_per_notch = 0.8;
// A zoom box smaller than this (pixels, either side) is taken for a click.
constexpr int smallest_box = 4;

// A drag upwards by this many pixels zooms in a space view as one notch of the wheel does.
constexpr double pixels_per_notch = 40;

// Left drags pan (plane) or rotate (space); right drags draw a zoom box (plane) or zoom
// continuously (space: up in, down out).
enum class Drag : std::uint8_t { None, Pan, Rotate, ZoomBox, SpaceZoom };

bool right_drag(Drag drag) {
    return drag == Drag::ZoomBox || drag == Drag::SpaceZoom;
}

struct PlotWindow {
    bool interactive = false;
    bool smooth = false;
    double scale = 0; // 0: the display's
    Redraw redraw;
    PlotView first{};
    PlotView current{};
    bool redrawing = false;
    // The coordinates the picture shown was drawn in: the graph's at its last dispatch.
    grap::GrapValues coordinates;
    bool has_coordinates = false;

    Drag drag = Drag::None;
    fenwin::Point drag_start;
    PlotView drag_view{};
    grap::GrapValues drag_coordinates;
    fenwin::Rect box; // the zoom box shown, empty for none

    // The smooth picture in window pixels; at a screen scale above 1 the reduction of
    // `device_picture`, drawn at that scale, which the display shows where it still stands.
    std::shared_ptr<fenwin::Bitmap> smooth_picture;
    std::shared_ptr<fenwin::Bitmap> device_picture;
    std::uint64_t smooth_changes = 0;
    fenwin::Size smooth_size;
    int smooth_scale = 1;
    bool smooth_tried = false;

    fenwin::Rect status_area; // where the status line stands now, empty for nowhere
    int status_corner = 0;    // the corner it stands in, while it fits there (see draw_status)
    // The pointer moved over the graph, or a button or the wheel was used there: the
    // status line may show. A pointer that only came to rest over the graph (a menu closed
    // over it) shows none.
    bool mouse_seen = false;
    bool moved_once = false;
    fenwin::Point last_move;
    bool following = false;
    double layout[4] = {0, 0, 1, 1};
};

std::unordered_map<const GraphRecord*, std::unique_ptr<PlotWindow>>& plot_windows() {
    static auto* windows = new std::unordered_map<const GraphRecord*, std::unique_ptr<PlotWindow>>;
    return *windows;
}

PlotWindow* find(const GraphRecord* graph) {
    auto& windows = plot_windows();
    auto found = windows.find(graph);
    return found == windows.end() ? nullptr : found->second.get();
}

void install_hooks();

PlotWindow& state_of(GraphRecord& graph) {
    if (PlotWindow* window = find(&graph)) return *window;
    install_hooks();
    auto made = std::make_unique<PlotWindow>();
    PlotWindow& window = *made;
    plot_windows().emplace(&graph, std::move(made));
    return window;
}

// ---- views and coordinates ----

grap::GrapSettings settings_of(const grap::GrapValues& values) {
    grap::GrapSettings settings;
    static_cast<grap::GrapValues&>(settings) = values;
    return settings;
}

const grap::GrapValues& shown_coordinates(const GraphRecord& graph, const PlotWindow* window) {
    return window && window->has_coordinates ? window->coordinates : graph.grap;
}

PlotView view_of(const grap::GrapValues& values) {
    PlotView view{};
    view.x_low = values.low[0];
    view.x_high = values.high[0];
    view.y_low = values.low[1];
    view.y_high = values.high[1];
    view.z_low = values.low[2];
    view.z_high = values.high[2];
    view.elevation = values.elevation * degrees_per_radian;
    view.azimuth = values.azimuth * degrees_per_radian;
    view.space = values.space_view ? 1 : 0;
    return view;
}

double* low_of(PlotView& view, int axis) {
    return axis == 0 ? &view.x_low : axis == 1 ? &view.y_low : &view.z_low;
}
double* high_of(PlotView& view, int axis) {
    return axis == 0 ? &view.x_high : axis == 1 ? &view.y_high : &view.z_high;
}

bool logarithmic(const grap::GrapValues& values, int axis) {
    return axis == 0 ? grap::x_logarithmic(values.scale_type)
                     : axis == 1 && grap::y_logarithmic(values.scale_type);
}
bool ten_based(const grap::GrapValues& values) {
    return values.scale_type % 2 == 1;
}

// A value on an axis and back: logarithmic axes work in the logarithm.
double to_axis(const grap::GrapValues& values, int axis, double v) {
    if (!logarithmic(values, axis)) return v;
    return grap::log_of_scale_type(v, values.scale_type);
}
double from_axis(const grap::GrapValues& values, int axis, double u) {
    if (!logarithmic(values, axis)) return u;
    return ten_based(values) ? std::pow(10.0, u) : std::exp(u);
}

// The user point under a client pixel, on the axes' own scale (the logarithm on a
// logarithmic axis).
void axis_point(const grap::GrapValues& values, double x, double y, double& ux, double& uy) {
    const grap::GrapSettings settings = settings_of(values);
    ux = grap::window_to_user_x(settings, x, y);
    uy = grap::window_to_user_y(settings, x, y);
}

bool usable_range(double low, double high) {
    return std::isfinite(low) && std::isfinite(high) && low < high && std::isfinite(high - low) &&
           high - low > 1e-300;
}

bool usable(const PlotView& view) {
    return usable_range(view.x_low, view.x_high) && usable_range(view.y_low, view.y_high) &&
           usable_range(view.z_low, view.z_high) && std::isfinite(view.elevation) &&
           std::isfinite(view.azimuth);
}

// ---- drawing on the window itself (not into the picture) ----

// A context on the window's pixels with the window's clip and no recorder, so that what
// it draws (the status line, the zoom box, the smooth picture) stays out of the recording
// and off the graph's own contexts.
std::unique_ptr<fenwin::DeviceContext> window_overlay(GraphRecord& graph) {
    fenwin::DeviceContext* window_dc = graph.surfaces[core::window_surface];
    if (!window_dc || !window_dc->surface()) return nullptr;
    auto dc = fenwin::DeviceContext::create_for_surface(*window_dc->surface(), window_dc->origin());
    if (dc) dc->set_device_clip(window_dc->effective_clip());
    return dc;
}

// Overlays need a copy of the picture to restore what they covered from.
bool keeps_picture(const GraphRecord& graph) {
    return graph.drawing_mode != core::DrawingMode::Foreground;
}

const fenwin::Recorder* picture_recording(const GraphRecord& graph) {
    const window::DrawingTargets targets = window::drawing_targets(graph);
    const fenwin::DeviceContext* target = targets.empty() ? nullptr : targets.items[0].dc;
    return target && graph.recorded_surface == target ? graph.recorder.get() : nullptr;
}

// The smooth picture of the recording as it stands, made again only when it changed; null
// when the recording cannot show the picture (then the exact pixels show).
const fenwin::Bitmap* smooth_picture(GraphRecord& graph, PlotWindow& window) {
    const fenwin::Recorder* recording = picture_recording(graph);
    if (!recording) return nullptr;
    const fenwin::Size size{graph.client_width, graph.client_height};
    const int scale = graph.window ? fenwin::screen_scale(graph.window) : 1;
    if (window.smooth_tried && window.smooth_changes == recording->changes() &&
        window.smooth_size == size && window.smooth_scale == scale)
        return window.smooth_picture.get();
    window.smooth_tried = true;
    window.smooth_changes = recording->changes();
    window.smooth_size = size;
    window.smooth_scale = scale;
    window.device_picture.reset();
    if (scale > 1) {
        // Drawn at the device scale (pens, fonts and symbols with it), and shown in window
        // pixels as its reduction.
        window.device_picture = fenwin::render_antialiased(recording, size, scale);
        window.smooth_picture =
            window.device_picture ? fenwin::reduce_picture(*window.device_picture, scale) : nullptr;
        if (!window.smooth_picture) window.device_picture.reset();
    } else {
        window.smooth_picture = fenwin::render_antialiased(recording, size, 1.0);
    }
    return window.smooth_picture.get();
}

// Tells the display which picture at the device scale goes with the smooth picture shown
// (none when the exact pixels show).
enum class Showing { Exact, Smooth };
void present_device_picture(GraphRecord& graph, const PlotWindow& window, Showing showing) {
    if (!graph.window) return;
    if (showing == Showing::Smooth && window.device_picture && window.smooth_picture)
        fenwin::set_window_device_picture(graph.window, window.device_picture,
                                          window.smooth_picture);
    else
        fenwin::set_window_device_picture(graph.window, nullptr, nullptr);
}

// Puts the picture back into `area` of the window: the smooth one when it is on and can
// be had, else the repaint source's pixels.
void restore_picture(GraphRecord& graph, PlotWindow& window, fenwin::Rect area) {
    area = area.intersected({0, 0, graph.client_width, graph.client_height});
    if (area.is_empty()) return;
    if (window.smooth) {
        if (const fenwin::Bitmap* picture = smooth_picture(graph, window)) {
            auto source = fenwin::DeviceContext::create_for_surface(
                const_cast<fenwin::Bitmap&>(*picture), {0, 0});
            auto dc = window_overlay(graph);
            if (source && dc) {
                dc->bit_blt({area.left, area.top}, {area.width(), area.height()}, *source,
                            {area.left, area.top}, fenwin::BlitOp::Copy);
                present_device_picture(graph, window, Showing::Smooth);
                return;
            }
        }
        present_device_picture(graph, window, Showing::Exact);
    }
    core::set_current_graph(&graph);
    window::redraw_to_rect(area.left, area.top, area.right - 1, area.bottom - 1);
}

constexpr fenwin::Color status_paper = fenwin::rgb(255, 255, 225);

// The status line's paper and text in `area` of `dc`, `scale` times as large (its font too).
void paint_status(fenwin::DeviceContext& dc, fenwin::Rect area, const std::string& text,
                  int scale) {
    dc.fill_rect(area, status_paper, fenwin::RasterMode::Copy);
    dc.set_background_mode(fenwin::BackgroundMode::Transparent);
    dc.set_text_color(fenwin::rgb(0, 0, 0));
    dc.text_out({area.left + 3 * scale, area.top + scale}, text);
}

// At a screen scale above 1 the status line shows drawn at that scale over the graph, crisp
// as the smooth picture is (the window holds its exact pixels, which stand for it).
void present_status(GraphRecord& graph, fenwin::Rect area, const std::string& text) {
    if (!graph.window) return;
    const int scale = fenwin::screen_scale(graph.window);
    if (scale <= 1 || area.is_empty()) {
        if (scale > 1) fenwin::set_window_device_overlay(graph.window, {}, nullptr, nullptr);
        return;
    }
    std::shared_ptr<fenwin::Bitmap> shown = fenwin::Bitmap::create(area.width(), area.height());
    std::shared_ptr<fenwin::Bitmap> picture =
        fenwin::Bitmap::create(area.width() * scale, area.height() * scale);
    // The stock font at the scale; a glyph's width does not grow exactly with its height,
    // so a size that does not fit the line's width gives way to a smaller one.
    fenwin::LogicalFont logical = fenwin::DeviceContext::stock_font().logical();
    logical.height *= scale;
    std::unique_ptr<fenwin::Font> font;
    for (int tries = 0; tries < 8 && logical.height > 1; ++tries, --logical.height) {
        font = fenwin::Font::create(logical);
        if (!font || font->text_extent(text).width <= (area.width() - 4) * scale) break;
    }
    auto shown_dc = shown ? fenwin::DeviceContext::create_for_surface(*shown, {0, 0}) : nullptr;
    auto picture_dc =
        picture ? fenwin::DeviceContext::create_for_surface(*picture, {0, 0}) : nullptr;
    if (!font || !shown_dc || !picture_dc) {
        fenwin::set_window_device_overlay(graph.window, {}, nullptr, nullptr);
        return;
    }
    paint_status(*shown_dc, {0, 0, area.width(), area.height()}, text, 1);
    picture_dc->select(font.get());
    paint_status(*picture_dc, {0, 0, area.width() * scale, area.height() * scale}, text, scale);
    picture_dc->select(&fenwin::DeviceContext::stock_font());
    fenwin::set_window_device_overlay(graph.window, {area.left, area.top}, picture, shown);
}

// The status line is gone from the window (drawn over): nothing stands for it any longer.
void forget_status(GraphRecord& graph, PlotWindow& window) {
    if (window.status_area.is_empty()) return;
    window.status_area = {};
    present_status(graph, {}, {});
}

// The status line's place, of `size`, in one of the graph's corners: the first (top right,
// top left, bottom right, bottom left) where it covers nothing drawn (with a margin), so it
// hides no title, label or number; the corner it stands in stays while it fits there, so the
// line does not jump as its text changes. Where every corner is drawn on, the one that covers
// least. `dc` shows the picture (the old status line already taken away).
fenwin::Rect status_place(const GraphRecord& graph, PlotWindow& window,
                          const fenwin::DeviceContext& dc, fenwin::Size size) {
    const int width = graph.client_width, height = graph.client_height;
    auto corner_rect = [&](int corner) {
        const int left = corner % 2 == 0 ? width - size.width : 0;
        const int top = corner < 2 ? 0 : height - size.height;
        return fenwin::Rect{left, top, left + size.width, top + size.height};
    };
    // Pixels drawn in the corner's place and a margin about it: those unlike the graph's own
    // corner pixel, its paper there.
    constexpr int margin = 3;
    auto covered = [&](int corner) {
        const fenwin::Rect area = corner_rect(corner);
        const fenwin::Rect look = fenwin::Rect{area.left - margin, area.top - margin,
                                               area.right + margin, area.bottom + margin}
                                      .intersected({0, 0, width, height});
        const fenwin::Color paper =
            dc.pixel({corner % 2 == 0 ? width - 1 : 0, corner < 2 ? 0 : height - 1});
        long count = 0;
        for (int y = look.top; y < look.bottom; ++y)
            for (int x = look.left; x < look.right; ++x) {
                const fenwin::Color at = dc.pixel({x, y});
                count += at != paper && at != fenwin::invalid_color;
            }
        return count;
    };
    if (covered(window.status_corner) == 0) return corner_rect(window.status_corner);
    int best = 0;
    long least = -1;
    for (int corner = 0; corner < 4; ++corner) {
        const long count = covered(corner);
        if (least < 0 || count < least) least = count, best = corner;
        if (count == 0) break;
    }
    window.status_corner = best;
    return corner_rect(best);
}

void draw_status(GraphRecord& graph, PlotWindow& window, const std::string& text) {
    if (!keeps_picture(graph)) return;
    const fenwin::Rect old = window.status_area;
    window.status_area = {};
    if (!old.is_empty()) restore_picture(graph, window, old);
    if (text.empty()) {
        if (!old.is_empty()) present_status(graph, {}, {});
        return;
    }
    auto dc = window_overlay(graph);
    if (!dc) return;
    const fenwin::Size extent = dc->text_extent(text);
    const fenwin::Rect area =
        status_place(graph, window, *dc, {extent.width + 6, extent.height + 2});
    paint_status(*dc, area, text, 1);
    window.status_area = area;
    present_status(graph, area, text);
}

void erase_box(GraphRecord& graph, PlotWindow& window) {
    if (window.box.is_empty()) return;
    const fenwin::Rect box = window.box;
    window.box = {};
    restore_picture(graph, window, {box.left - 1, box.top - 1, box.right + 1, box.bottom + 1});
}

void draw_box(GraphRecord& graph, PlotWindow& window, fenwin::Rect box) {
    erase_box(graph, window);
    if (!keeps_picture(graph) || box.is_empty()) return;
    auto dc = window_overlay(graph);
    if (!dc) return;
    auto pen = fenwin::Pen::create(fenwin::PenStyle::Dot, 1, fenwin::rgb(128, 128, 128));
    if (!pen) return;
    dc->select(pen.get());
    dc->select(&fenwin::DeviceContext::stock_null_brush());
    dc->set_background_mode(fenwin::BackgroundMode::Opaque);
    dc->set_background_color(fenwin::rgb(255, 255, 255));
    dc->rectangle(box);
    dc->select(&fenwin::DeviceContext::stock_black_pen());
    window.box = box;
}

// ---- the status text ----

std::string format_number(double v, double step) {
    // Enough digits to tell neighbouring pixels apart, and no more.
    int digits = 4;
    if (std::isfinite(step) && step > 0 && std::isfinite(v) && v != 0)
        digits = std::clamp(int(std::ceil(std::log10(std::fabs(v) / step))) + 1, 3, 15);
    char text[64];
    std::snprintf(text, sizeof text, "%.*g", digits, v);
    return text;
}

std::string readout_of(const GraphRecord& graph, const PlotWindow* window, int x, int y) {
    if (x < 0 || y < 0 || x >= graph.client_width || y >= graph.client_height) return {};
    const grap::GrapValues& values = shown_coordinates(graph, window);
    char text[128];
    if (values.space_view) {
        std::snprintf(text, sizeof text, "elevation %.1f  azimuth %.1f",
                      values.elevation * 180 / pi, values.azimuth * 180 / pi);
        return text;
    }
    double ux = 0;
    double uy = 0;
    axis_point(values, x, y, ux, uy);
    double nx = 0;
    double ny = 0;
    axis_point(values, x + 1, y + 1, nx, ny);
    const double vx = from_axis(values, 0, ux);
    const double vy = from_axis(values, 1, uy);
    if (!std::isfinite(vx) || !std::isfinite(vy)) return {};
    const double step_x = std::fabs(from_axis(values, 0, nx) - vx);
    const double step_y = std::fabs(from_axis(values, 1, ny) - vy);
    return "x = " + format_number(vx, step_x) + "  y = " + format_number(vy, step_y);
}

// ---- changing the view ----

// Draws `view` through the redraw function. The function may do anything an export can,
// even close the graph: afterwards the graph is looked up again through its window.
bool draw_view(GraphRecord& graph, PlotView view) {
    PlotWindow* window = find(&graph);
    if (!window || !window->redraw) return false;
    if (window->redrawing) return true; // a redraw asked for inside a redraw is that redraw
    view.space = view.space ? 1 : 0;
    window->current = view;
    window->redrawing = true;
    forget_status(graph, *window); // the picture is drawn anew under it
    window->box = {};
    const FwWindow handle = graph.window;
    struct Done {
        FwWindow handle;
        ~Done() {
            if (GraphRecord* still =
                    fenwin::IsWindow(handle) ? window::graph_of_window(handle) : nullptr)
                if (PlotWindow* window = find(still)) window->redrawing = false;
        }
    } done{handle};
    const Redraw redraw = window->redraw;
    core::set_current_graph(&graph);
    redraw.call(redraw, graph, view);
    return true;
}

bool same_view(const PlotView& a, const PlotView& b) {
    return a.x_low == b.x_low && a.x_high == b.x_high && a.y_low == b.y_low &&
           a.y_high == b.y_high && a.z_low == b.z_low && a.z_high == b.z_high &&
           a.elevation == b.elevation && a.azimuth == b.azimuth && a.space == b.space;
}

bool change_view(GraphRecord& graph, PlotView view) {
    PlotWindow* window = find(&graph);
    if (!window || !usable(view)) return false;
    view.first = same_view(view, window->first) ? 1 : 0;
    return draw_view(graph, view);
}

// Narrows (factor < 1) or widens the x and y ranges of `view` about the axis point (ux, uy).
PlotView zoomed(PlotView view, const grap::GrapValues& values, double ux, double uy,
                double factor) {
    const double centre[2] = {ux, uy};
    for (int axis = 0; axis < 2; ++axis) {
        const double low = to_axis(values, axis, *low_of(view, axis));
        const double high = to_axis(values, axis, *high_of(view, axis));
        const double c = std::clamp(centre[axis], std::min(low, high), std::max(low, high));
        *low_of(view, axis) = from_axis(values, axis, c - (c - low) * factor);
        *high_of(view, axis) = from_axis(values, axis, c + (high - c) * factor);
    }
    return view;
}

// Zooms about the user point under the cursor. In a space view that is the point of the
// plane through the x-y axes under the cursor (taken into the box's x and y ranges); the z
// range stays.
void zoom_at(GraphRecord& graph, PlotWindow& window, int x, int y, double factor) {
    const grap::GrapValues& values = shown_coordinates(graph, &window);
    double ux = 0;
    double uy = 0;
    axis_point(values, x, y, ux, uy);
    change_view(graph, zoomed(window.current, values, ux, uy, factor));
}

// A right drag in a space view: zoomed from the view it started in, about the point it
// started on, by the height dragged.
void space_zoom_to(GraphRecord& graph, PlotWindow& window, int y) {
    const grap::GrapValues& values = window.drag_coordinates;
    double ux = 0;
    double uy = 0;
    axis_point(values, window.drag_start.x, window.drag_start.y, ux, uy);
    const double notches = (window.drag_start.y - y) / pixels_per_notch;
    change_view(graph, zoomed(window.drag_view, values, ux, uy, std::pow(zoom_per_notch, notches)));
}

void zoom_middle(GraphRecord& graph, PlotWindow& window, double factor) {
    zoom_at(graph, window, graph.client_width / 2, graph.client_height / 2, factor);
}

void pan_to(GraphRecord& graph, PlotWindow& window, int x, int y) {
    const grap::GrapValues& values = window.drag_coordinates;
    double sx = 0;
    double sy = 0;
    double nx = 0;
    double ny = 0;
    axis_point(values, window.drag_start.x, window.drag_start.y, sx, sy);
    axis_point(values, x, y, nx, ny);
    PlotView view = window.drag_view;
    const double shift[2] = {sx - nx, sy - ny};
    for (int axis = 0; axis < 2; ++axis) {
        *low_of(view, axis) =
            from_axis(values, axis, to_axis(values, axis, *low_of(view, axis)) + shift[axis]);
        *high_of(view, axis) =
            from_axis(values, axis, to_axis(values, axis, *high_of(view, axis)) + shift[axis]);
    }
    change_view(graph, view);
}

void rotate_to(GraphRecord& graph, PlotWindow& window, int x, int y) {
    PlotView view = window.drag_view;
    const double width = std::max<int>(graph.client_width, 1);
    const double height = std::max<int>(graph.client_height, 1);
    // Across the window turns half a turn about the vertical axis; down the window tilts
    // the view from below to above. Degrees, as views are.
    view.azimuth = window.drag_view.azimuth - (x - window.drag_start.x) * 180 / width;
    view.azimuth = std::remainder(view.azimuth, 360.0);
    view.elevation = std::clamp(
        window.drag_view.elevation + (y - window.drag_start.y) * 180 / height, -90.0, 90.0);
    change_view(graph, view);
}

void zoom_into_box(GraphRecord& graph, PlotWindow& window, fenwin::Rect box) {
    if (box.width() < smallest_box || box.height() < smallest_box) return;
    const grap::GrapValues& values = window.drag_coordinates;
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
    // The corners are the pixels pressed and released on: the box's last column and row
    // are inside it.
    axis_point(values, box.left, box.top, x1, y1);
    axis_point(values, box.right - 1, box.bottom - 1, x2, y2);
    PlotView view = window.current;
    view.x_low = from_axis(values, 0, std::min(x1, x2));
    view.x_high = from_axis(values, 0, std::max(x1, x2));
    view.y_low = from_axis(values, 1, std::min(y1, y2));
    view.y_high = from_axis(values, 1, std::max(y1, y2));
    change_view(graph, view);
}

fenwin::Rect box_between(fenwin::Point a, fenwin::Point b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1};
}

// ---- the hooks ----

FwWindow top_level_of(const GraphRecord& graph) {
    return graph.window ? fenwin::GetTopLevel(graph.window) : nullptr;
}

// The status line stands while the pointer is over the graph.
bool pointer_over(const GraphRecord& graph, const PlotWindow& window) {
    fenwin::Point pointer;
    return window.mouse_seen && graph.window && fenwin::GetCursorPos(&pointer) &&
           (fenwin::WindowFromPoint(pointer) == graph.window ||
            fenwin::GetCapture() == graph.window);
}

void update_status(GraphRecord& graph, PlotWindow& window) {
    draw_status(graph, window,
                pointer_over(graph, window)
                    ? readout_of(graph, &window, graph.mouse_x, graph.mouse_y)
                    : std::string());
}

bool paint_hook(GraphRecord& graph, const fenwin::Rect& update) {
    PlotWindow* window = find(&graph);
    if (!window || !window->smooth) return false;
    struct Shown {
        GraphRecord& graph;
        const PlotWindow& window;
        Showing showing = Showing::Exact;
        ~Shown() { present_device_picture(graph, window, showing); }
    } shown{graph, *window};
    // In Background mode the window shows what was dispatched last, not what is drawn
    // since: the picture made at that dispatch.
    const fenwin::Bitmap* picture = graph.drawing_mode == core::DrawingMode::Background
                                        ? window->smooth_picture.get()
                                        : smooth_picture(graph, *window);
    if (!picture) return false;
    auto source =
        fenwin::DeviceContext::create_for_surface(const_cast<fenwin::Bitmap&>(*picture), {0, 0});
    fenwin::DeviceContext* dc = graph.surfaces[core::window_surface];
    if (!source || !dc) return false;
    // The window's own context is clipped to the update region now; in Foreground mode it
    // records, so the picture goes in through a context of its own.
    auto overlay = fenwin::DeviceContext::create_for_surface(*dc->surface(), dc->origin());
    if (!overlay) return false;
    overlay->set_device_clip(dc->effective_clip());
    overlay->bit_blt({update.left, update.top}, {update.width(), update.height()}, *source,
                     {update.left, update.top}, fenwin::BlitOp::Copy);
    shown.showing = Showing::Smooth;
    return true;
}

void shown_hook(GraphRecord& graph, const fenwin::Rect& area, window::GraphWindowHooks::Shown how) {
    PlotWindow* window = find(&graph);
    if (!window) return;
    if (how == window::GraphWindowHooks::Shown::Dispatched) {
        window->coordinates = graph.grap;
        window->has_coordinates = true;
        // The dispatch copied the exact pixels over whatever stood there.
        forget_status(graph, *window);
        window->box = {};
        if (window->smooth) restore_picture(graph, *window, area);
    } else if (!window->status_area.is_empty() &&
               !area.intersected(window->status_area).is_empty()) {
        forget_status(graph, *window);
    }
    if (window->interactive) update_status(graph, *window);
}

void take_focus(GraphRecord& graph) {
    if (graph.window && fenwin::GetFocus() != graph.window) fenwin::SetFocus(graph.window);
}

void mouse_hook(GraphRecord& graph, std::uint32_t message, fenwin::WParam wparam,
                fenwin::LParam lparam) {
    PlotWindow* found = find(&graph);
    if (!found || !found->interactive) return;
    PlotWindow& window = *found;
    const int x = fenwin::LOWORD(lparam);
    const int y = fenwin::HIWORD(lparam);
    const FwWindow handle = graph.window;
    if (message == fenwin::WM_MOUSEMOVE) {
        if (window.moved_once && window.last_move != fenwin::Point{x, y}) window.mouse_seen = true;
        window.moved_once = true;
        window.last_move = {x, y};
    } else {
        window.mouse_seen = true;
    }
    const bool can_redraw = bool(window.redraw);
    const bool space = shown_coordinates(graph, &window).space_view;
    switch (message) {
    case fenwin::WM_MOUSEWHEEL: {
        // The wheel message carries the cursor in client coordinates; the graph keeps it.
        graph.mouse_x = std::int16_t(x);
        graph.mouse_y = std::int16_t(y);
        const int delta = std::int16_t(std::uint16_t(wparam >> 16));
        if (can_redraw && delta != 0)
            zoom_at(graph, window, x, y,
                    std::pow(zoom_per_notch, double(delta) / fenwin::wheel_delta));
        break;
    }
    case fenwin::WM_LBUTTONDOWN:
    case fenwin::WM_RBUTTONDOWN:
    case fenwin::WM_RBUTTONDBLCLK: // a second right drag begun soon at the same place
        take_focus(graph);
        if (!can_redraw || window.drag != Drag::None) break;
        window.drag = message != fenwin::WM_LBUTTONDOWN ? (space ? Drag::SpaceZoom : Drag::ZoomBox)
                      : space                           ? Drag::Rotate
                                                        : Drag::Pan;
        window.drag_start = {x, y};
        window.drag_view = window.current;
        window.drag_coordinates = shown_coordinates(graph, &window);
        fenwin::SetCapture(handle);
        break;
    case fenwin::WM_MOUSEMOVE:
        // A drag draws for the newest position only: moves that came while the last
        // picture was drawn are passed over.
        if (window.drag != Drag::None && fenwin::mouse_move_pending(handle)) break;
        if (window.drag == Drag::Pan && (wparam & fenwin::MK_LBUTTON))
            pan_to(graph, window, x, y);
        else if (window.drag == Drag::Rotate && (wparam & fenwin::MK_LBUTTON))
            rotate_to(graph, window, x, y);
        else if (window.drag == Drag::ZoomBox && (wparam & fenwin::MK_RBUTTON))
            draw_box(graph, window, box_between(window.drag_start, {x, y}));
        else if (window.drag == Drag::SpaceZoom && (wparam & fenwin::MK_RBUTTON))
            space_zoom_to(graph, window, y);
        break;
    case fenwin::WM_LBUTTONUP:
    case fenwin::WM_RBUTTONUP: {
        const Drag drag = window.drag;
        const bool ends = right_drag(drag) == (message == fenwin::WM_RBUTTONUP);
        if (drag == Drag::None || !ends) break;
        window.drag = Drag::None;
        if (fenwin::GetCapture() == handle) fenwin::ReleaseCapture();
        if (drag == Drag::ZoomBox) {
            erase_box(graph, window);
            zoom_into_box(graph, window, box_between(window.drag_start, {x, y}));
        }
        break;
    }
    case fenwin::WM_LBUTTONDBLCLK:
        take_focus(graph);
        if (can_redraw) reset_view(graph);
        break;
    default:
        break;
    }
    // The graph may have gone with a redraw.
    if (GraphRecord* still = fenwin::IsWindow(handle) ? window::graph_of_window(handle) : nullptr)
        if (PlotWindow* after = find(still)) update_status(*still, *after);
}

bool key_hook(GraphRecord& graph, std::uint32_t message, fenwin::WParam wparam) {
    PlotWindow* found = find(&graph);
    if (!found || !found->interactive) return false;
    PlotWindow& window = *found;
    const FwWindow handle = graph.window;
    const bool control = fenwin::key_held(fenwin::VK_CONTROL);
    bool used = false;
    if (message == fenwin::WM_KEYDOWN) {
        const int key = int(wparam);
        used = true;
        if ((key == 'Q' && !control) || (key == 'W' && control)) {
            if (FwWindow top = top_level_of(graph))
                fenwin::PostMessage(top, fenwin::WM_CLOSE, 0, 0);
        } else if (key == 'S' && control) {
            save_with_dialog(graph);
        } else if (key == fenwin::VK_HOME && window.redraw) {
            reset_view(graph);
        } else if (key == fenwin::VK_ESCAPE && window.drag != Drag::None) {
            // The drag is given up: the view it started from again.
            const Drag drag = window.drag;
            const PlotView start = window.drag_view;
            window.drag = Drag::None;
            if (fenwin::GetCapture() == handle) fenwin::ReleaseCapture();
            if (drag == Drag::ZoomBox)
                erase_box(graph, window);
            else
                change_view(graph, start);
        } else {
            used = false;
        }
    } else if (message == fenwin::WM_CHAR && window.redraw && !control) {
        const char c = char(wparam);
        used = true;
        if (c == '+' || c == '=')
            zoom_middle(graph, window, zoom_per_notch);
        else if (c == '-')
            zoom_middle(graph, window, 1 / zoom_per_notch);
        else
            used = c == 'q' || c == 'Q';
    } else if (message == fenwin::WM_CHAR) {
        used = char(wparam) == 'q' || char(wparam) == 'Q';
    }
    if (used) return true;
    // Keys the plot window does not use go on to the parent, which had them before the
    // graph took the focus.
    if (fenwin::IsWindow(handle))
        if (FwWindow parent = fenwin::GetParent(handle))
            fenwin::SendMessage(parent, message, wparam, 0);
    return true;
}

void forget_following(GraphRecord& graph);

void destroyed_hook(GraphRecord& graph) {
    forget_following(graph);
    plot_windows().erase(&graph);
}

void install_hooks() {
    static bool installed = false;
    if (installed) return;
    window::GraphWindowHooks hooks;
    hooks.paint = paint_hook;
    hooks.shown = shown_hook;
    hooks.mouse = mouse_hook;
    hooks.key = key_hook;
    hooks.destroyed = destroyed_hook;
    window::set_graph_window_hooks(hooks);
    installed = true;
}

// ---- following the parent ----

// A parent whose graphs follow it: its window procedure is replaced by one that resizes
// them after the parent's own procedure handled WM_SIZE.
struct FollowedParent {
    fenwin::WindowProc procedure = nullptr;
    std::vector<FwWindow> graphs;
};

std::map<FwWindow, FollowedParent>& followed_parents() {
    static auto* parents = new std::map<FwWindow, FollowedParent>;
    return *parents;
}

void lay_out(GraphRecord& graph, PlotWindow& window, int parent_width, int parent_height) {
    const int left = int(std::lround(window.layout[0] * parent_width));
    const int top = int(std::lround(window.layout[1] * parent_height));
    const int width = std::max(1, int(std::lround(window.layout[2] * parent_width)));
    const int height = std::max(1, int(std::lround(window.layout[3] * parent_height)));
    fenwin::Rect now;
    if (fenwin::GetWindowRect(graph.window, &now) && now.left == left && now.top == top &&
        now.width() == width && now.height() == height)
        return;
    const FwWindow handle = graph.window;
    core::set_current_graph(&graph);
    window::resize_graph(left, top, width, height);
    GraphRecord* still = fenwin::IsWindow(handle) ? window::graph_of_window(handle) : nullptr;
    if (!still) return;
    if (PlotWindow* after = find(still); after && after->redraw) draw_view(*still, after->current);
}

fenwin::LResult following_procedure(FwWindow parent, std::uint32_t message, fenwin::WParam wparam,
                                    fenwin::LParam lparam) noexcept {
    auto& parents = followed_parents();
    auto found = parents.find(parent);
    if (found == parents.end()) return fenwin::DefWindowProc(parent, message, wparam, lparam);
    const fenwin::WindowProc procedure = found->second.procedure;
    const fenwin::LResult result = procedure(parent, message, wparam, lparam);
    if (message == fenwin::WM_DESTROY) {
        parents.erase(parent);
        return result;
    }
    if (message != fenwin::WM_SIZE || wparam == fenwin::SIZE_MINIMIZED) return result;
    found = parents.find(parent);
    if (found == parents.end()) return result;
    const std::vector<FwWindow> graphs = found->second.graphs; // a redraw may change the list
    try {
        for (FwWindow handle : graphs) {
            GraphRecord* graph =
                fenwin::IsWindow(handle) ? window::graph_of_window(handle) : nullptr;
            PlotWindow* window = graph ? find(graph) : nullptr;
            if (window && window->following)
                lay_out(*graph, *window, fenwin::LOWORD(lparam), fenwin::HIWORD(lparam));
        }
    } catch (...) {
        // Nothing is thrown into the caller's message loop; the graph keeps its old size.
    }
    return result;
}

void forget_following(GraphRecord& graph) {
    PlotWindow* window = find(&graph);
    if (!window || !window->following) return;
    window->following = false;
    auto& parents = followed_parents();
    for (auto it = parents.begin(); it != parents.end(); ++it) {
        std::erase(it->second.graphs, graph.window);
        if (!it->second.graphs.empty()) continue;
        // The parent's own procedure again, unless someone replaced ours meanwhile.
        const FwWindow parent = it->first;
        if (fenwin::IsWindow(parent) && fenwin::GetWindowLong(parent, fenwin::GWL_WNDPROC) ==
                                            reinterpret_cast<std::intptr_t>(&following_procedure)) {
            fenwin::SetWindowLong(parent, fenwin::GWL_WNDPROC,
                                  reinterpret_cast<std::intptr_t>(it->second.procedure));
            parents.erase(it);
        }
        break;
    }
}

// ---- the interruption ----

InterruptPoll g_poll = nullptr;
void* g_poll_user = nullptr;
// Looking at the input costs a pass through the window manager: at most every few
// milliseconds.
std::chrono::steady_clock::time_point g_last_look;
constexpr auto look_interval = std::chrono::milliseconds(15);

bool escape_in(const GraphRecord& graph) {
    if (plot_windows().empty()) return false;
    const PlotWindow* window = find(&graph);
    if (!window || !window->interactive || !graph.window) return false;
    const auto now = std::chrono::steady_clock::now();
    if (now - g_last_look < look_interval) return false;
    g_last_look = now;
    // The stop key alone is taken; everything else the user does waits for the plot.
    return fenwin::take_key_press(fenwin::VK_ESCAPE, graph.window);
}

} // namespace

// ---- entries ----

bool enable_plot_window(GraphRecord& graph, bool on) {
    PlotWindow* existing = find(&graph);
    const bool was_on = existing && existing->interactive;
    if (!on && !existing) return false;
    PlotWindow& window = state_of(graph);
    window.interactive = on;
    if (on) {
        const FwWindow focus = fenwin::GetFocus();
        if (!focus || focus == top_level_of(graph) || focus == fenwin::GetParent(graph.window))
            take_focus(graph);
    } else {
        window.drag = Drag::None;
        erase_box(graph, window);
        draw_status(graph, window, {});
    }
    return was_on;
}

void set_redraw(GraphRecord& graph, const Redraw& redraw) {
    PlotWindow& window = state_of(graph);
    window.redraw = redraw;
    window.first = view_of(shown_coordinates(graph, &window));
    window.first.first = 1;
    window.current = window.first;
    window.drag = Drag::None;
}

bool has_redraw(const GraphRecord& graph) {
    const PlotWindow* window = find(&graph);
    return window && bool(window->redraw);
}

PlotView current_view(const GraphRecord& graph) {
    const PlotWindow* window = find(&graph);
    if (window && window->redraw) return window->current;
    return view_of(shown_coordinates(graph, window));
}

bool show_view(GraphRecord& graph, const PlotView& view) {
    PlotWindow* window = find(&graph);
    if (!window || !window->redraw) return false;
    // A view marked first is the one Home goes back to from now on.
    if (view.first && usable(view)) {
        window->first = view;
        window->first.space = view.space ? 1 : 0;
        window->first.first = 1;
    }
    change_view(graph, view);
    return true;
}

bool reset_view(GraphRecord& graph) {
    PlotWindow* window = find(&graph);
    if (!window || !window->redraw) return false;
    return draw_view(graph, window->first);
}

bool redraw_view(GraphRecord& graph) {
    PlotWindow* window = find(&graph);
    if (!window || !window->redraw) return false;
    return draw_view(graph, window->current);
}

bool set_smooth(GraphRecord& graph, bool on) {
    PlotWindow* existing = find(&graph);
    const bool was_on = existing && existing->smooth;
    if (!on && !existing) return false;
    PlotWindow& window = state_of(graph);
    window.smooth = on;
    if (!on) {
        window.smooth_picture.reset();
        window.device_picture.reset();
        present_device_picture(graph, window, Showing::Exact);
    }
    window.smooth_tried = false;
    if (graph.window) fenwin::InvalidateRect(graph.window, nullptr, fenwin::Erase::Keep);
    return was_on;
}

void set_device_scale(GraphRecord& graph, double scale) {
    state_of(graph).scale = scale;
}

double device_scale(const GraphRecord& graph) {
    const PlotWindow* window = find(&graph);
    if (window && window->scale > 0) return window->scale;
    return graph.window ? fenwin::display_scale(graph.window) : 1.0;
}

std::string readout(const GraphRecord& graph, int x, int y) {
    return readout_of(graph, find(&graph), x, y);
}

std::string status_text(const GraphRecord& graph) {
    return readout(graph, graph.mouse_x, graph.mouse_y);
}

int save_with_dialog(GraphRecord& graph) {
    const FwWindow handle = graph.window;
    const FwWindow owner = top_level_of(graph);
    std::string path = "graph.svg";
    if (!fenwin::SaveFileDialog(owner, "Save graph", path)) return 1;
    GraphRecord* still = fenwin::IsWindow(handle) ? window::graph_of_window(handle) : nullptr;
    if (!still) return -1; // the graph went while the dialog was open
    const std::string extension =
        path.size() >= 4 ? std::string(path.end() - 4, path.end()) : std::string();
    auto lower = extension;
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    fenwin::PictureFormat format;
    double scale = 1;
    if (lower == ".svg") {
        format = fenwin::PictureFormat::Svg;
    } else if (lower == ".pdf") {
        format = fenwin::PictureFormat::Pdf;
    } else if (lower == ".png") {
        format = fenwin::PictureFormat::PngAntialiased;
        scale = device_scale(*still);
    } else {
        fenwin::MessageBox(owner, "Give the file name an ending of .svg, .pdf or .png.",
                           "Save graph", fenwin::MB_OK | fenwin::MB_ICONEXCLAMATION);
        return -1;
    }
    const fenwin::PictureResult result = window::save_picture(*still, path, format, scale);
    if (!fenwin::written(result)) {
        std::string text = "The file cannot be written: ";
        text.append(path);
        fenwin::MessageBox(owner, text, "Save graph", fenwin::MB_OK | fenwin::MB_ICONEXCLAMATION);
        return -1;
    }
    return 0;
}

bool follow_parent(GraphRecord& graph, double left, double top, double width, double height) {
    if (width <= 0) {
        forget_following(graph);
        return true;
    }
    const FwWindow parent = graph.window ? fenwin::GetParent(graph.window) : nullptr;
    if (!parent) return false;
    PlotWindow& window = state_of(graph);
    auto& parents = followed_parents();
    auto found = parents.find(parent);
    if (found == parents.end()) {
        const auto procedure = reinterpret_cast<fenwin::WindowProc>(
            fenwin::GetWindowLong(parent, fenwin::GWL_WNDPROC));
        if (!procedure) return false;
        found = parents.emplace(parent, FollowedParent{procedure, {}}).first;
        fenwin::SetWindowLong(parent, fenwin::GWL_WNDPROC,
                              reinterpret_cast<std::intptr_t>(&following_procedure));
    }
    if (!window.following) found->second.graphs.push_back(graph.window);
    window.following = true;
    window.layout[0] = left;
    window.layout[1] = top;
    window.layout[2] = width;
    window.layout[3] = height;
    fenwin::Rect client;
    if (fenwin::GetClientRect(parent, &client)) lay_out(graph, window, client.right, client.bottom);
    return true;
}

bool interrupt_requested() {
    if (g_poll && g_poll(g_poll_user)) return true;
    const GraphRecord* graph = core::current_graph();
    return graph && escape_in(*graph);
}

void set_interrupt_poll(InterruptPoll poll, void* user) {
    g_poll = poll;
    g_poll_user = user;
}

} // namespace fenplot::draw
