#pragma once

// Fills of one colour without an outline, and caller pixels put on the current graph, for
// the colour plots. The graph's pen and brush are the same afterwards.

#include <fenwin/bitmap.h>
#include <fenwin/color.h>
#include <fenwin/geometry.h>
#include <fenwin/recording.h>

#include "window/state_saver.h"

#include <cstdint>
#include <optional>
#include <span>

namespace fenplot::window {

// Scoped: the pen is left out and the brush takes `color` until the fill ends; fill()
// draws a polygon (alternate rule) in it. Does nothing without a current graph.
class SolidFill {
public:
    SolidFill();
    SolidFill(const SolidFill&) = delete;
    SolidFill& operator=(const SolidFill&) = delete;
    void set_color(fenwin::Color color);
    void fill(std::span<const fenwin::Point> points);
    // Closed rings filled together by the rule (window::rings), recorded in real form.
    void fill_rings(std::span<const fenwin::Point> points, std::span<const fenwin::PointF> reals,
                    std::span<const std::uint32_t> ring_sizes, fenwin::FillRule rule);

private:
    std::optional<StateSaver> m_saver; // puts the pen back
    bool m_has_color = false;
    fenwin::Color m_color = 0;
};

// Copies the bitmap to every drawing target with its top left at (x, y).
void put_pixels(std::int32_t x, std::int32_t y, fenwin::Bitmap& pixels);

// The colour of a pixel of the primary target (invalid_color outside it or without a graph).
fenwin::Color target_pixel(std::int32_t x, std::int32_t y);

} // namespace fenplot::window
