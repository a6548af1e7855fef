// Text output in the four escapements, and the measuring calls of a device context.
//
// A text is laid out upright in its cell: u along the text from the start, v down from the
// top of the cell (the baseline at v = ascent). The cell then turns about the given point
// (x, y) so that cell pixel (u, v) lands on
//   escapement    0: (x + u,     y + v)
//   escapement  900: (x + v,     y - 1 - u)     text runs upwards
//   escapement 1800: (x - 1 - u, y - 1 - v)     right to left, upside down
//   escapement 2700: (x - 1 - v, y + u)         text runs downwards
// which turns the cell's pixels exactly, without resampling.

#include "raster/font_face.h"
#include "raster/pixel_ops.h"

#include <fenwin/device_context.h>
#include <fenwin/recording.h>

#include <algorithm>

namespace fenwin {

using raster::clamp_coordinate;

namespace {

struct CellTurn {
    std::int32_t escapement;
    std::int64_t x, y;

    // Device rectangle of the cell rectangle [u0, u1) x [v0, v1).
    Rect device_rect(std::int64_t u0, std::int64_t v0, std::int64_t u1, std::int64_t v1) const {
        std::int64_t l, t, r, b;
        switch (escapement) {
        case 900:
            l = x + v0, r = x + v1, t = y - u1, b = y - u0;
            break;
        case 1800:
            l = x - u1, r = x - u0, t = y - v1, b = y - v0;
            break;
        case 2700:
            l = x - v1, r = x - v0, t = y + u0, b = y + u1;
            break;
        default:
            l = x + u0, r = x + u1, t = y + v0, b = y + v1;
            break;
        }
        return {clamp_coordinate(l), clamp_coordinate(t), clamp_coordinate(r), clamp_coordinate(b)};
    }

    // Cell coordinates of device pixel (px, py).
    void cell_of(std::int64_t px, std::int64_t py, std::int64_t& u, std::int64_t& v) const {
        switch (escapement) {
        case 900:
            v = px - x, u = y - 1 - py;
            break;
        case 1800:
            u = x - 1 - px, v = y - 1 - py;
            break;
        case 2700:
            v = x - 1 - px, u = py - y;
            break;
        default:
            u = px - x, v = py - y;
            break;
        }
    }
};

} // namespace

TextMetrics DeviceContext::text_metrics() const {
    return m_font->metrics();
}

Size DeviceContext::text_extent(std::string_view text) const {
    return m_font->text_extent(text);
}

AbcWidths DeviceContext::abc_widths(std::uint8_t character) const {
    return m_font->abc_widths(character);
}

std::int32_t DeviceContext::char_width(std::uint8_t character) const {
    return m_font->char_width(character);
}

void DeviceContext::text_out(Point point, std::string_view text) {
    if (!m_surface || text.empty()) return;
    if (m_recorder) [[unlikely]]
        m_recorder->record_text(*this, point, text);
    const FontFace& face = m_font->face();
    const TextMetrics& metrics = face.metrics();
    const CellTurn turn{m_font->escapement(), std::int64_t(point.x) + m_origin.x,
                        std::int64_t(point.y) + m_origin.y};
    const std::vector<Rect>& clips = clip_rects();
    Rect clip_bounds;
    for (const Rect& clip : clips) clip_bounds = clip_bounds.united(clip);
    Rect touched;

    if (m_background_mode == BackgroundMode::Opaque) {
        std::int64_t length = m_font->text_extent(text).width;
        Rect cell = turn.device_rect(0, 0, length, metrics.height);
        fill_rect_device(cell, m_background_color, RasterMode::Copy);
    }

    const Color color = m_text_color;
    std::int64_t pen = 0;
    for (char c : text) {
        const auto held = face.glyph(static_cast<std::uint8_t>(c));
        const Glyph& glyph = *held;
        const std::int64_t u0 = pen + glyph.left, v0 = metrics.ascent - glyph.top;
        pen += glyph.advance;
        if (glyph.width == 0 || glyph.height == 0) continue;
        const Rect box = turn.device_rect(u0, v0, u0 + glyph.width, v0 + glyph.height);
        if (!box.intersects(clip_bounds)) continue;
        for (const Rect& clip : clips) {
            const Rect cut = box.intersected(clip);
            if (cut.is_empty()) continue;
            for (std::int32_t py = cut.top; py < cut.bottom; ++py) {
                std::uint32_t* row = m_surface->row(py);
                for (std::int32_t px = cut.left; px < cut.right; ++px) {
                    std::int64_t u, v;
                    turn.cell_of(px, py, u, v);
                    const std::uint8_t a =
                        glyph.coverage[std::size_t(v - v0) * std::size_t(glyph.width) +
                                       std::size_t(u - u0)];
                    if (a) row[px] = raster::blend(row[px], color, a);
                }
            }
            touched = touched.united(cut);
        }
    }
    note_change(touched);
}

} // namespace fenwin
