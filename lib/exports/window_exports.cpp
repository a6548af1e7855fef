// Exports of the graph window: opening and closing graphs, drawing modes, colours, pens,
// fonts and text, pixel primitives and images.

#include "exports/guard.h"
#include "grap/graph_setup.h"
#include "window/graph_window.h"
#include "window/primitives.h"
#include "window/style.h"
#include "window/surfaces.h"
#include "window/text.h"

#include <fenplot.h>
#include <fenwin/window.h>

#include <cstddef>
#include <cstring>
#include <vector>

using namespace fenplot;
using core::GraphRecord;
using exports::on_graph;
using exports::record_of;

namespace {

// The low byte of a boolean word.
bool flag(uint16_t word) {
    // Only the low byte decides: 0x0100 reads as false and 0x0102 as true, so whatever a caller
    // leaves in the high byte has no effect.
    return (word & 0xFF) != 0;
}

} // namespace

extern "C" {

void VZSKORPSTYLE(VZGRAPH graph, int16_t style) {
    // The style setter is given no graph, so it has to run inside on_graph, which supplies the
    // graph it applies to. The same holds for the calls below whose lambda ignores its record.
    on_graph(graph, [&](GraphRecord&) { grap::set_color_style(style); });
}

void VZSETMESSAGEROUTE(VZGRAPH graph, VZWINDOW window) {
    // The field is written directly, without on_graph, because nothing is selected or drawn here;
    // a handle without a record changes nothing.
    if (GraphRecord* record = record_of(graph)) record->route_window = window;
}

VZGRAPH VZOPENGRAPH(VZWINDOW parent, int16_t x, int16_t y, int16_t width, int16_t height,
                    uint16_t flags) {
    // The null handle is the fallback result of guarded, so a caller recognises a failed opening
    // by null.
    return exports::guarded(VZGRAPH(nullptr), [&] {
        return exports::handle_of(grap::open_graph(parent, x, y, width, height, flags));
    });
}

void VZCLOSEGRAPH(VZGRAPH graph) {
    // close_graph takes the record itself and runs under guarded alone; a handle that record_of
    // does not know is ignored.
    if (GraphRecord* record = record_of(graph))
        exports::guarded([&] { window::close_graph(record); });
}

int16_t VZSETDRAWINGMODE(VZGRAPH graph, int16_t mode) {
    // The number is turned into a mode on the way in, and what set_drawing_mode returns is turned
    // back into a number on the way out. The leading int16_t(0) is the fallback result when the
    // lambda cannot run.
    return on_graph(graph, int16_t(0), [&](GraphRecord&) {
        return core::number_of(window::set_drawing_mode(core::drawing_mode_of(mode)));
    });
}

int16_t VZWINDOWWIDTH(VZGRAPH graph) {
    return on_graph(graph, int16_t(0), [](GraphRecord& record) { return record.client_width; });
}

int16_t VZWINDOWHEIGHT(VZGRAPH graph) {
    return on_graph(graph, int16_t(0), [](GraphRecord& record) { return record.client_height; });
}

int16_t VZCELLWIDTH(VZGRAPH graph) {
    // The cell is that of the font selected at the moment, so the result can change after VZFONT
    // or VZFONT2.
    return on_graph(graph, int16_t(0), [](GraphRecord&) { return window::cell_width(); });
}

int16_t VZCELLHEIGHT(VZGRAPH graph) {
    return on_graph(graph, int16_t(0), [](GraphRecord&) { return window::cell_height(); });
}

int16_t VZENDTEXTX(VZGRAPH graph) {
    return on_graph(graph, int16_t(0), [](GraphRecord& record) { return record.text_x; });
}

int16_t VZENDTEXTY(VZGRAPH graph) {
    return on_graph(graph, int16_t(0), [](GraphRecord& record) { return record.text_y; });
}

void VZTEXTCOLOR(VZGRAPH graph, VZCOLOR color) {
    on_graph(graph, [&](GraphRecord&) { window::set_text_color(color); });
}

void VZFONT(VZGRAPH graph, int16_t face, int16_t style, int16_t size) {
    // The last argument is the orientation, and 1 means upright; VZFONT2 lets the caller choose
    // it.
    on_graph(graph, [&](GraphRecord&) { window::set_font(face, style, size, 1); });
}

void VZBACKCOLOR(VZGRAPH graph, VZCOLOR color) {
    // Background colour and write mode are set by one call, so the record's present mode is passed
    // back in to keep it unchanged.
    on_graph(graph, [&](GraphRecord& record) { window::set_background(color, record.write_mode); });
}

void VZGRAPHCOLOR(VZGRAPH graph, VZCOLOR color) {
    on_graph(graph, [&](GraphRecord&) { window::set_pen_color(color); });
}

void VZWRITEMODE(VZGRAPH graph, int16_t mode) {
    // Outside 1 to 5 nothing changes.
    on_graph(graph, [&](GraphRecord& record) {
        // The counterpart of VZBACKCOLOR: here the stored background colour is passed back in, so
        // that just the mode changes.
        if (auto write_mode = core::write_mode_of(mode))
            window::set_background(record.background_color, *write_mode);
    });
}

void VZPEN(VZGRAPH graph, VZCOLOR color, int16_t style, int16_t width) {
    on_graph(graph, [&](GraphRecord&) { window::set_pen(color, style, width); });
}

void VZDEFAULTS(VZGRAPH graph) {
    on_graph(graph, [](GraphRecord&) { grap::restore_defaults(); });
}

void VZCLEARWINDOW(VZGRAPH graph) {
    on_graph(graph, [](GraphRecord&) { window::clear_window(); });
}

void VZGPFILL(VZGRAPH graph, int16_t x1, int16_t y1, int16_t x2, int16_t y2, VZCOLOR color,
              int16_t mode) {
    on_graph(graph, [&](GraphRecord&) {
        // The mode belongs to this one fill and the record's write_mode is not consulted; a number
        // that stands for no mode draws nothing.
        if (auto write_mode = core::write_mode_of(mode))
            window::fill(x1, y1, x2, y2, color, *write_mode);
    });
}

void VZGPPIXEL(VZGRAPH graph, int16_t x, int16_t y) {
    on_graph(graph, [&](GraphRecord&) { window::pixel(x, y); });
}

void VZGPCOLORPIXEL(VZGRAPH graph, int16_t x, int16_t y, VZCOLOR color) {
    on_graph(graph, [&](GraphRecord&) { window::color_pixel(x, y, color); });
}

void VZGPLINE(VZGRAPH graph, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    on_graph(graph, [&](GraphRecord&) { window::line(x1, y1, x2, y2); });
}

void VZGPRECTANGLE(VZGRAPH graph, int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint16_t filled) {
    on_graph(graph, [&](GraphRecord&) {
        window::rectangle(x1, y1, x2, y2, window::fill_if(flag(filled)));
    });
}

void VZGPPOLY(VZGRAPH graph, int16_t count, const int16_t* points, uint16_t filled) {
    // Rejecting counts below 1 comes before the cast to size_t, which would turn -1 into a huge
    // vector size.
    if (!points || count < 1) return;
    on_graph(graph, [&](GraphRecord&) {
        std::vector<fenwin::Point> list(static_cast<std::size_t>(count));
        // Points lie as x, y pairs, so the caller's array must hold 2 * count values: a count of 3
        // reads points[0] to points[5]. The size_t index keeps 2 * i clear of the int16_t range.
        for (std::size_t i = 0; i < list.size(); ++i) list[i] = {points[2 * i], points[2 * i + 1]};
        window::poly(list, window::fill_if(flag(filled)));
    });
}

void VZGPCIRCLE(VZGRAPH graph, int16_t x, int16_t y, int16_t radius, uint16_t filled) {
    on_graph(graph,
             [&](GraphRecord&) { window::circle(x, y, radius, window::fill_if(flag(filled))); });
}

void VZGPTEXT(VZGRAPH graph, int16_t x, int16_t y, const char* text) {
    if (!text) return;
    on_graph(graph, [&](GraphRecord&) {
        // strnlen stops at the capacity of a PString, so longer text is cut there and no byte
        // beyond that limit is read, even when no terminator has been met.
        window::text_output(x, y, std::string_view(text, strnlen(text, core::PString::capacity)));
    });
}

VZIMAGE VZGETIMAGE(VZGRAPH graph, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    // Null is the fallback result, and VZPUTIMAGE ignores a null image, so a failed capture can be
    // passed on to it without drawing anything.
    return on_graph(graph, VZIMAGE(nullptr),
                    [&](GraphRecord&) { return window::get_image(x1, y1, x2, y2); });
}

void VZPUTIMAGE(VZGRAPH graph, int16_t x, int16_t y, VZIMAGE image, int16_t mode) {
    if (!image) return;
    on_graph(graph, [&](GraphRecord&) { window::put_image(x, y, image, mode); });
}

void VZCLEARIMAGE(VZIMAGE image) {
    // An image is cleared without reference to a graph, so there is no record to look up and
    // guarded is used alone.
    exports::guarded([&] { window::clear_image(image); });
}

void VZSCROLLRECT(VZGRAPH graph, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t dx,
                  int16_t dy) {
    on_graph(graph, [&](GraphRecord&) { window::scroll_rect(x1, y1, x2, y2, dx, dy); });
}

void VZSCROLLWINDOW(VZGRAPH graph, int16_t dx, int16_t dy) {
    on_graph(graph, [&](GraphRecord&) { window::scroll_window(dx, dy); });
}

void VZDISPATCHTOWINDOW(VZGRAPH graph) {
    on_graph(graph, [](GraphRecord&) { window::dispatch_to_window(); });
}

void VZDISPATCHTORECT(VZGRAPH graph, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    on_graph(graph, [&](GraphRecord&) { window::dispatch_to_rect(x1, y1, x2, y2); });
}

void VZREDRAWTOWINDOW(VZGRAPH graph) {
    on_graph(graph, [](GraphRecord&) { window::redraw_to_window(); });
}

void VZREDRAWTORECT(VZGRAPH graph, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    on_graph(graph, [&](GraphRecord&) {
        // The redraw has to come before present_window, which would otherwise run without the new
        // contents of the rectangle.
        window::redraw_to_rect(x1, y1, x2, y2);
        window::present_window();
    });
}

int16_t VZTEXTJUSTIFIED(VZGRAPH graph, int16_t justification) {
    return on_graph(graph, int16_t(0), [&](GraphRecord&) {
        return core::number_of(window::set_justification(core::justification_of(justification)));
    });
}

void VZFONT2(VZGRAPH graph, int16_t face, int16_t style, int16_t size, int16_t orientation) {
    on_graph(graph, [&](GraphRecord&) { window::set_font(face, style, size, orientation); });
}

uint16_t VZRESIZE(VZGRAPH graph, int16_t x, int16_t y, int16_t width, int16_t height) {
    return on_graph(graph, uint16_t(0), [&](GraphRecord&) {
        // The bool is spelled out as 1 or 0, and 0 is also the fallback, so a caller cannot tell a
        // refused size from an unusable graph.
        return uint16_t(window::resize_graph(x, y, width, height) ? 1 : 0);
    });
}

// The window manager may fail to allocate while showing or hiding: nothing of that is
// thrown to the caller.
void VZSHOWGRAPH(VZGRAPH graph) {
    if (GraphRecord* record = record_of(graph))
        exports::guarded([&] { fenwin::ShowWindow(record->window, fenwin::SW_SHOW); });
}

void VZHIDEGRAPH(VZGRAPH graph) {
    if (GraphRecord* record = record_of(graph))
        exports::guarded([&] { fenwin::ShowWindow(record->window, fenwin::SW_HIDE); });
}

VZWINDOW VZGETGRAPHHWND(VZGRAPH graph) {
    GraphRecord* record = record_of(graph);
    return record ? record->window : nullptr;
}

int16_t VZSETMOUSESHAPE(VZGRAPH graph, int16_t shape) {
    return on_graph(graph, int16_t(0),
                    [&](GraphRecord& record) { return window::set_mouse_shape(record, shape); });
}

void VZSETWAITING(VZGRAPH graph, uint16_t waiting) {
    // Any nonzero word selects shape 2 and zero selects shape 6; the number that set_mouse_shape
    // returns is dropped, unlike in VZSETMOUSESHAPE.
    on_graph(graph, [&](GraphRecord& record) { window::set_mouse_shape(record, waiting ? 2 : 6); });
}

void VZGETPAINTINFO(VZGRAPH graph, VZPAINTINFO* destination) {
    if (!destination) return;
    // The platform's paint record and the caller's have one layout.
    static_assert(sizeof(VZPAINTINFO) == sizeof(fenwin::PaintRecord));
    // Equal sizes alone would not reveal fields that have moved, so the offsets of two rectangle
    // fields are compared as well; the memcpy below depends on this match.
    static_assert(offsetof(VZPAINTINFO, left) == offsetof(fenwin::PaintRecord, left));
    static_assert(offsetof(VZPAINTINFO, bottom) == offsetof(fenwin::PaintRecord, bottom));
    on_graph(graph, [&](GraphRecord& record) {
        // This copies the record kept from the last paint and starts no new one; without a usable
        // graph the destination stays as the caller left it.
        std::memcpy(destination, &record.last_paint, sizeof(VZPAINTINFO));
    });
}

void VZGETMOUSEPOS(VZGRAPH graph, int16_t* destination) {
    if (!destination) return;
    on_graph(graph, [&](GraphRecord& record) {
        // The destination needs room for two values, x first and then y. They are the position
        // last stored in the record, not a fresh query of the mouse.
        destination[0] = record.mouse_x;
        destination[1] = record.mouse_y;
    });
}

} // extern "C"
