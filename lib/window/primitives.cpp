#include "window/primitives.h"

#include "core/current_graph.h"
#include "core/graph_record.h"
#include "core/handle_registry.h"
#include "window/style.h"
#include "window/surfaces.h"

#include <fenwin/graphics.h>

#include <cstdlib>
#include <vector>

namespace fenplot::window {

namespace {

// Rectangles and ellipses leave out their right and bottom edge, hence the + 1 wherever a
// caller's corner pixel must be drawn.
fenwin::Rect inclusive(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    // Corners (2, 3) and (5, 3) give {2, 3, 6, 4}, four pixels wide and one high.
    return {x1, y1, x2 + 1, y2 + 1};
}

} // namespace

void fill(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, fenwin::Color color,
          core::WriteMode write_mode) {
    // A rectangle with a solid pen and brush of one colour sets every pixel of its bounds
    // once, which is what a colour fill does directly, without touching the selected objects.
    fenwin::Rect bounds = inclusive(x1, y1, x2, y2);
    for (const DrawingTarget& target : drawing_targets())
        target.dc->fill_rect(bounds, color & fenwin::color_mask, raster_mode_of(write_mode));
}

void pixel(std::int32_t x, std::int32_t y) {
    if (core::GraphRecord* graph = core::current_graph()) color_pixel(x, y, graph->pen.color);
}

void color_pixel(std::int32_t x, std::int32_t y, fenwin::Color color) {
    for (const DrawingTarget& target : drawing_targets())
        target.dc->set_pixel({x, y}, color & fenwin::color_mask);
}

void line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    line({x1, y1}, {x2, y2}, {double(x1), double(y1)}, {double(x2), double(y2)});
}

void line(fenwin::Point from, fenwin::Point to, fenwin::PointF real_from, fenwin::PointF real_to) {
    for (const DrawingTarget& target : drawing_targets()) {
        fenwin::DeviceContext& dc = *target.dc;
        fenwin::Recorder* recorder = dc.recorder();
        // The raster's pattern starts afresh at the move below.
        if (recorder) recorder->record_segment(dc, real_from, real_to, 0);
        const fenwin::Recorder::Pause pause(recorder);
        dc.move_to(from);
        dc.line_to(to);
        dc.line_to({to.x + 1, to.y}); // the end pixel, which line_to leaves out
    }
}

void poly(std::span<const fenwin::Point> points, std::span<const fenwin::PointF> reals, Fill fill) {
    const bool filled = fill == Fill::Filled;
    if (points.empty()) return;
    for (const DrawingTarget& target : drawing_targets()) {
        fenwin::DeviceContext& dc = *target.dc;
        fenwin::Recorder* recorder = dc.recorder();
        if (recorder && (filled || reals.size() >= 2))
            recorder->record_path(
                dc, filled ? fenwin::StepKind::Polygon : fenwin::StepKind::Polyline, reals);
        const fenwin::Recorder::Pause pause(recorder);
        if (filled)
            dc.polygon(points);
        else
            dc.polyline(points);
    }
}

void rings(std::span<const fenwin::Point> points, std::span<const fenwin::PointF> reals,
           std::span<const std::uint32_t> ring_sizes, fenwin::FillRule rule) {
    for (const DrawingTarget& target : drawing_targets()) {
        fenwin::DeviceContext& dc = *target.dc;
        fenwin::Recorder* recorder = dc.recorder();
        if (recorder) recorder->record_rings(dc, reals, ring_sizes, rule);
        const fenwin::Recorder::Pause pause(recorder);
        dc.polygons(points, ring_sizes, rule);
    }
}

RecordingPause::RecordingPause() {
    std::size_t k = 0;
    for (const DrawingTarget& target : drawing_targets())
        if (fenwin::Recorder* recorder = target.dc->recorder(); recorder && k < m_pauses.size())
            m_pauses[k++].emplace(recorder);
}

void record_polyline(std::span<const fenwin::PointF> points) {
    if (points.size() < 2) return;
    for (const DrawingTarget& target : drawing_targets())
        if (fenwin::Recorder* recorder = target.dc->recorder())
            recorder->record_path(*target.dc, fenwin::StepKind::Polyline, points);
}

RecordingOffset::RecordingOffset(fenwin::PointF offset) {
    std::size_t k = 0;
    for (const DrawingTarget& target : drawing_targets())
        if (fenwin::Recorder* recorder = target.dc->recorder(); recorder && k < m_offsets.size())
            m_offsets[k++].emplace(recorder, offset);
}

void rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, Fill fill) {
    const bool filled = fill == Fill::Filled;
    for (const DrawingTarget& target : drawing_targets()) {
        fenwin::DeviceContext& dc = *target.dc;
        if (filled) {
            dc.rectangle(inclusive(x1, y1, x2, y2));
            continue;
        }
        dc.move_to({x1, y1});
        dc.line_to({x2, y1});
        dc.line_to({x2, y2});
        dc.line_to({x1, y2});
        dc.line_to({x1, y1});
    }
}

void poly(std::span<const fenwin::Point> points, Fill fill) {
    const bool filled = fill == Fill::Filled;
    if (points.empty()) return;
    for (const DrawingTarget& target : drawing_targets()) {
        if (filled)
            target.dc->polygon(points);
        else
            target.dc->polyline(points);
    }
}

void circle(std::int32_t x, std::int32_t y, std::int32_t radius, Fill fill) {
    const bool filled = fill == Fill::Filled;
    std::int32_t r = std::abs(radius);
    fenwin::Rect bounds{x - r, y - r, x + r + 1, y + r + 1};
    fenwin::Point start{x - r, y};
    for (const DrawingTarget& target : drawing_targets()) {
        if (filled)
            target.dc->ellipse(bounds);
        else
            target.dc->arc(bounds, start, start);
    }
}

std::optional<fenwin::BlitOp> image_op(int mode) {
    switch (mode) {
    case 1:
        return fenwin::BlitOp::Copy;
    case 2:
        return fenwin::BlitOp::NotCopy;
    case 3:
        return fenwin::BlitOp::And;
    case 4:
        return fenwin::BlitOp::Paint;
    case 5:
        return fenwin::BlitOp::Invert;
    default:
        return std::nullopt;
    }
}

fenwin::Bitmap* get_image(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    fenwin::DeviceContext* primary = primary_target();
    // Equal corners pass this test and give an image of one pixel.
    if (!primary || x2 < x1 || y2 < y1) return nullptr;
    std::int32_t width = x2 - x1 + 1;
    std::int32_t height = y2 - y1 + 1;
    auto image = fenwin::Bitmap::create_discardable(width, height);
    if (!image) return nullptr;
    auto memory = fenwin::DeviceContext::create_memory();
    if (!memory) return nullptr;
    fenwin::GdiObject* displaced = memory->select(image.get());
    if (!displaced) return nullptr;
    memory->bit_blt({0, 0}, {width, height}, *primary, {x1, y1}, fenwin::BlitOp::Copy);
    // The image must leave the memory surface before it is handed out, since put_image has to
    // select it into another one.
    memory->select(displaced);
    // Registered while the smart pointer still owns the bitmap, so an exception here would free it
    // instead of leaking it.
    core::register_handle(core::HandleKind::image, image.get());
    return image.release();
}

void put_image(std::int32_t x, std::int32_t y, fenwin::Bitmap* image, int mode) {
    auto op = image_op(mode);
    fenwin::DeviceContext* primary = primary_target();
    fenwin::BitmapInfo info;
    // The order matters: the handle is checked before GetObject looks at the image, so a pointer
    // that is no longer registered is not examined. An unknown mode also ends here.
    if (!op || !core::handle_is_live(core::HandleKind::image, image) || !primary ||
        !fenwin::GetObject(image, &info))
        return;
    auto memory = fenwin::DeviceContext::create_memory();
    if (!memory) return;
    fenwin::GdiObject* displaced = memory->select(image);
    if (!displaced) return; // selected in another device context
    for (const DrawingTarget& target : drawing_targets())
        target.dc->bit_blt({x, y}, {info.width, info.height}, *memory, {0, 0}, *op);
    // Frees the image from the temporary surface, so that a later put_image can select it again.
    memory->select(displaced);
}

// The handle is unregistered only after the deletion succeeded. If DeleteObject fails, the image
// stays live and can be drawn or cleared again.
void clear_image(fenwin::Bitmap* image) {
    // Only an image handed out by get_image and not cleared yet is deleted.
    if (core::handle_is_live(core::HandleKind::image, image) && fenwin::DeleteObject(image))
        core::unregister_handle(core::HandleKind::image, image);
}

} // namespace fenplot::window
