#pragma once

// The graph defaults reset: gives every VzGrap setting of a graph its default. Run at graph
// creation, at the defaults export and when a colour style is applied. The scale state is
// left alone.

#include "core/grap_settings.h"

#include <cstdint>
#include <string_view>

namespace fenplot::grap {

// What the reset reads from the window half of the graph: the current font's cell metrics
// and the style block.
struct StyleInputs {
    std::int16_t cell_width = 0;
    std::int16_t cell_height = 0;
    std::int16_t ascent = 0;
    std::int16_t font_face = 0;
    std::int16_t font_style = 0;
    std::int16_t font_size = 0;
    std::uint32_t text_color = 0;
    std::uint32_t graph_color = 0;
    std::uint32_t third_color = 0;
    std::uint32_t fourth_color = 0;
    std::int16_t style_number = 0;
};

// Resets the settings of the current graph; does nothing when there is none.
void reset_graph_defaults();

// The same on a settings record with the given style inputs.
void reset_graph_defaults(GrapSettings& settings, const StyleInputs& style);

// The settings the reset would give the current graph now (its titles aside); the
// defaults themselves when there is no current graph.
GrapValues current_graph_defaults();
// Titles are null-terminated texts on the library heap (fenwin::heap). Replaces title type
// 4..7 with a copy of the text (an empty text clears it); false when the type is out of
// range or the heap has no room (heap shortage recorded, old title kept).
bool set_title(GrapSettings& settings, int type, std::string_view text);

} // namespace fenplot::grap
