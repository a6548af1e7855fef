#pragma once

// Pixel primitives and images on the current graph: each draws on every drawing target of
// the current drawing mode in the current pen, brush and write mode, and does nothing when
// there is no current graph. Rectangles name two corner pixels, both included.
// Coordinates are 32-bit here so that 16-bit ones plus one never wrap.

#include "core/graph_record.h"

#include <fenwin/raster.h>
#include <fenwin/recording.h>

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace fenplot::window {

// Fills the rectangle with a colour in a write mode; the graph's pen, brush and write mode
// stay as they were.
void fill(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, fenwin::Color color,
          core::WriteMode write_mode);
// In the pen colour / the given colour; the write mode does not apply.
void pixel(std::int32_t x, std::int32_t y);
void color_pixel(std::int32_t x, std::int32_t y, fenwin::Color color);
// Both end points included.
void line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
// Whether a closed shape is filled with the brush or only outlined with the pen.
enum class Fill { Outline, Filled };
constexpr Fill fill_if(bool filled) {
    return filled ? Fill::Filled : Fill::Outline;
}

void rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, Fill fill);
// Closed and filled (alternate rule) or an open polyline.
void poly(std::span<const fenwin::Point> points, Fill fill);
// Filled disc or full circle outline of radius |radius|.
void circle(std::int32_t x, std::int32_t y, std::int32_t radius, Fill fill);

// Real-valued forms, for window coordinates as the projection computed them. The raster
// draws the whole pixels given (the caller's rounding of the reals), pixel for pixel as the
// forms above; the recording keeps the real values (fenwin/recording.h), so that vector
// output and anti-aliased pictures are as precise as the data. The line runs from one real
// end to the other and nothing beyond; lines that go on where the last one ended make one
// path. `reals` holds the real form of each of `points`.
void line(fenwin::Point from, fenwin::Point to, fenwin::PointF real_from, fenwin::PointF real_to);
void poly(std::span<const fenwin::Point> points, std::span<const fenwin::PointF> reals, Fill fill);
// Closed rings of ring_sizes[k] points each, one after another, filled together by the rule
// (fenwin's DeviceContext::polygons), the recording keeping their real form.
void rings(std::span<const fenwin::Point> points, std::span<const fenwin::PointF> reals,
           std::span<const std::uint32_t> ring_sizes, fenwin::FillRule rule);

// While it lives, the current graph's recorders keep nothing of what is drawn: the raster
// of a plot whose real form is recorded apart (record_polyline).
class RecordingPause {
public:
    RecordingPause();
    RecordingPause(const RecordingPause&) = delete;
    RecordingPause& operator=(const RecordingPause&) = delete;

private:
    std::array<std::optional<fenwin::Recorder::Pause>, 2> m_pauses;
};
// Records the polyline through the real window points in the current pen, drawing nothing
// (its pixels are drawn otherwise, under a RecordingPause).
void record_polyline(std::span<const fenwin::PointF> points);

// While it lives, what is drawn on the current graph is recorded `offset` away from the
// whole pixels the raster draws it at: a plot symbol or a text at the rounded pixel of a real
// point is recorded at the real point.
class RecordingOffset {
public:
    explicit RecordingOffset(fenwin::PointF offset);
    RecordingOffset(const RecordingOffset&) = delete;
    RecordingOffset& operator=(const RecordingOffset&) = delete;

private:
    std::array<std::optional<fenwin::Recorder::Offset>, 2> m_offsets;
};

// Image raster modes 1 copy, 2 inverse, 3 and, 4 or, 5 xor.
std::optional<fenwin::BlitOp> image_op(int mode);
// A copy of the rectangle of the primary target as a new bitmap that the caller owns;
// null for an inverted rectangle or without memory.
fenwin::Bitmap* get_image(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
// The whole image with its top left at (x, y) on every drawing target. An image that
// get_image did not hand out, or that was cleared, draws nothing.
void put_image(std::int32_t x, std::int32_t y, fenwin::Bitmap* image, int mode);
// Deletes an image of get_image; null, or an image not live, does nothing.
void clear_image(fenwin::Bitmap* image);

} // namespace fenplot::window
