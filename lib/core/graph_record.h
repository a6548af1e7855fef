#pragma once

// The graph record: everything that belongs to one graph window. A graph handle is a
// pointer to one of these; the record comes from the library heap and lives from
// VZOPENGRAPH until its window is destroyed. Three groups:
//   1. window and drawing state (this header, used by lib/window);
//   2. the user-coordinate settings and scale state (`grap`, core/grap_settings.h, used
//      by lib/grap);
//   3. the parameter list (`parameters`, core/parameter_list.h, used by lib/eval).
// The groups of the layers above are plain data here, so that core sees nothing above it.
// Internal operations act on the current graph (core/current_graph.h).

#include "core/grap_settings.h"
#include "core/parameter_list.h"

#include <fenwin/raster.h>
#include <fenwin/recording.h>
#include <fenwin/window_handles.h>
#include <fenwin/window_manager.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fenplot::core {

// Font setting: face 1 "Times-Roman", 2 "Helvetica", 4 "Symbol", 5 "Courier New", other
// "terminal"; style 1 plain, 2 bold, 3 italic, 4 bold italic; size in points; orientation
// 1 normal, 2 up (90 degrees), 3 upside down, 4 down (270 degrees).
struct FontSetting {
    std::int16_t face = 1;
    std::int16_t style = 1;
    std::int16_t size = 10;
    std::int16_t orientation = 1;
    friend constexpr bool operator==(const FontSetting&, const FontSetting&) = default;
};

// Drawing modes.
enum class DrawingMode : std::int16_t {
    Foreground = 1,  // straight to the window
    Autoredraw = 2,  // bitmap and window; repaint from the bitmap
    Background = 3,  // bitmap only; dispatch shows it; repaint from the screen copy
    Delayredraw = 4, // bitmap only; repaint from the bitmap
};

// Write modes: how pens, fills and text backgrounds combine with what is there.
enum class WriteMode : std::int16_t { Copy = 1, NotCopy = 2, Mask = 3, Merge = 4, Xor = 5 };

// Where text stands from its reference point, along the writing direction.
enum class Justification : std::int16_t { Start = 1, End = 2, Centre = 3 };

// The modes from the numbers callers give (the C boundary, the label records): nothing for
// a number outside the range.
constexpr std::optional<DrawingMode> drawing_mode_of(int number) {
    if (number < 1 || number > 4) return std::nullopt;
    return DrawingMode(number);
}
constexpr std::optional<WriteMode> write_mode_of(int number) {
    if (number < 1 || number > 5) return std::nullopt;
    return WriteMode(number);
}
// Other numbers than 1 to 3 start the text at its point.
constexpr Justification justification_of(int number) {
    return number >= 1 && number <= 3 ? Justification(number) : Justification::Start;
}
// Back to the number callers see.
template <class Mode>
constexpr std::int16_t number_of(Mode mode) {
    return std::int16_t(mode);
}

// The nine style fields that a colour style fills (style.h makes them).
struct StyleBlock {
    fenwin::Color text_color = 0;
    fenwin::Color graph_color = 0;
    fenwin::Color third_color = 0;  // axis colour after the graph defaults reset
    fenwin::Color fourth_color = 0; // pip and grid colour after the graph defaults reset
    fenwin::Color background_color = 0;
    WriteMode write_mode = WriteMode::Copy;
    FontSetting font;
    Justification justification = Justification::Start;
    DrawingMode default_drawing_mode = DrawingMode::Autoredraw;
    std::int16_t style_number = 0;
    friend constexpr bool operator==(const StyleBlock&, const StyleBlock&) = default;
};

// Pen setting: style 1 solid, 2 dotted, 3 dashed, 4 none, 5 dash-dot.
struct PenSetting {
    fenwin::Color color = 0;
    std::int16_t style = 1;
    std::int16_t width = 1;
};

// What the plots of caller arrays keep between calls on one graph.
// A curve or point plot that carried a label, for the legend.
struct LegendRecord {
    std::string text;
    fenwin::Color color = 0;
    std::int16_t line_style = 1; // pen style; 4: no line
    std::int16_t line_width = 1;
    std::int16_t symbol = 0; // 0 none, 1..9
};

struct PlainPlotState {
    bool framed = false;              // the frame (ranges, scales, box, numbers) is drawn
    bool reframe = false;             // fenplot_clear was called: frame afresh, ranges too
    std::uint8_t fitted_axes = 0;     // bit per axis whose range the frame fitted to data
    std::uint32_t next_color = 0;     // palette position of the next automatic colour
    std::vector<LegendRecord> legend; // labelled plots since the frame, in order
};

// Surface indices.
constexpr int window_surface = 0;
constexpr int drawing_bitmap = 1;
constexpr int screen_copy_bitmap = 2;
constexpr int surface_count = 3;

struct GraphRecord {
    // ---- group 1: window and drawing state ----
    FwWindow window = nullptr; // the graph window; null once it is destroyed
    StyleBlock style;          // style block; style.default_drawing_mode is fixed
    DrawingMode drawing_mode = DrawingMode::Foreground;
    // Device contexts: the window's own (held for its life), the drawing bitmap's and the
    // screen copy's. Null where absent.
    std::array<fenwin::DeviceContext*, surface_count> surfaces{};
    std::int16_t client_width = 0;
    std::int16_t client_height = 0;
    std::int16_t bitmap_width = 0;
    std::int16_t bitmap_height = 0;
    // What each memory surface held before the library selected its bitmap.
    std::array<fenwin::Bitmap*, surface_count> saved_bitmaps{};
    std::int16_t text_x = 0; // text cursor: where the last text output ended
    std::int16_t text_y = 0;
    bool cell_metrics_valid = false;
    std::int16_t cell_width = 0; // valid while cell_metrics_valid; use window/text.h
    std::int16_t cell_height = 0;
    std::int16_t ascent = 0;
    // Objects displaced by the library's first own pen, brush and font on each surface.
    std::array<fenwin::Pen*, surface_count> saved_pens{};
    std::array<fenwin::Brush*, surface_count> saved_brushes{};
    std::array<fenwin::Font*, surface_count> saved_fonts{};
    FontSetting font;                   // current font
    PenSetting pen;                     // current pen (the brush has its colour)
    fenwin::Color background_color = 0; // current background
    WriteMode write_mode = WriteMode::Copy;
    fenwin::Color text_color = 0; // current text colour
    Justification justification = Justification::Start;
    std::int16_t mouse_shape = 1;      // 1 arrow, 2 hourglass, 3 cross, 4 hand, 5 I-beam
    std::array<FwCursor, 6> cursors{}; // loaded per shape, never freed
    FwWindow route_window = nullptr;   // second receiver of the notifications
    bool routing = false;              // a notification to the route window is under way
    fenwin::PaintRecord last_paint;    // of the last repaint; VZGETPAINTINFO hands it out
    std::int16_t mouse_x = 0;          // last mouse position, client coordinates
    std::int16_t mouse_y = 0;

    // What the record owns on its surfaces: the memory device contexts and their
    // bitmaps, and the library's current pen, brush and font on each surface.
    std::array<std::unique_ptr<fenwin::DeviceContext>, surface_count> memory_dcs;
    std::array<std::unique_ptr<fenwin::Bitmap>, surface_count> bitmaps;
    std::array<std::unique_ptr<fenwin::Pen>, surface_count> pens;
    std::array<std::unique_ptr<fenwin::Brush>, surface_count> brushes;
    std::array<std::unique_ptr<fenwin::Font>, surface_count> fonts;
    // What is drawn into the graph's picture, kept for saving it as vectors
    // (window/graph_output.h): attached to the surface that holds the picture, null when
    // recording is off.
    std::unique_ptr<fenwin::Recorder> recorder;
    fenwin::DeviceContext* recorded_surface = nullptr;
    bool recording_off = false;

    // ---- group 2: user coordinates, axes and annotation ----
    fenplot::grap::GrapSettings grap;

    // ---- group 3: parameter list ----
    fenplot::eval::ParameterList parameters;

    // ---- the plots of caller arrays (fenplot_plot.h, lib/draw/plain_plots.h) ----
    PlainPlotState plain_plots;

    // ---- which graph this is (core/graph_registry.h) ----
    std::uint64_t serial = 0;     // never the same for two records
    std::uint64_t generation = 0; // how often exports have used the graph
    GraphRecord* next_live = nullptr;

    // A new record in a library heap block: members take their defaults above and any
    // without one are zero. Null (heap shortage recorded) without room.
    static GraphRecord* create();
    // Runs the destructor and gives the block back; null does nothing. The caller has put
    // the saved objects back first (window/graph_window.h destroy_record).
    static void dispose(GraphRecord* record);
};

} // namespace fenplot::core
