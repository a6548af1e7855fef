/*
 * Turns colours, pens, fonts and write modes into objects and settings on the surfaces of the
 * current graph, and keeps the same values in its record. apply_style_block runs the separate
 * setters, each of which looks up the current graph itself and does nothing without one. Pens,
 * brushes and fonts are made for all targets before the first is selected; select_owned then swaps
 * them in and tracks, per surface, which object the library owns and which belonged to the
 * surface.
 */
#include "window/style.h"

#include "core/current_graph.h"
#include "window/colors.h"
#include "window/surfaces.h"

#include <fenwin/graphics.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace fenplot::window {

using core::GraphRecord;

namespace {

// Limit in pixels, not points: at 96 pixels per inch, size 750 gives exactly 1000 and passes,
// while 751 is refused.
constexpr double max_font_height = 1000.0;

// Selects `object` into a target's surface. The first object the library puts on a
// surface displaces the surface's own, which is kept to be put back at destruction; later
// ones displace the library's previous object, which `owned` then deletes.
template <typename Object>
void select_owned(fenwin::DeviceContext& dc, std::unique_ptr<Object> object,
                  std::unique_ptr<Object>& owned, Object*& saved) {
    // The displaced object comes back from select and shows whether the surface had its own object
    // or one of the library's.
    auto* displaced = static_cast<Object*>(dc.select(object.get()));
    if (!displaced) return; // not selectable: the object is deleted, the surface keeps what it had
    // Filled once per surface: after the first swap `saved` is set, so later swaps cannot
    // overwrite the surface's own object with one of the library's.
    if (!saved && displaced != owned.get()) saved = displaced;
    // This assignment deletes the library's previous object, which is possible now because the
    // select above has already taken it off the surface.
    owned = std::move(object);
}

fenwin::PenStyle pen_style_of(int style) {
    switch (style) {
    case 2:
        return fenwin::PenStyle::Dot;
    case 3:
        return fenwin::PenStyle::Dash;
    case 4:
        return fenwin::PenStyle::Null;
    case 5:
        return fenwin::PenStyle::DashDot;
    default:
        return fenwin::PenStyle::Solid;
    }
}

} // namespace

// Numbers other than 1 and 2 get the default colours and font, but the block still stores the
// number as it was passed, cut to 16 bits.
core::StyleBlock style_block(int style_number) {
    core::StyleBlock block;
    switch (style_number) {
    case 1: {
        fenwin::Color ink = standard_color(black);
        block.text_color = block.graph_color = block.third_color = block.fourth_color = ink;
        block.background_color = standard_color(white);
        block.font = {2, 1, 10, 1};
        break;
    }
    case 2: {
        fenwin::Color ink = standard_color(white);
        block.text_color = block.graph_color = block.third_color = block.fourth_color = ink;
        block.background_color = standard_color(black);
        block.font = {2, 1, 10, 1};
        break;
    }
    default:
        block.text_color = standard_color(green);
        block.graph_color = standard_color(cyan);
        block.third_color = standard_color(red);
        block.fourth_color = standard_color(yellow);
        block.background_color = standard_color(black);
        block.font = {1, 1, 10, 1};
        break;
    }
    block.write_mode = core::WriteMode::Copy;
    block.justification = core::Justification::Start;
    block.default_drawing_mode = core::DrawingMode::Autoredraw;
    block.style_number = std::int16_t(style_number);
    return block;
}

void apply_style_block(const core::StyleBlock& block) {
    GraphRecord* graph = core::current_graph();
    if (!graph) return;
    // The graph's default drawing mode survives a change of style; the one in `block` is dropped.
    // A graph opened with a mode from its flags therefore keeps it, although style_block fills in
    // Autoredraw.
    core::DrawingMode default_mode = graph->style.default_drawing_mode;
    graph->style = block;
    graph->style.default_drawing_mode = default_mode;
    const core::StyleBlock& style = graph->style;
    // A solid pen of width 1, whatever pen was set before. The setters do not report failure: if
    // one cannot make its objects, the steps after it still run.
    set_pen(style.graph_color, 1, 1);
    set_font(style.font.face, style.font.style, style.font.size, style.font.orientation);
    set_background(style.background_color, style.write_mode);
    set_text_color(style.text_color);
    graph->justification = style.justification;
    for (const DrawingTarget& target : drawing_targets(*graph))
        target.dc->set_background_mode(fenwin::BackgroundMode::Transparent);
}

void set_pen(fenwin::Color color, int style, int width) {
    GraphRecord* graph = core::current_graph();
    // A style outside 1..5 is ignored entirely, so the colour and width passed with it are not
    // taken over either.
    if (!graph || style < 1 || style > 5) return;
    color &= fenwin::color_mask;
    DrawingTargets targets = drawing_targets(*graph);
    std::array<std::unique_ptr<fenwin::Pen>, 2> pens;
    std::array<std::unique_ptr<fenwin::Brush>, 2> brushes;
    // First pass: make a pen and a brush for each target without touching a surface, so that a
    // failure on the second target cannot leave the two surfaces with different pens.
    for (int i = 0; i < targets.count; ++i) {
        pens[std::size_t(i)] = fenwin::Pen::create(pen_style_of(style), width, color);
        brushes[std::size_t(i)] = fenwin::Brush::create_solid(color);
        if (!pens[std::size_t(i)] || !brushes[std::size_t(i)])
            return; // what was made is deleted; the settings stay
    }
    // Stored once everything is made. pixel() and the setters that change one property read their
    // values from here.
    graph->pen = {color, std::int16_t(style), std::int16_t(width)};
    for (int i = 0; i < targets.count; ++i) {
        const DrawingTarget& target = targets.items[std::size_t(i)];
        // Ownership is kept by surface, not by position in the target list, because the list
        // depends on the drawing mode while a surface keeps its objects.
        int s = target.object_surface;
        select_owned(*target.dc, std::move(pens[std::size_t(i)]), graph->pens[s],
                     graph->saved_pens[s]);
        // The brush has the pen's colour, so filled shapes have the same colour inside and on
        // their edge.
        select_owned(*target.dc, std::move(brushes[std::size_t(i)]), graph->brushes[s],
                     graph->saved_brushes[s]);
    }
}

// Goes through set_pen with the stored colour and width, so pens and brushes are made anew and an
// invalid style changes nothing.
void SetPenStyle(int style) {
    if (GraphRecord* graph = core::current_graph())
        set_pen(graph->pen.color, style, graph->pen.width);
}

void set_pen_color(fenwin::Color color) {
    if (GraphRecord* graph = core::current_graph())
        set_pen(color, graph->pen.style, graph->pen.width);
}

fenwin::RasterMode raster_mode_of(core::WriteMode write_mode) {
    switch (write_mode) {
    case core::WriteMode::NotCopy:
        return fenwin::RasterMode::NotCopy;
    case core::WriteMode::Mask:
        return fenwin::RasterMode::Mask;
    case core::WriteMode::Merge:
        return fenwin::RasterMode::Merge;
    case core::WriteMode::Xor:
        return fenwin::RasterMode::Xor;
    case core::WriteMode::Copy:
        break;
    }
    // Reached for Copy and for a value that matches none of the cases.
    return fenwin::RasterMode::Copy;
}

// Sets the background colour and the write mode together; a caller that wants to change one must
// pass the current value of the other.
void set_background(fenwin::Color color, core::WriteMode write_mode) {
    GraphRecord* graph = core::current_graph();
    if (!graph) return;
    color &= fenwin::color_mask;
    graph->background_color = color;
    graph->write_mode = write_mode;
    for (const DrawingTarget& target : drawing_targets(*graph)) {
        target.dc->set_background_color(color);
        target.dc->set_raster_mode(raster_mode_of(write_mode));
    }
}

void set_text_color(fenwin::Color color) {
    GraphRecord* graph = core::current_graph();
    if (!graph) return;
    color &= fenwin::color_mask;
    graph->text_color = color;
    for (const DrawingTarget& target : drawing_targets(*graph)) target.dc->set_text_color(color);
}

std::optional<fenwin::LogicalFont> logical_font(int face, int style, int size, int orientation) {
    int pixels_per_inch = fenwin::GetDeviceCaps(nullptr, fenwin::DeviceCap::LogPixelsY);
    // Points to pixels, 72 points to the inch: size 10 at 96 pixels per inch is 13.33, which the
    // rounding below turns into a height of -13. A negative size counts like its positive value.
    double height = std::fabs(double(size) * pixels_per_inch / 72.0);
    if (height > max_font_height) return std::nullopt;
    // Corrected rather than refused, unlike a font that is too tall.
    if (orientation < 1 || orientation > 4) orientation = 1;
    fenwin::LogicalFont font;
    // Negative: the character height without internal leading.
    font.height = -std::int32_t(std::nearbyint(height));
    font.width = 0;
    // Orientations 1 to 4 become 0, 900, 1800 and 2700. set_font divides by 900 to get the
    // orientation back, so both places must use the same step.
    font.escapement = (orientation - 1) * 900;
    font.orientation = 0;
    // Style 2 is bold, 3 italic and 4 both; other values give the plain face.
    font.weight = (style == 2 || style == 4) ? 700 : 400;
    font.italic = style == 3 || style == 4;
    font.out_precision = 3;
    font.clip_precision = 0;
    font.quality = 2;
    // Face 3 has no case of its own and gets the default face, as does any unknown number.
    switch (face) {
    case 1:
        font.face_name = "Times-Roman";
        font.pitch_and_family = fenwin::font_family::roman;
        break;
    case 2:
        font.face_name = "Helvetica";
        font.pitch_and_family = fenwin::font_family::swiss;
        break;
    case 4:
        font.face_name = "Symbol";
        font.pitch_and_family = fenwin::font_family::script | fenwin::font_family::variable_pitch;
        font.charset = fenwin::Charset::Symbol;
        break;
    case 5:
        font.face_name = "Courier New";
        font.pitch_and_family = fenwin::font_family::modern | fenwin::font_family::fixed_pitch;
        break;
    default:
        font.face_name = "terminal";
        font.pitch_and_family = fenwin::font_family::swiss;
        break;
    }
    return font;
}

void set_font(int face, int style, int size, int orientation) {
    GraphRecord* graph = core::current_graph();
    if (!graph) return;
    auto logical = logical_font(face, style, size, orientation);
    if (!logical) return;
    // The orientation as logical_font corrected it (1 for one out of range).
    orientation = logical->escapement / 900 + 1;
    DrawingTargets targets = drawing_targets(*graph);
    std::array<std::unique_ptr<fenwin::Font>, 2> fonts;
    // As in set_pen, the fonts for all targets exist before the record or a surface changes; a
    // failure leaves the old font in force.
    for (int i = 0; i < targets.count; ++i) {
        fonts[std::size_t(i)] = fenwin::Font::create(*logical);
        if (!fonts[std::size_t(i)]) return;
    }
    // Face, style and size are stored as passed, even where logical_font fell back to a default;
    // just the orientation is the corrected one.
    graph->font = {std::int16_t(face), std::int16_t(style), std::int16_t(size),
                   std::int16_t(orientation)};
    for (int i = 0; i < targets.count; ++i) {
        const DrawingTarget& target = targets.items[std::size_t(i)];
        int s = target.object_surface;
        select_owned(*target.dc, std::move(fonts[std::size_t(i)]), graph->fonts[s],
                     graph->saved_fonts[s]);
    }
    // Cell metrics measured with the previous font no longer apply.
    graph->cell_metrics_valid = false;
}

// Changes just the record; no surface is touched. Without a current graph the result is Start,
// which a caller cannot tell from a real previous value.
core::Justification set_justification(core::Justification justification) {
    GraphRecord* graph = core::current_graph();
    if (!graph) return core::Justification::Start;
    core::Justification previous = graph->justification;
    graph->justification = justification;
    return previous;
}

} // namespace fenplot::window
