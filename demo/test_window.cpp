/*
 * Turns menu commands and window messages into pictures in one graph that fills the client area.
 * The constructor ties command numbers to handlers, and setup_window opens the graph those
 * handlers draw into, so it has to run before them. The scenes here go through run_scene, which
 * draws, dispatches, restores the defaults and remembers the command number; a resize or a new
 * plot view draws the picture again by sending that number back as WM_COMMAND. During a redraw for
 * a view, m_redrawing silences the steps in between and m_view carries the requested ranges and
 * angles.
 */
#include "test_window.h"

#include "menu_table.h"
#include "palette.h"

#include <fenwin/dialog.h>
#include <fenwin/display.h>
#include <fenwin/system.h>
#include <fenwin/window_manager.h>

#include <chrono>
#include <numbers>
#include <string>
#include <thread>

namespace fenshow {

namespace {

WindowAttributes main_window_attributes(int width, int height) {
    WindowAttributes attributes;
    attributes.caption = std::string(main_window_caption);
    attributes.menu_name = std::string(menu_resource_name);
    attributes.icon_name = std::string(program_icon_name);
    // The graph is a child window, so this style keeps the parent's own painting from going over
    // it.
    attributes.style = fenwin::WS_CLIPCHILDREN;
    attributes.x = 30;
    attributes.y = 30;
    attributes.width = width;
    attributes.height = height;
    return attributes;
}

// Pixel coordinates are 16-bit at the library boundary.
int16_t i16(int value) {
    // There is no range check: a value outside -32768 to 32767 wraps, so 40000 becomes -25536.
    return static_cast<int16_t>(value);
}

} // namespace

TestWindow::TestWindow(int width, int height)
    : WindowObject(std::string(main_window_class), main_window_attributes(width, height)) {
    // The attributes refer to the menu and the icon by name only; this call puts the resources
    // themselves into the module.
    add_program_resources();
    // This object owns the three arrays, and the destructor disposes of them.
    for (VZARRAY& array : m_cube_arrays) array = VZNEWARRAY1(4);

    on_message(fenwin::WM_SIZE, &TestWindow::wm_size);
    on_message(fenwin::WM_DESTROY, &TestWindow::wm_destroy);

    on_command(command::testing_instruction, &TestWindow::testing_instruction);
    on_command(command::brief_guide, &TestWindow::brief_guide);
    on_command(command::about, &TestWindow::about);

    on_command(command::clear_window, &TestWindow::clear_window);
    on_command(command::smooth_rendering, &TestWindow::smooth_rendering);
    // The four mode numbers, 203 to 206, share one handler, which works out the mode from the
    // number in the message. The loop relies on them staying consecutive.
    for (std::uint16_t mode = command::foreground_mode; mode <= command::delayredraw_mode; ++mode)
        on_command(mode, &TestWindow::drawing_mode);
    // Styles 0 to 3 are numbers 207 to 210. The sum is an int, hence the cast back to the command
    // type.
    for (int style = 0; style <= 3; ++style)
        on_command(static_cast<std::uint16_t>(command::registry_settings + style),
                   &TestWindow::color_style);

    on_command(command::lines, &TestWindow::lines);
    on_command(command::bitmap, &TestWindow::bitmap);
    on_command(command::font, &TestWindow::font);
    on_command(command::font_size_variation, &TestWindow::font_size_variation);
    on_command(command::font_orientation, &TestWindow::font_orientation);
    on_command(command::scroll_rectangle, &TestWindow::scroll_rectangle);

    register_grap_scenes();
    register_draw_scenes();
    register_color_scenes();
}

TestWindow::~TestWindow() {
    // Called here, while the members and handlers of TestWindow still exist, rather than left to
    // the base class destructor, which runs after they are gone.
    destroy(); // the graph goes with its parent window
    for (VZARRAY& array : m_cube_arrays) {
        VZDISPOSEARRAY(array);
        array = nullptr;
    }
}

void TestWindow::setup_window() {
    fenwin::Rect client;
    fenwin::GetClientRect(handle(), &client);
    // Background mode by default keeps all four drawing modes available; no border;
    // visible.
    m_graph = VZOPENGRAPH(handle(), i16(client.left), i16(client.top), i16(client.right),
                          i16(client.bottom), 3);
    // Without a graph nothing below can work, so the window is destroyed and the method returns
    // with m_graph still null and no menu editor.
    if (!m_graph) {
        fenwin::MessageBox(handle(), "Debug", "Not enough memory", fenwin::MB_OK);
        destroy();
        return;
    }
    VZSETDRAWINGMODE(m_graph, 2);
    // The graph is a plot window: readout, zoom, pan, rotation, saving, closing keys.
    fenplot_window_enable(m_graph, 1);
    // This can come before the menu editor exists because it only draws text; the check marks
    // below need the editor and would be silently skipped without it.
    show_testing_instruction();
    m_menu_editor = std::make_unique<MenuEditor>(handle());
    check_menu_item(command::autoredraw_mode, true);
    m_cube_parameter = 0.0;
    m_cube = cube_frame(m_cube_parameter);
    m_view_angle_1 = 1.0;
    m_view_angle_2 = -1.2;
    m_expression = "sin(1/x + x^2)";
    set_busy(false);
    m_style = 0;
    check_menu_item(static_cast<std::uint16_t>(command::registry_settings + m_style), true);
    // The instruction text does not count as a command, so a replay before the first menu choice
    // runs command 207, which shows the greeting of style 0.
    m_last_command = command::registry_settings;
}

// [SECTION] Shared operations

void TestWindow::set_busy(bool busy) {
    m_busy = busy;
    VZSETMOUSESHAPE(m_graph, busy ? 2 : 1);
}

// The style goes on after the defaults so that the user's choice in m_style outlasts the reset
// that ends each run_scene.
void TestWindow::reset_graph() {
    VZDEFAULTS(m_graph);
    VZSKORPSTYLE(m_graph, i16(m_style));
}

// Does nothing while there is no editor, which is the case early in setup_window and after
// wm_destroy.
void TestWindow::check_menu_item(std::uint16_t number, bool on) {
    if (m_menu_editor)
        m_menu_editor->set_item_state(number, on ? ItemState::Check : ItemState::Uncheck);
}

void TestWindow::dispatch() {
    // A scene drawn again for a new view shows only its finished picture: the steps in
    // between would flash while a drag goes on.
    if (m_redrawing) return;
    // The probe runs before the picture goes out, so it still finds the earlier contents in the
    // window.
    if (m_dispatch_probe) m_dispatch_probe();
    VZDISPATCHTOWINDOW(m_graph);
}

// Sleeps only for what is left of the frame: with the last frame at tick 995 and now at 1000, 5 ms
// have passed and 3 remain. Unsigned subtraction keeps the difference right when the tick counter
// wraps to zero.
void TestWindow::frame_pause() {
    if (!fenwin::backend_presents()) return;
    const std::uint32_t now = fenwin::GetTickCount();
    const std::uint32_t elapsed = now - m_last_frame_time;
    if (elapsed < frame_milliseconds)
        std::this_thread::sleep_for(std::chrono::milliseconds(frame_milliseconds - elapsed));
    // The clock is read again so that the next frame is timed from the end of the sleep, not from
    // its start.
    m_last_frame_time = fenwin::GetTickCount();
}

void TestWindow::text_at(int x, int y, std::string_view text) {
    // The probe gets the coordinates as the scene gave them, before they are narrowed to 16 bits.
    if (m_text_probe) m_text_probe(x, y, text);
    const std::string copy(text); // the export wants a terminated text
    VZGPTEXT(m_graph, i16(x), i16(y), copy.c_str());
}

void TestWindow::first_line(std::string_view text) {
    text_at(5, 15, text);
}

// The position follows from where the last text ended: an end at y 15 and a cell height of 16 put
// this line at 31. A line must therefore have been drawn first, and x is given afresh each time
// because only y is taken from the cursor.
void TestWindow::next_line(std::string_view text, int x) {
    text_at(x, VZENDTEXTY(m_graph) + VZCELLHEIGHT(m_graph), text);
}

void TestWindow::run_scene(std::uint16_t number, const std::function<void()>& scene) {
    set_busy(true);
    scene();
    // dispatch() returns at once during a redraw, so the finished picture has to be sent to the
    // window directly.
    if (m_redrawing)
        VZDISPATCHTOWINDOW(m_graph);
    else
        dispatch();
    // A scene chosen from the menu is the first view of the plot window; one drawn again
    // for a new view keeps it.
    if (!m_redrawing)
        fenplot_window_set_redraw(m_graph, redraws(number) ? &TestWindow::redraw_scene : nullptr,
                                  this);
    reset_graph();
    set_busy(false);
    // Set last, so while a scene draws m_last_command still names the one before it.
    m_last_command = number;
}

// A scene listed here must take its ranges or angles from m_view, or a zoom or rotation would draw
// the same picture again. Other scenes get a null callback from run_scene.
bool TestWindow::redraws(std::uint16_t number) {
    switch (number) {
    case command::curves_2d:
    case command::normal_distribution:
    case command::curve_3d:
    case command::revolution:
    case command::contours:
    case command::surface:
        return true;
    default:
        return false;
    }
}

void TestWindow::redraw_scene(VZGRAPH, const fenplot_view* view, void* user) {
    auto* self = static_cast<TestWindow*>(user);
    // The m_redrawing test stops a redraw from starting inside another one, which would replace
    // m_view under the scene that is using it.
    if (!self || !view || self->m_redrawing) return;
    self->m_redrawing = true;
    // The pointer is borrowed from the caller and used only during this call. A first view is
    // passed on as null, so the scene falls back on its own ranges and angles.
    self->m_view = view->first ? nullptr : view;
    // The destructor clears both members on the way out, even if the scene throws; a flag left set
    // would block later redraws and mute dispatch().
    struct Done {
        TestWindow* self;
        ~Done() {
            self->m_view = nullptr;
            self->m_redrawing = false;
        }
    } done{self};
    // SendMessage returns only after the handler has finished, so m_view stays valid for the whole
    // scene. A posted message would arrive after Done had cleared it.
    fenwin::SendMessage(self->handle(), fenwin::WM_COMMAND, self->m_last_command, 0);
}

// Without a view the angles set by VZSETVIEW3D stay. Otherwise degrees become radians: an
// elevation of 90 is passed as about 1.571.
void TestWindow::space_view_angles() {
    VZSETVIEW3D(m_graph);
    // The plot window's view is in degrees.
    if (m_view)
        VZSETVIEWANGLES(m_graph, m_view->elevation * std::numbers::pi / 180,
                        m_view->azimuth * std::numbers::pi / 180);
}

VZACTUALZOOM TestWindow::plane_ranges(double x_low, double x_high, double y_low, double y_high) {
    VZACTUALZOOM ranges{};
    ranges.x_low = x_low, ranges.x_high = x_high, ranges.y_low = y_low, ranges.y_high = y_high;
    // For a first view the arguments come back unchanged and the graph is not touched, so the
    // scene still has to set its own scales.
    if (!m_view) return ranges;
    VZSETRANGES(m_graph, m_view->x_low, m_view->x_high, m_view->y_low, m_view->y_high);
    VZSETSCALES(m_graph);
    // Read after VZSETSCALES, since it is the scales that settle the rounded ranges; the result
    // replaces the scene's own four numbers.
    VZGETACTUALZOOM(m_graph, &ranges);
    return ranges;
}

// Keeps the member, the plot window and the menu's check mark in step; change the setting through
// here, not through m_smooth alone.
void TestWindow::set_smooth(bool on) {
    m_smooth = on;
    fenplot_window_set_smooth(m_graph, on ? 1 : 0);
    check_menu_item(command::smooth_rendering, on);
}

void TestWindow::smooth_rendering(Message&) {
    set_smooth(!m_smooth);
}

// [SECTION] Window messages

void TestWindow::wm_size(Message& message) {
    message.result = default_handler(message);
    // The graph is null until setup_window has opened it, and again after wm_destroy. A minimized
    // window has no useful size, so the graph keeps its old one.
    if (!m_graph || message.wparam == fenwin::SIZE_MINIMIZED) return;
    // The new client width is in the low word and the height in the high word: 600 by 400 arrives
    // as 0x01900258.
    VZRESIZE(m_graph, 0, 0, fenwin::LOWORD(message.lparam), fenwin::HIWORD(message.lparam));
    // The picture is gone with the old size: draw the last scene again, in the view the
    // plot window shows now when it can draw that.
    if (fenplot_window_redraw(m_graph) != FENPLOT_WINDOW_OK)
        fenwin::SendMessage(handle(), fenwin::WM_COMMAND, m_last_command, 0);
}

void TestWindow::wm_destroy(Message& message) {
    message.result = default_handler(message);
    m_graph = nullptr; // destroyed with this window, its parent
    m_menu_editor.reset();
    // Ends the program's message loop, so closing this window ends the program.
    fenwin::PostQuitMessage(0);
}

// [SECTION] Help menu

void TestWindow::show_testing_instruction() {
    VZCLEARWINDOW(m_graph);
    first_line("Hello world!                          20 Jan 94 Testing");
    next_line("You can test out various Vizbench functions by selecting");
    next_line("appropiate meun items. Automatic redrawing is supported");
    next_line("so that the window will redraw itself.  Simulations can be");
    next_line("done in DelayRedraw mode to minimize flicking. Resizing");
    next_line("is supported in the sense that graph can change size");
    next_line("without losing its properties, but the user needs to redraw");
    next_line("the picture.");
    next_line("This program is written in C++ on a small window class library of its own.");
    // Held in a named variable because MAKEPCHAR takes its address; the characters are then copied
    // into line.
    VZPSTRING version = INTTOSTR(VZGETVERSION());
    const std::string line = std::string("DLL version number: ") + MAKEPCHAR(&version);
    // Two cell heights instead of one leave an empty line above the version.
    text_at(5, VZENDTEXTY(m_graph) + 2 * VZCELLHEIGHT(m_graph), line);
    dispatch();
}

void TestWindow::testing_instruction(Message&) {
    show_testing_instruction();
    // Recorded here and not in show_testing_instruction, which setup_window also calls.
    m_last_command = command::testing_instruction;
}

void TestWindow::brief_guide(Message&) {
    VZCLEARWINDOW(m_graph);
    first_line("Window - Vizbench offers 4 drawing modes, the default is ");
    next_line("         AutoRedraw in which Vizbench repaints the graph");
    next_line("         window.  More details under menu items;  ");
    next_line("VzPrim - Basic drawing using pixel coordinates;         ");
    next_line("VzGrap - Basic drawing using user-defined coordinates   ");
    next_line("         and graph style specification routines; both 2D and");
    next_line("         3D are supported;                 ");
    next_line("VzDraw - Quick drawing routines for standard scientific ");
    next_line("         graphs including function plots, contours, surfaces");
    next_line("         with hidden line removal, histograms, etc. ");
    next_line("VzEval - Allow compilation and evaluation of a user     ");
    next_line("         supplied expression.                           ");
    next_line("The next version will bring more plot types and faster drawing.");
    dispatch();
    m_last_command = command::brief_guide;
}

void TestWindow::about(Message&) {
    SHOWABOUTBOX(nullptr, "AboutBox");
    m_last_command = command::about;
}

// [SECTION] Window menu

void TestWindow::clear_window(Message&) {
    reset_graph();
    VZCLEARWINDOW(m_graph);
    dispatch();
    m_last_command = command::clear_window;
}

void TestWindow::drawing_mode(Message& message) {
    // The low word of wparam holds the command number; the high word tells where the command came
    // from and is masked off.
    const auto number = static_cast<std::uint16_t>(message.wparam & 0xFFFF);
    // Modes count from 1: command 205 gives 205 - 203 + 1 = 3, Background mode.
    const int mode = number - command::foreground_mode + 1;
    run_scene(number, [&] {
        // Sets or clears all four items, so exactly one mode is left checked.
        for (std::uint16_t item = command::foreground_mode; item <= command::delayredraw_mode;
             ++item)
            check_menu_item(item, item == number);
        VZSETDRAWINGMODE(m_graph, i16(mode));
        reset_graph();
        VZCLEARWINDOW(m_graph);
        switch (mode) {
        case 1:
            first_line("Drawing mode is now set to Foreground mode.");
            next_line("Vizbench will not keep a copy of screen image.");
            break;
        case 2:
            first_line("Drawing mode is now set to AutoRedraw mode.");
            next_line("Vizbench will redraw screen in response to an ");
            next_line("update event.");
            break;
        case 3:
            first_line("We now switch to Background mode ...");
            next_line("Drawing is done in the memory first, and will only be");
            next_line("displayed when a call to VzDispatchToWindow is made. In");
            next_line("this demo, each drawing is ended with VzDispatchToWindow");
            next_line("so that we can always see the result. In particular,");
            next_line("see the new animated effects under Lines and Bitmaps:");
            next_line("images are prepared in the memory before being dis-");
            next_line("played to minimize the flicking in animations.");
            break;
        default:
            first_line("We now switch to Delay Redraw mode ...");
            next_line("One memory bitmap is used both for drawing and for");
            next_line("screen updating. Drawing can be seen after a call to");
            next_line("VzDispatchWindow is made. This mode is better than");
            next_line("Background mode because only one memory bitmap is");
            next_line("created.");
            break;
        }
    });
}

void TestWindow::color_style(Message& message) {
    const auto number = static_cast<std::uint16_t>(message.wparam & 0xFFFF);
    run_scene(number, [&] {
        for (int style = 0; style <= 3; ++style)
            check_menu_item(static_cast<std::uint16_t>(command::registry_settings + style), false);
        check_menu_item(number, true);
        // Must come before reset_graph, which reads m_style. Command 209 gives style 2, which also
        // picks the third greeting below; the registered numbers keep the index within 0 to 3.
        m_style = number - command::registry_settings;
        reset_graph();
        VZCLEARWINDOW(m_graph);
        static constexpr const char* greetings[] = {
            "Hello there. Try out the menu commands!",
            "Skorp-light style has white background.",
            "Skorp-dark style has black background.",
            "Old IBM style has colourful settings.",
        };
        first_line(greetings[m_style]);
    });
}

} // namespace fenshow
