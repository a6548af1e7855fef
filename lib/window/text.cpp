/*
 * Measures and draws text one character at a time in four directions. measured_graph caches the
 * cell metrics in the graph record, text_box turns a baseline point and an advance into a box, and
 * text_output uses both: it places the whole text by its justification, then walks along it cell
 * by cell. Drawing goes to the primary target; in Autoredraw each inked area is then copied to the
 * window, which is presented once at the end.
 */
#include "window/text.h"

#include "core/current_graph.h"
#include "core/graph_record.h"
#include "window/surfaces.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

namespace fenplot::window {

using core::GraphRecord;

namespace {

// Saturates instead of wrapping, so a far-off cursor stays at the end of the range on its own
// side.
std::int16_t clamp16(std::int32_t value) {
    return std::int16_t(std::clamp<std::int32_t>(value, std::numeric_limits<std::int16_t>::min(),
                                                 std::numeric_limits<std::int16_t>::max()));
}

// Brings the cell metrics of the current font up to date; null without a graph.
GraphRecord* measured_graph() {
    GraphRecord* graph = core::current_graph();
    if (!graph || graph->cell_metrics_valid) return graph;
    fenwin::DeviceContext* dc = primary_target();
    // Without a target the metrics stay marked out of date, so the next call tries again.
    if (!dc) return graph;
    fenwin::TextMetrics metrics = dc->text_metrics();
    fenwin::Size zero = dc->text_extent("0");
    // In orientations 2 and 4 the text runs vertically, so the advance of "0" is the height of its
    // extent.
    bool across = graph->font.orientation == 2 || graph->font.orientation == 4;
    graph->cell_width = clamp16(across ? zero.height : zero.width);
    graph->cell_height = clamp16(metrics.height + metrics.external_leading);
    graph->ascent = clamp16(metrics.ascent);
    graph->cell_metrics_valid = true;
    return graph;
}

// Lead, body and trail of a character along the writing direction.
fenwin::AbcWidths character_widths(const fenwin::DeviceContext& dc, std::uint8_t character) {
    return dc.abc_widths(character);
}

} // namespace

std::int16_t cell_width() {
    GraphRecord* graph = measured_graph();
    return graph ? graph->cell_width : 0;
}

std::int16_t cell_height() {
    GraphRecord* graph = measured_graph();
    return graph ? graph->cell_height : 0;
}

std::int16_t ascent() {
    GraphRecord* graph = measured_graph();
    return graph ? graph->ascent : 0;
}

// The reference moves from the baseline to the cell's edge first; the justification then
// moves it along the writing direction by the whole or half the advance ("div" truncates
// towards zero, as C++ division does).
TextBox text_box(std::int32_t x, std::int32_t y, std::int32_t w, int orientation,
                 core::Justification justification, std::int32_t h, std::int32_t a) {
    // The sign points against the writing direction: orientations 2 and 3 run towards smaller
    // coordinates, so moving the start back means adding. For w = 5, Centre moves by 2.
    auto justify = [&](std::int32_t along, std::int32_t sign) {
        if (justification == core::Justification::End) return along + sign * w;
        if (justification == core::Justification::Centre) return along + sign * (w / 2);
        return along;
    };
    // For the point (100, 50), w = 30, h = 12, a = 9 and Start, orientation 1 gives (100, 41, 129,
    // 52), 2 runs up in (91, 21, 102, 50), 3 runs left in (71, 48, 100, 59) and 4 runs down in
    // (98, 50, 109, 79).
    switch (orientation) {
    case 2:
        x -= a;
        y = justify(y, +1);
        return {x, y - w + 1, x + h - 1, y};
    case 3:
        y += a;
        x = justify(x, +1);
        return {x - w + 1, y - h + 1, x, y};
    case 4:
        x += a;
        y = justify(y, -1);
        return {x - h + 1, y, x, y + w - 1};
    default:
        y -= a;
        x = justify(x, -1);
        return {x, y, x + w - 1, y + h - 1};
    }
}

std::int32_t text_advance(std::string_view text) {
    fenwin::DeviceContext* dc = primary_target();
    if (!dc) return 0;
    std::int32_t total = 0;
    for (char c : text) {
        fenwin::AbcWidths widths = character_widths(*dc, std::uint8_t(c));
        // The lead and trail can be negative where a glyph overhangs its cell; the sum is still
        // the distance to the next character.
        total += widths.a + widths.b + widths.c;
    }
    return total;
}

void text_output(std::int32_t x, std::int32_t y, std::string_view text) {
    GraphRecord* graph = measured_graph();
    fenwin::DeviceContext* dc = primary_target();
    if (!graph || !dc) return;
    const int orientation = graph->font.orientation;
    const std::int32_t h = graph->cell_height;
    const std::int32_t a = graph->ascent;
    const std::int32_t client_w = graph->client_width;
    const std::int32_t client_h = graph->client_height;
    const bool autoredraw = graph->drawing_mode == core::DrawingMode::Autoredraw;

    // Each distinct character is measured once, for the text's advance and its cells.
    std::array<fenwin::AbcWidths, 256> widths_of{};
    std::array<bool, 256> measured{};
    auto widths_for = [&](char c) -> const fenwin::AbcWidths& {
        // char may be signed, so without the cast a byte above 127 would index before the arrays.
        const std::uint8_t code = std::uint8_t(c);
        if (!measured[code]) {
            widths_of[code] = character_widths(*dc, code);
            measured[code] = true;
        }
        return widths_of[code];
    };
    std::int32_t advance = 0;
    for (char c : text) {
        const fenwin::AbcWidths& widths = widths_for(c);
        advance += widths.a + widths.b + widths.c;
    }

    TextBox box = text_box(x, y, advance, orientation, graph->justification, h, a);
    // The characters follow one another from the first one's reference point.
    std::int32_t cx = 0, cy = 0;
    // Undoes the baseline shift of text_box but keeps its justification: at (100, 50) with End and
    // an advance of 30, the first character starts at (70, 50).
    switch (orientation) {
    case 2:
        cx = box.left + a;
        cy = box.bottom;
        break;
    case 3:
        cx = box.right;
        cy = box.bottom - a;
        break;
    case 4:
        cx = box.right - a;
        cy = box.top;
        break;
    default:
        cx = box.left;
        cy = box.top + a;
        break;
    }

    dc->set_background_mode(fenwin::BackgroundMode::Transparent);
    dc->set_text_color(graph->text_color);
    bool copied = false;
    for (char c : text) {
        const fenwin::AbcWidths& widths = widths_for(c);
        const std::int32_t w = widths.a + widths.b + widths.c;
        const std::int32_t lead = widths.a;
        const std::int32_t trail = widths.c;
        // Start, because the whole text is already justified; applying the justification again
        // would shift each character by its own width.
        TextBox cell = text_box(cx, cy, w, orientation, core::Justification::Start, h, a);
        TextBox ink = cell;
        fenwin::Point at;
        // Lead and trail are cut from the ends that the direction gives them, so in orientation 2
        // the lead is at the bottom. The edges are inclusive, so the next character starts one
        // past the cell, and a right or bottom origin also needs the 1.
        switch (orientation) {
        case 2:
            ink.top += trail;
            ink.bottom -= lead;
            at = {cell.left, cell.bottom + 1};
            cy = cell.top - 1;
            break;
        case 3:
            ink.left += trail;
            ink.right -= lead;
            at = {cell.right + 1, cell.bottom + 1};
            cx = cell.left - 1;
            break;
        case 4:
            ink.top += lead;
            ink.bottom -= trail;
            at = {cell.right + 1, cell.top};
            cy = cell.bottom + 1;
            break;
        default:
            ink.left += lead;
            ink.right -= trail;
            at = {cell.left, cell.top};
            cx = cell.right + 1;
            break;
        }
        bool visible =
            ink.left < client_w && ink.top < client_h && ink.right >= 0 && ink.bottom >= 0;
        // The cursor has already moved on in the switch, so a skipped character still takes up its
        // space.
        if (!visible) continue;
        dc->text_out(at, std::string_view(&c, 1));
        if (autoredraw) {
            // Only the ink is copied, without presenting, so a long text does not show the window
            // once per character.
            copy_to_window(ink.left, ink.top, ink.right, ink.bottom);
            copied = true;
        }
    }
    // This is the reference point of the next character. With End the cursor lands on the given
    // point again: 70 + 30 = 100.
    graph->text_x = clamp16(cx);
    graph->text_y = clamp16(cy);
    if (copied) present_window();
}

} // namespace fenplot::window
