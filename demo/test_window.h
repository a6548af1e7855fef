#pragma once

// The main window of the program: its whole client area is one graph of the library, and
// every menu command draws a scene into that graph.

#include "cube.h"
#include "framework/menu_editor.h"
#include "framework/window_object.h"

#include <fenplot.h>
#include <fenplot_window.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace fenshow {

// Commands of the menu, by the number the menu sends.
namespace command {
constexpr std::uint16_t testing_instruction = 101;
constexpr std::uint16_t about = 102;
constexpr std::uint16_t brief_guide = 103;
constexpr std::uint16_t clear_window = 201;
constexpr std::uint16_t foreground_mode = 203;
constexpr std::uint16_t autoredraw_mode = 204;
constexpr std::uint16_t background_mode = 205;
constexpr std::uint16_t delayredraw_mode = 206;
constexpr std::uint16_t registry_settings = 207; // style 0; 208 to 210 are styles 1 to 3
constexpr std::uint16_t lines = 211;
constexpr std::uint16_t bitmap = 212;
constexpr std::uint16_t font = 213;
constexpr std::uint16_t scroll_rectangle = 214;
constexpr std::uint16_t smooth_rendering = 217;
constexpr std::uint16_t font_size_variation = 215;
constexpr std::uint16_t font_orientation = 216;
// VzGrap menu.
constexpr std::uint16_t fractal_curve = 111;
constexpr std::uint16_t random_view_angle = 112;
constexpr std::uint16_t animate_cube = 113;
constexpr std::uint16_t open_axes = 114;
constexpr std::uint16_t corner_axes = 115;
constexpr std::uint16_t boxed_axes = 116;
constexpr std::uint16_t boxed_axes_3d = 117;
constexpr std::uint16_t no_margin = 118;
constexpr std::uint16_t no_secondary_pips = 119;
constexpr std::uint16_t no_nice_values = 120;
constexpr std::uint16_t random_view_angle_2 = 121;
constexpr std::uint16_t symbols_and_error_bars = 122;
constexpr std::uint16_t titles = 123;
constexpr std::uint16_t log_log_graph = 124;
// VzDraw and VzEval menus.
constexpr std::uint16_t normal_distribution = 131;
constexpr std::uint16_t curve_3d = 132;
constexpr std::uint16_t revolution = 133;
constexpr std::uint16_t contours = 134;
constexpr std::uint16_t wire_frame = 135;
constexpr std::uint16_t surface = 136;
constexpr std::uint16_t histogram_2d = 137;
constexpr std::uint16_t fractal = 138;
constexpr std::uint16_t curves_2d = 141;
constexpr std::uint16_t user_function = 142;
constexpr std::uint16_t filled_contours = 151;
constexpr std::uint16_t labelled_contours = 152;
constexpr std::uint16_t heat_map = 153;
constexpr std::uint16_t legend = 154;
constexpr std::uint16_t shaded_surface = 155;
constexpr std::uint16_t large_grid = 156;
} // namespace command

inline constexpr std::string_view main_window_class = "TestWindow";
inline constexpr std::string_view main_window_caption = "Welcome to Vizbench for Windows";
inline constexpr std::string_view program_icon_name = "SKORP";

// Adds the program's resources (the menu and the icon) to its module; safe to repeat.
void add_program_resources();

class TestWindow final : public WindowObject {
public:
    explicit TestWindow(int width = 600, int height = 400);
    ~TestWindow() override;

    VZGRAPH graph() const { return m_graph; }
    std::uint16_t last_command() const { return m_last_command; }
    int style_number() const { return m_style; }
    bool busy() const { return m_busy; }
    MenuEditor* menu_editor() const { return m_menu_editor.get(); }
    // Elevation and azimuth kept by the 3D animations from one run to the next.
    std::array<double, 2> view_angles() const { return {m_view_angle_1, m_view_angle_2}; }

    // Smooth rendering of the graph (the Window menu's switch).
    void set_smooth(bool on);
    bool smooth() const { return m_smooth; }
    // The view a redraw of the plot window asks for while a scene draws; null outside one,
    // and for the first view, which the scene draws as it always does.
    const fenplot_view* view() const { return m_view; }

    // Called just before each dispatch of a scene to the window, so that a test can see
    // what the window shows before the dispatch; empty for none.
    void set_dispatch_probe(std::function<void()> probe) { m_dispatch_probe = std::move(probe); }
    // Called with every text line a scene writes and where it goes.
    using TextProbe = std::function<void(int x, int y, std::string_view text)>;
    void set_text_probe(TextProbe probe) { m_text_probe = std::move(probe); }

    // Frames of the animations wait this long in a window that a person watches; headless
    // they run at full speed.
    static constexpr int frame_milliseconds = 8;
    // The user-defined function's text is kept up to this many characters.
    static constexpr std::size_t max_expression_length = 250;
    const std::string& expression() const { return m_expression; }

protected:
    void setup_window() override;

private:
    // Shared operations of every scene.
    void set_busy(bool busy);
    void reset_graph();
    void check_menu_item(std::uint16_t command, bool on);
    void dispatch();
    void frame_pause();
    // Text lines laid out with the text cursor: the first at (5, 15), the next below it.
    void first_line(std::string_view text);
    void next_line(std::string_view text, int x = 5);
    void text_at(int x, int y, std::string_view text);
    // The frame every scene shares: busy shape, the scene, dispatch, reset, normal shape,
    // and the command remembered for the resize replay.
    void run_scene(std::uint16_t command, const std::function<void()>& scene);

    // The scenes the plot window can draw again for new ranges and view angles.
    static bool redraws(std::uint16_t command);
    static void redraw_scene(VZGRAPH graph, const fenplot_view* view, void* user);
    void smooth_rendering(Message& message);
    // The ranges of the view, or the scene's own when it draws its first view.
    double view_x_low(double own) const { return m_view ? m_view->x_low : own; }
    double view_x_high(double own) const { return m_view ? m_view->x_high : own; }
    double view_y_low(double own) const { return m_view ? m_view->y_low : own; }
    double view_y_high(double own) const { return m_view ? m_view->y_high : own; }
    // The space view: the scene's default angles, or the view's.
    void space_view_angles();
    // The plane ranges a plot fills: the scene's own for its first view; for a view of the
    // plot window the ones its axes show (the scales round the view's ranges out to whole
    // steps), set now, so that the plot fills the frame rather than a band inside it.
    // Plots then draw their axes into the scales set (no second fit, which rounds again).
    VZACTUALZOOM plane_ranges(double x_low, double x_high, double y_low, double y_high);
    std::uint8_t axes_option() const { return m_view ? 2 : 3; }

    void wm_size(Message& message);
    void wm_destroy(Message& message);

    // Help menu.
    void testing_instruction(Message& message);
    void brief_guide(Message& message);
    void about(Message& message);
    void show_testing_instruction();

    // Window menu.
    void clear_window(Message& message);
    void drawing_mode(Message& message);
    void color_style(Message& message);

    // VzPrim menu.
    void lines(Message& message);
    void bitmap(Message& message);
    void font(Message& message);
    void font_size_variation(Message& message);
    void font_orientation(Message& message);
    void scroll_rectangle(Message& message);
    void midpoint_triangle(int x1, int y1, int x2, int y2, int x3, int y3);

    // VzGrap menu.
    void register_grap_scenes();
    void axes_scene(Message& message);
    void fractal_curve(Message& message);
    void koch_curve(double direction, double length, double bump, double shortest);
    void snowflake(double cx, double cy, double side, double start, double bump, double shortest);
    void random_view_angle(Message& message);
    void random_view_angle_2(Message& message);
    void animate_cube(Message& message);
    void draw_cube();

    // VzDraw and VzEval menus.
    void register_draw_scenes();
    void cell_margins();
    void curves_2d(Message& message);
    void normal_distribution(Message& message);
    void curve_3d(Message& message);
    void revolution(Message& message);
    void contours(Message& message);
    void wire_frame(Message& message);
    void surface(Message& message);
    void histogram_2d(Message& message);
    void fractal(Message& message);
    void user_function(Message& message);

    // Colour menu.
    void register_color_scenes();
    void color_frame(const char* title);
    void filled_contours(Message& message);
    void labelled_contours(Message& message);
    void heat_map(Message& message);
    void legend(Message& message);
    void shaded_surface(Message& message);
    void large_grid(Message& message);

    VZGRAPH m_graph = nullptr;
    std::uint16_t m_last_command = command::registry_settings;
    bool m_busy = false;
    int m_style = 0;
    std::array<VZARRAY, 3> m_cube_arrays{};
    std::string m_expression = "sin(1/x + x^2)";
    double m_cube_parameter = 0.0;
    CubeFrame m_cube;
    double m_view_angle_1 = 1.0;
    double m_view_angle_2 = -1.2;
    double m_koch_x = 0.0; // the pen of the Koch curves
    double m_koch_y = 0.0;
    std::unique_ptr<MenuEditor> m_menu_editor;
    std::function<void()> m_dispatch_probe;
    TextProbe m_text_probe;
    std::uint32_t m_last_frame_time = 0;
    bool m_smooth = false;
    const fenplot_view* m_view = nullptr;
    bool m_redrawing = false;
};

} // namespace fenshow
