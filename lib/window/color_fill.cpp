/*
 * Fills polygons and rings in one colour and copies bitmaps to the drawing targets. A fill object
 * saves the current graph's pen when built; without a graph the saver stays empty and its later
 * calls do nothing. A colour must be set before a fill draws.
 */
#include "window/color_fill.h"

#include "core/current_graph.h"
#include "core/graph_record.h"
#include "window/primitives.h"
#include "window/style.h"
#include "window/surfaces.h"

#include <fenwin/device_context.h>

namespace fenplot::window {

SolidFill::SolidFill() {
    if (core::GraphRecord* graph = core::current_graph()) m_saver.emplace(*graph, Saved::Pen);
}

void SolidFill::set_color(fenwin::Color color) {
    // The flag is needed because m_color starts at 0, itself a valid colour: without it a first
    // request for 0 would set no pen.
    if (!m_saver || (m_has_color && color == m_color)) return;
    // Style 4 is the null pen; the brush takes the pen's colour.
    set_pen(color, 4, 1);
    m_color = color;
    m_has_color = true;
}

void SolidFill::fill(std::span<const fenwin::Point> points) {
    if (m_saver && m_has_color && points.size() >= 3) poly(points, Fill::Filled);
}

void SolidFill::fill_rings(std::span<const fenwin::Point> points,
                           std::span<const fenwin::PointF> reals,
                           std::span<const std::uint32_t> ring_sizes, fenwin::FillRule rule) {
    if (m_saver && m_has_color && !ring_sizes.empty()) rings(points, reals, ring_sizes, rule);
}

void put_pixels(std::int32_t x, std::int32_t y, fenwin::Bitmap& pixels) {
    auto memory = fenwin::DeviceContext::create_memory();
    if (!memory) return;
    fenwin::GdiObject* displaced = memory->select(&pixels);
    if (!displaced) return;
    for (const DrawingTarget& target : drawing_targets())
        target.dc->bit_blt({x, y}, {pixels.width(), pixels.height()}, *memory, {0, 0},
                           fenwin::BlitOp::Copy);
    // The caller's bitmap has to leave the memory context before that context goes away.
    memory->select(displaced);
}

fenwin::Color target_pixel(std::int32_t x, std::int32_t y) {
    fenwin::DeviceContext* dc = primary_target();
    return dc ? dc->pixel({x, y}) : fenwin::invalid_color;
}

} // namespace fenplot::window
