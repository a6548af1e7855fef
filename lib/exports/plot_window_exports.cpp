// The plot window entries (fenplot_window.h): outside the export table, in a version node of
// their own.

#include "draw/plot_window.h"
#include "exports/guard.h"

#include <fenplot_window.h>
#include <fenwin/display.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>
#include <type_traits>
#include <utility>

namespace {

using fenplot::core::GraphRecord;
using fenplot::exports::on_graph;

// Copies the text into the caller's buffer (at most `size` bytes, terminated) and gives
// the whole text's length.
int hand_out(const std::string& text, char* buffer, size_t size) {
    // A null buffer or a size of 0 skips the copy, so the call only measures. With a text of 10
    // characters and a size of 4, three characters and the zero are written and the answer is
    // still 10, which tells the caller that the text was cut.
    if (buffer && size > 0) {
        // One byte is kept back for the zero. The test for size > 0 above matters here: size is
        // unsigned, so 0 - 1 would wrap to a huge count.
        const size_t n = std::min(text.size(), size - 1);
        std::memcpy(buffer, text.data(), n);
        buffer[n] = '\0';
    }
    // The length is capped at the largest 32-bit int, since a longer one could turn negative in
    // the conversion.
    return int(std::min<size_t>(text.size(), 0x7FFFFFFF));
}

// The pattern of the entries: a NULL or closed graph gives FENPLOT_WINDOW_NO_GRAPH, a
// failure inside (heap shortage) FENPLOT_WINDOW_FAILED.
template <typename Body>
int on_window(VZGRAPH graph, Body&& body) noexcept {
    // Tested before on_graph so that a missing graph gets a code of its own; on_graph has only the
    // one fallback value, which here stands for a failure inside.
    if (!fenplot::exports::record_of(graph)) return FENPLOT_WINDOW_NO_GRAPH;
    return on_graph(graph, FENPLOT_WINDOW_FAILED, std::forward<Body>(body));
}

// The two structs are copied into each other as raw bytes below, so their layouts must agree. A
// field added to or moved in only one of them should stop the build here instead of mixing up
// values at run time.
static_assert(sizeof(fenplot_view) == sizeof(fenplot::draw::PlotView));
static_assert(offsetof(fenplot_view, azimuth) == offsetof(fenplot::draw::PlotView, azimuth));
static_assert(offsetof(fenplot_view, space) == offsetof(fenplot::draw::PlotView, space));
static_assert(offsetof(fenplot_view, first) == offsetof(fenplot::draw::PlotView, first));

// Copies all bytes at once, which is defined only for trivially copyable types; hence the
// assertion inside.
fenplot::draw::PlotView plot_view(const fenplot_view& view) {
    fenplot::draw::PlotView v;
    static_assert(std::is_trivially_copyable_v<fenplot::draw::PlotView>);
    std::memcpy(&v, &view, sizeof v);
    return v;
}
fenplot_view c_view(const fenplot::draw::PlotView& view) {
    fenplot_view v;
    std::memcpy(&v, &view, sizeof v);
    return v;
}

// Calls the caller's redraw function with its handle and view.
void call_redraw(const fenplot::draw::Redraw& redraw, GraphRecord& graph,
                 const fenplot::draw::PlotView& view) {
    // The caller's function gets a pointer to this local copy, so the pointer is good only until
    // that function returns, and writing through it would not change the library's view.
    const fenplot_view v = c_view(view);
    // The function was stored under a neutral pointer type and must be cast back to exactly the
    // type it had in fenplot_window_set_redraw; calling it through another type is undefined.
    reinterpret_cast<fenplot_redraw_function>(redraw.function)(fenplot::exports::handle_of(&graph),
                                                               &v, redraw.user);
}

// Both ends count as valid, so 0 and 1 pass, while NaN and the infinities fail. A caller that
// needs a size above zero must test that itself.
bool fraction(double v) {
    return std::isfinite(v) && v >= 0 && v <= 1;
}

} // namespace

extern "C" {

// Answers 1 or 0 for the state reported by enable_plot_window, not FENPLOT_WINDOW_OK; the error
// codes come only from on_window and its fallback.
int fenplot_window_enable(VZGRAPH graph, int on) {
    return on_window(graph, [&](GraphRecord& record) {
        return fenplot::draw::enable_plot_window(record, on != 0) ? 1 : 0;
    });
}

int fenplot_window_set_redraw(VZGRAPH graph, fenplot_redraw_function redraw, void* user) {
    return on_window(graph, [&](GraphRecord& record) {
        // With a NULL redraw the entry stays as constructed and is still handed on, so it replaces
        // whatever was set before.
        fenplot::draw::Redraw entry;
        if (redraw) {
            // call_redraw goes in beside the function because it alone knows the real type to cast
            // back to.
            entry.call = call_redraw;
            entry.function = reinterpret_cast<void (*)()>(redraw);
            entry.user = user;
        }
        fenplot::draw::set_redraw(record, entry);
        return FENPLOT_WINDOW_OK;
    });
}

int fenplot_window_get_view(VZGRAPH graph, fenplot_view* view) {
    return on_window(graph, [&](GraphRecord& record) {
        if (!view) return FENPLOT_WINDOW_BAD_ARGUMENT;
        *view = c_view(fenplot::draw::current_view(record));
        return FENPLOT_WINDOW_OK;
    });
}

int fenplot_window_set_view(VZGRAPH graph, const fenplot_view* view) {
    return on_window(graph, [&](GraphRecord& record) {
        if (!view) return FENPLOT_WINDOW_BAD_ARGUMENT;
        // The checks and the drawing use this one copy, so the values that were tested are the
        // values shown.
        const fenplot_view v = *view;
        // The difference is tested too: -1e308 and 1e308 are both finite, but their distance of
        // 2e308 overflows a double to infinity. Equal or reversed bounds are refused, and so is
        // NaN.
        auto range = [](double low, double high) {
            return std::isfinite(low) && std::isfinite(high) && low < high &&
                   std::isfinite(high - low);
        };
        if (!range(v.x_low, v.x_high) || !range(v.y_low, v.y_high) || !range(v.z_low, v.z_high) ||
            !std::isfinite(v.elevation) || !std::isfinite(v.azimuth))
            return FENPLOT_WINDOW_BAD_ARGUMENT;
        if (!fenplot::draw::show_view(record, plot_view(v))) return FENPLOT_WINDOW_NO_REDRAW;
        return FENPLOT_WINDOW_OK;
    });
}

int fenplot_window_reset_view(VZGRAPH graph) {
    return on_window(graph, [&](GraphRecord& record) {
        return fenplot::draw::reset_view(record) ? FENPLOT_WINDOW_OK : FENPLOT_WINDOW_NO_REDRAW;
    });
}

int fenplot_window_redraw(VZGRAPH graph) {
    return on_window(graph, [&](GraphRecord& record) {
        return fenplot::draw::redraw_view(record) ? FENPLOT_WINDOW_OK : FENPLOT_WINDOW_NO_REDRAW;
    });
}

int fenplot_window_set_smooth(VZGRAPH graph, int on) {
    return on_window(graph, [&](GraphRecord& record) {
        return fenplot::draw::set_smooth(record, on != 0) ? 1 : 0;
    });
}

int fenplot_window_set_scale(VZGRAPH graph, double scale) {
    return on_window(graph, [&](GraphRecord& record) {
        // Written as a negated condition so that NaN, for which every comparison is false, is
        // refused. 0 is let through as a value apart from the range: 0 and 0.25 pass, 0.1 and 8.5
        // do not.
        if (!(scale == 0 || (scale >= 0.25 && scale <= 8))) return FENPLOT_WINDOW_BAD_ARGUMENT;
        fenplot::draw::set_device_scale(record, scale);
        return FENPLOT_WINDOW_OK;
    });
}

int fenplot_window_set_screen_scale(int scale) {
    return fenwin::set_screen_scale(scale) ? FENPLOT_WINDOW_OK : FENPLOT_WINDOW_BAD_ARGUMENT;
}

double fenplot_window_scale(VZGRAPH graph) {
    // Uses on_graph directly because the result is a double; the fallback is a usable factor of 1
    // and not an error code.
    return on_graph(graph, 1.0,
                    [&](GraphRecord& record) { return fenplot::draw::device_scale(record); });
}

int fenplot_window_readout(VZGRAPH graph, int x, int y, char* text, size_t size) {
    return on_window(graph, [&](GraphRecord& record) {
        // NULL with size 0 is allowed and asks for the length alone. A caller can then provide
        // that length plus one byte and call again.
        if (!text && size > 0) return FENPLOT_WINDOW_BAD_ARGUMENT;
        return hand_out(fenplot::draw::readout(record, x, y), text, size);
    });
}

int fenplot_window_status(VZGRAPH graph, char* text, size_t size) {
    return on_window(graph, [&](GraphRecord& record) {
        if (!text && size > 0) return FENPLOT_WINDOW_BAD_ARGUMENT;
        return hand_out(fenplot::draw::status_text(record), text, size);
    });
}

int fenplot_window_save(VZGRAPH graph) {
    return on_window(graph, [&](GraphRecord& record) {
        const int saved = fenplot::draw::save_with_dialog(record);
        // Any negative answer becomes the one failure code; zero and positive answers reach the
        // caller unchanged.
        return saved < 0 ? FENPLOT_WINDOW_FAILED : saved;
    });
}

int fenplot_window_follow_parent(VZGRAPH graph, double left, double top, double width,
                                 double height) {
    return on_window(graph, [&](GraphRecord& record) {
        // A width of 0 is handled before the checks, so the other three numbers are ignored, even
        // if they are NaN, and the answer is FENPLOT_WINDOW_OK.
        if (width == 0) {
            fenplot::draw::follow_parent(record, 0, 0, 0, 0);
            return FENPLOT_WINDOW_OK;
        }
        // fraction() accepts 0, so the height needs its own test for being above zero: a height of
        // 0 with a width of 0.5 is refused.
        if (!fraction(left) || !fraction(top) || !fraction(width) || !fraction(height) ||
            width <= 0 || height <= 0)
            return FENPLOT_WINDOW_BAD_ARGUMENT;
        return fenplot::draw::follow_parent(record, left, top, width, height)
                   ? FENPLOT_WINDOW_OK
                   : FENPLOT_WINDOW_FAILED;
    });
}

void fenplot_set_interrupt_poll(fenplot_interrupt_poll poll, void* user) {
    fenplot::draw::set_interrupt_poll(poll, user);
}

// The texts are string literals: they stay valid for the whole run and must not be freed or
// changed by the caller.
const char* fenplot_window_message(int result) {
    switch (result) {
    case FENPLOT_WINDOW_OK:
        return "done";
    case FENPLOT_WINDOW_NO_GRAPH:
        return "no graph";
    case FENPLOT_WINDOW_BAD_ARGUMENT:
        return "an argument is missing or out of range";
    case FENPLOT_WINDOW_NO_REDRAW:
        return "the graph has no redraw function, so its view cannot change";
    case FENPLOT_WINDOW_FAILED:
        return "out of memory, an internal failure, or the file could not be written";
    default:
        return "unknown result";
    }
}

} // extern "C"
