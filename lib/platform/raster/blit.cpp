// Block transfers and scrolling: row copies between (or within) surfaces.

#include "raster/pixel_ops.h"

#include <fenwin/device_context.h>
#include <fenwin/recording.h>

#include <algorithm>
#include <vector>

namespace fenwin {

using raster::clamp_coordinate;
using raster::coordinate_limit;

namespace {

// Copies the rectangles `pieces` (destination coordinates) of `to` from `from` at offset
// (sx, sy): destination (x, y) takes source (x + sx, y + sy). When both are one bitmap the
// source is staged through a buffer first, unless a plain copy of one piece can be ordered
// so that no row is read after it was written.
void copy_pieces(Bitmap& to, const Bitmap& from, const std::vector<Rect>& pieces, std::int32_t sx,
                 std::int32_t sy, BlitOp op) {
    if (pieces.empty()) return;
    const bool same = &to == &from;
    if (!same || (op == BlitOp::Copy && pieces.size() == 1)) {
        for (const Rect& piece : pieces) {
            const std::int32_t n = piece.width();
            // Moving down within one bitmap: copy the bottom row first.
            if (same && sy < 0) {
                for (std::int32_t y = piece.bottom - 1; y >= piece.top; --y)
                    raster::blit_span(to.row(y) + piece.left, from.row(y + sy) + piece.left + sx, n,
                                      op);
            } else {
                for (std::int32_t y = piece.top; y < piece.bottom; ++y)
                    raster::blit_span(to.row(y) + piece.left, from.row(y + sy) + piece.left + sx, n,
                                      op);
            }
        }
        return;
    }
    Rect box;
    for (const Rect& piece : pieces) box = box.united(piece);
    const Rect source = box.translated(sx, sy);
    std::vector<std::uint32_t> staged(std::size_t(source.width()) * std::size_t(source.height()));
    for (std::int32_t y = source.top; y < source.bottom; ++y)
        std::copy_n(from.row(y) + source.left, source.width(),
                    staged.data() + std::size_t(y - source.top) * std::size_t(source.width()));
    for (const Rect& piece : pieces)
        for (std::int32_t y = piece.top; y < piece.bottom; ++y)
            raster::blit_span(to.row(y) + piece.left,
                              staged.data() +
                                  std::size_t(y + sy - source.top) * std::size_t(source.width()) +
                                  std::size_t(piece.left + sx - source.left),
                              piece.width(), op);
}

// A hash of the source pixels of the pieces (destination coordinates, source at +sx, +sy):
// four multiply-xor lanes over the rows, so that it keeps up with the copy itself.
std::uint64_t hash_pixels(const Bitmap& from, const std::vector<Rect>& pieces, std::int32_t sx,
                          std::int32_t sy) {
    constexpr std::uint64_t k = 0x9E3779B97F4A7C15ull;
    std::uint64_t lane[4] = {1, 2, 3, 4};
    for (const Rect& piece : pieces) {
        for (std::int32_t y = piece.top; y < piece.bottom; ++y) {
            const std::uint32_t* row = from.row(y + sy) + piece.left + sx;
            const std::int32_t n = piece.width();
            std::int32_t x = 0;
            for (; x + 4 <= n; x += 4)
                for (int l = 0; l < 4; ++l) lane[l] = (lane[l] ^ row[x + l]) * k;
            for (; x < n; ++x) lane[0] = (lane[0] ^ row[x]) * k;
        }
        lane[1] = (lane[1] ^
                   (std::uint64_t(std::uint32_t(piece.left)) << 32 | std::uint32_t(piece.top))) *
                  k;
    }
    std::uint64_t hash = lane[0];
    for (int l = 1; l < 4; ++l) hash = (hash ^ (lane[l] >> 29) ^ lane[l]) * k;
    return hash;
}

} // namespace

void DeviceContext::bit_blt(Point destination, Size size, const DeviceContext& source,
                            Point source_point, BlitOp op) {
    if (size.width <= 0 || size.height <= 0 || !m_surface || !source.m_surface) return;
    if (op > BlitOp::Invert) return;
    const std::int64_t dx = std::int64_t(destination.x) + m_origin.x;
    const std::int64_t dy = std::int64_t(destination.y) + m_origin.y;
    const std::int64_t sx = std::int64_t(source_point.x) + source.m_origin.x;
    const std::int64_t sy = std::int64_t(source_point.y) + source.m_origin.y;
    // Offset from destination to source; beyond the limit no pixel can be in both.
    const std::int64_t ox = sx - dx, oy = sy - dy;
    if (std::max(std::llabs(ox), std::llabs(oy)) > coordinate_limit) return;
    const Rect target{clamp_coordinate(dx), clamp_coordinate(dy), clamp_coordinate(dx + size.width),
                      clamp_coordinate(dy + size.height)};
    const Rect readable =
        source.m_surface->bounds().translated(std::int32_t(-ox), std::int32_t(-oy));

    std::vector<Rect> pieces;
    for (const Rect& clip : clip_rects()) {
        Rect piece = target.intersected(clip).intersected(readable);
        if (!piece.is_empty()) pieces.push_back(piece);
    }
    // A combining transfer is known by its source pixels, so that one undoing it is seen.
    std::uint64_t source_hash = 0;
    if (m_recorder && op != BlitOp::Copy && op != BlitOp::NotCopy) [[unlikely]]
        source_hash = hash_pixels(*source.m_surface, pieces, std::int32_t(ox), std::int32_t(oy));
    copy_pieces(*m_surface, *source.m_surface, pieces, std::int32_t(ox), std::int32_t(oy), op);
    if (m_recorder) [[unlikely]]
        m_recorder->record_transfer(*this, pieces, op, source_hash);
    Rect touched;
    for (const Rect& piece : pieces) touched = touched.united(piece);
    note_change(touched);
}

Region DeviceContext::scroll(std::int32_t dx, std::int32_t dy, Rect scroll,
                             std::optional<Rect> clip) {
    if (!m_surface) return {};
    Rect area = scroll.normalized();
    if (clip) area = area.intersected(clip->normalized());
    if (area.is_empty()) return {};
    const Rect device{clamp_coordinate(std::int64_t(area.left) + m_origin.x),
                      clamp_coordinate(std::int64_t(area.top) + m_origin.y),
                      clamp_coordinate(std::int64_t(area.right) + m_origin.x),
                      clamp_coordinate(std::int64_t(area.bottom) + m_origin.y)};
    // Shifts beyond any surface move nothing in; keep them from overflowing.
    constexpr std::int32_t shift_limit = 1 << 20;
    dx = std::clamp(dx, -shift_limit, shift_limit);
    dy = std::clamp(dy, -shift_limit, shift_limit);

    // visible: what may be drawn; moved: the pixels that receive a visible source pixel.
    Region visible = Region::from_rects(clip_rects());
    visible.intersect(device);
    Region moved = visible.translated(dx, dy);
    moved.intersect(visible);
    copy_pieces(*m_surface, *m_surface, moved.rects(), -dx, -dy, BlitOp::Copy);
    if (m_recorder && !moved.is_empty()) [[unlikely]]
        m_recorder->record_transfer(*this, moved.rects(), BlitOp::Copy, 0);
    note_change(moved.bounds());

    Region uncovered = visible.subtracted(moved);
    uncovered.translate(-m_origin.x, -m_origin.y);
    return uncovered;
}

} // namespace fenwin
