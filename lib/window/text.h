#pragma once

// Text metrics and text output on the current graph: cell metrics of the current font,
// the character box and the text cursor.

#include "core/graph_record.h"

#include <fenwin/geometry.h>

#include <cstdint>
#include <string_view>

namespace fenplot::window {

// Cell metrics of the current font, measured on the primary target when they are out of
// date: the width (height for orientations 2 and 4) of the text "0", the character height
// plus external leading, and the ascent. 0 without a current graph.
std::int16_t cell_width();
std::int16_t cell_height();
std::int16_t ascent();

// The box (left, top, right, bottom, all included) of a text of total advance `advance`
// with its reference point (x, y) on the baseline, for an orientation 1..4, a
// justification, the cell height and the ascent.
struct TextBox {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    friend constexpr bool operator==(const TextBox&, const TextBox&) = default;
};
TextBox text_box(std::int32_t x, std::int32_t y, std::int32_t advance, int orientation,
                 core::Justification justification, std::int32_t cell_height, std::int32_t ascent);

// Outputs the text at (x, y) in the current font, text colour, orientation and
// justification on the primary target and moves the text cursor to its end. Characters
// wholly outside the window are not drawn, but the cursor moves over them.
void text_output(std::int32_t x, std::int32_t y, std::string_view text);

// The sum of the advances of the text's characters in the current font.
std::int32_t text_advance(std::string_view text);

} // namespace fenplot::window
