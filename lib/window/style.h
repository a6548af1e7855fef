#pragma once

// Colour styles and the drawing settings of a graph: pen and brush, write mode,
// background, text colour, font and justification. Every setter acts on the current graph
// and applies the setting to each drawing target of the current drawing mode at once.

#include "core/graph_record.h"

#include <fenwin/raster.h>

#include <cstdint>

namespace fenplot::window {

// The style block of colour style n: 1 light, 2 dark, any other number colourful.
core::StyleBlock style_block(int style_number);

// Makes the block the graph's style block (its default drawing mode stays) and applies
// pen, font, background, write mode, text colour, justification and transparent text.
void apply_style_block(const core::StyleBlock& block);

// Style 1 solid, 2 dotted, 3 dashed, 4 none, 5 dash-dot; other styles are ignored. The
// brush takes the pen's colour. When the platform cannot make a pen or brush nothing
// changes.
void set_pen(fenwin::Color color, int style, int width);
void SetPenStyle(int style);
void set_pen_color(fenwin::Color color);
// The background colour and the write mode of pens, fills and text backgrounds.
void set_background(fenwin::Color color, core::WriteMode write_mode);
void set_text_color(fenwin::Color color);
// Face 1, 2, 4, 5 or other ("terminal"); style 1..4; size in points (sign ignored, 0 the
// platform's default); orientation 1..4 (other values become 1). Ignored above 1000
// pixels height or when a font cannot be made.
void set_font(int face, int style, int size, int orientation);
// Returns the previous justification (Start when there is no graph).
core::Justification set_justification(core::Justification justification);

// The platform's raster mode of a write mode.
fenwin::RasterMode raster_mode_of(core::WriteMode write_mode);
// The logical font of a font setting (the height at 96 pixels per inch), or nothing when
// it would be more than 1000 pixels high.
std::optional<fenwin::LogicalFont> logical_font(int face, int style, int size, int orientation);

} // namespace fenplot::window
