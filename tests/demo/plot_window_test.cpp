// The plot window in the program: wheel, drags, keys and the save dialog on the program's
// scenes, headless; and a graph of a test's own for the readout, the layout that follows
// the parent, the messages to the parent with the plot window off and on, smooth
// rendering against the anti-aliased output, and stopping a plot.

#include "demo_support.h"

#include <fenplot_output.h>
#include <fenplot_window.h>
#include <fenwin/display.h>
#include <fenwin/png.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>

namespace fenshow::testing {
namespace {

namespace fs = std::filesystem;

FwWindow graph_window(VZGRAPH graph) {
    return VZGETGRAPHHWND(graph);
}

fenplot_view view_of(VZGRAPH graph) {
    fenplot_view view{};
    EXPECT_EQ(fenplot_window_get_view(graph, &view), FENPLOT_WINDOW_OK);
    return view;
}

std::string readout(VZGRAPH graph, int x, int y) {
    char text[128];
    fenplot_window_readout(graph, x, y, text, sizeof text);
    return text;
}

// The user point a plane readout names.
bool read_point(const std::string& text, double& x, double& y) {
    return std::sscanf(text.c_str(), "x = %lf y = %lf", &x, &y) == 2;
}

// The pointer moved to (x, y) over the graph, as a hand moves it (two moves: the status line
// shows once the pointer moves over the graph).
void move_to(VZGRAPH graph, int x, int y) {
    fenwin::inject_mouse_move(graph_window(graph), x - 1, y);
    fenwin::inject_mouse_move(graph_window(graph), x, y);
    pump_until_idle();
}

constexpr fenwin::Color status_paper = fenwin::rgb(255, 255, 225);

// Where the status line stands in a picture: the box of its paper, empty for none.
fenwin::Rect status_line_in(const fenwin::Bitmap& picture) {
    fenwin::Rect box{picture.width(), picture.height(), 0, 0};
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) == status_paper)
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                       std::max(box.bottom, y + 1)};
    return box.is_empty() ? fenwin::Rect{} : box;
}

void drag(VZGRAPH graph, fenwin::MouseButton button, fenwin::Point from, fenwin::Point to) {
    const FwWindow window = graph_window(graph);
    const unsigned held =
        button == fenwin::MouseButton::Left ? fenwin::MK_LBUTTON : fenwin::MK_RBUTTON;
    fenwin::inject_mouse_button(window, button, fenwin::ButtonAction::Press, from.x, from.y);
    pump_until_idle();
    for (int k = 1; k <= 4; ++k)
        fenwin::inject_mouse_move(window, from.x + (to.x - from.x) * k / 4,
                                  from.y + (to.y - from.y) * k / 4, held);
    pump_until_idle();
    fenwin::inject_mouse_button(window, button, fenwin::ButtonAction::Release, to.x, to.y);
    pump_until_idle();
}

// ---- the program's scenes ----

TEST(PlotWindowScenes, WheelOverTheContoursNarrowsTheRangesAboutTheCursor) {
    RunningProgram program;
    ASSERT_TRUE(program.started());
    program.choose(command::contours);
    const VZGRAPH graph = program.graph();
    const fenplot_view before = view_of(graph);
    const fenwin::Point at{400, 200};
    double ux = 0, uy = 0;
    ASSERT_TRUE(read_point(readout(graph, at.x, at.y), ux, uy)) << readout(graph, at.x, at.y);
    auto shown = program.picture();

    fenwin::inject_mouse_wheel(graph_window(graph), at.x, at.y, fenwin::wheel_delta);
    pump_until_idle();
    const fenplot_view after = view_of(graph);
    EXPECT_LT(after.x_high - after.x_low, 0.9 * (before.x_high - before.x_low));
    EXPECT_LT(after.y_high - after.y_low, 0.9 * (before.y_high - before.y_low));
    // About the cursor: the point under it keeps its place in both ranges (the readout
    // names it to a tenth of a pixel or so).
    EXPECT_NEAR((ux - after.x_low) / (after.x_high - after.x_low),
                (ux - before.x_low) / (before.x_high - before.x_low), 1e-3);
    EXPECT_NEAR((uy - after.y_low) / (after.y_high - after.y_low),
                (uy - before.y_low) / (before.y_high - before.y_low), 1e-3);
    // Drawn anew: the axis numbers below the box and left of it changed.
    auto zoomed = program.picture();
    const int height = zoomed->height();
    const fenwin::Rect numbers_below{0, height - 30, zoomed->width(), height};
    int changed = 0;
    for (int y = numbers_below.top; y < numbers_below.bottom; ++y)
        for (int x = numbers_below.left; x < numbers_below.right; ++x)
            changed += shown->pixel(x, y) != zoomed->pixel(x, y);
    EXPECT_GT(changed, 20);
    // The other way widens again.
    fenwin::inject_mouse_wheel(graph_window(graph), at.x, at.y, -fenwin::wheel_delta);
    pump_until_idle();
    EXPECT_NEAR(view_of(graph).x_high - view_of(graph).x_low, before.x_high - before.x_low,
                1e-9 * (before.x_high - before.x_low));
}

TEST(PlotWindowScenes, DragTurnsTheSurfaceAndHomeGivesTheFirstPictureBack) {
    RunningProgram program;
    ASSERT_TRUE(program.started());
    program.choose(command::surface);
    const VZGRAPH graph = program.graph();
    const fenwin::Point start{250, 200};
    move_to(graph, start.x, start.y);
    auto first = program.picture();
    const fenplot_view before = view_of(graph);
    ASSERT_TRUE(before.space);

    drag(graph, fenwin::MouseButton::Left, start, {330, 240});
    const fenplot_view turned = view_of(graph);
    EXPECT_NE(turned.azimuth, before.azimuth);
    EXPECT_GT(turned.elevation, before.elevation);
    move_to(graph, start.x, start.y);
    auto rotated = program.picture();
    EXPECT_FALSE(same_pixels(*first, *rotated));
    EXPECT_NE(readout(graph, start.x, start.y).find("elevation"), std::string::npos);

    fenwin::inject_key_press(fenwin::VK_HOME);
    pump_until_idle();
    auto home = program.picture();
    EXPECT_TRUE(same_pixels(*first, *home)) << "Home did not give the first picture back";
    EXPECT_EQ(view_of(graph).azimuth, before.azimuth);

    // A double click does the same.
    drag(graph, fenwin::MouseButton::Left, start, {200, 150});
    const FwWindow window = graph_window(graph);
    fenwin::inject_mouse_button(window, fenwin::MouseButton::Left, fenwin::ButtonAction::Press,
                                start.x, start.y, 0, 5000);
    fenwin::inject_mouse_button(window, fenwin::MouseButton::Left, fenwin::ButtonAction::Release,
                                start.x, start.y, 0, 5010);
    fenwin::inject_mouse_button(window, fenwin::MouseButton::Left, fenwin::ButtonAction::Press,
                                start.x, start.y, 0, 5100);
    fenwin::inject_mouse_button(window, fenwin::MouseButton::Left, fenwin::ButtonAction::Release,
                                start.x, start.y, 0, 5110);
    pump_until_idle();
    move_to(graph, start.x, start.y);
    EXPECT_TRUE(same_pixels(*first, *program.picture()));
}

// Every space scene turns with a drag and still shows its plot.
TEST(PlotWindowScenes, EverySpaceSceneTurnsWithADrag) {
    for (int smooth = 0; smooth <= 1; ++smooth)
        for (std::uint16_t number : {command::curve_3d, command::revolution, command::surface}) {
            SCOPED_TRACE(number);
            SCOPED_TRACE(smooth ? "smooth" : "exact");
            RunningProgram program;
            ASSERT_TRUE(program.started());
            program.window().set_smooth(smooth != 0);
            program.choose(number);
            const VZGRAPH graph = program.graph();
            const fenplot_view before = view_of(graph);
            EXPECT_TRUE(before.space);
            auto first = program.picture();
            const fenwin::Color background = first->pixel(first->width() - 1, first->height() - 1);
            const fenwin::Rect plot{0, 80, first->width(), first->height()};
            const int drawn =
                count_pixels(*first, plot, [&](fenwin::Color c) { return c != background; });
            move_to(graph, 330, 250);
            drag(graph, fenwin::MouseButton::Left, {330, 250}, {250, 210});
            const fenplot_view turned = view_of(graph);
            EXPECT_NE(turned.azimuth, before.azimuth);
            EXPECT_NE(turned.elevation, before.elevation);
            auto now = program.picture();
            EXPECT_FALSE(same_pixels(*first, *now));
            const int still =
                count_pixels(*now, plot, [&](fenwin::Color c) { return c != background; });
            EXPECT_GT(still, drawn / 2) << "the plot is gone after the turn";
        }
}

TEST(PlotWindowScenes, PanAndZoomBoxMoveThePlaneRanges) {
    RunningProgram program;
    ASSERT_TRUE(program.started());
    program.choose(command::contours);
    const VZGRAPH graph = program.graph();
    const fenplot_view before = view_of(graph);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ASSERT_TRUE(read_point(readout(graph, 200, 150), x1, y1));
    ASSERT_TRUE(read_point(readout(graph, 300, 250), x2, y2));

    drag(graph, fenwin::MouseButton::Left, {300, 250}, {200, 150});
    const fenplot_view panned = view_of(graph);
    // The point dragged from (300, 250) lies under (200, 150) now: the ranges moved by the
    // difference, their widths kept. The readout names points to a fraction of a pixel.
    const double near = 2e-3;
    EXPECT_NEAR(panned.x_low - before.x_low, x2 - x1, near);
    EXPECT_NEAR(panned.y_low - before.y_low, y2 - y1, near);
    EXPECT_NEAR(panned.x_high - panned.x_low, before.x_high - before.x_low, 1e-9);

    fenwin::inject_key_press(fenwin::VK_HOME);
    pump_until_idle();
    ASSERT_EQ(view_of(graph).x_low, before.x_low);
    drag(graph, fenwin::MouseButton::Right, {200, 150}, {300, 250});
    const fenplot_view boxed = view_of(graph);
    EXPECT_NEAR(boxed.x_low, x1, near);
    EXPECT_NEAR(boxed.x_high, x2, near);
    EXPECT_NEAR(boxed.y_low, y2, near); // y grows upwards
    EXPECT_NEAR(boxed.y_high, y1, near);
    // A box too small to mean anything changes nothing.
    drag(graph, fenwin::MouseButton::Right, {200, 150}, {202, 151});
    EXPECT_EQ(view_of(graph).x_low, boxed.x_low);
}

TEST(PlotWindowScenes, ControlSSavesAValidSvgThroughTheFileDialog) {
    RunningProgram program;
    ASSERT_TRUE(program.started());
    program.choose(command::contours);
    const fs::path folder = fs::temp_directory_path() / ("plot_window_" + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path file = folder / "contours.svg";
    std::string asked;
    fenwin::set_modal_responder([&](const fenwin::ModalRequest& request) {
        asked = request.caption;
        fenwin::ModalAnswer answer;
        answer.button = fenwin::IDOK;
        if (request.kind == fenwin::ModalKind::InputDialog) answer.edit_text = file.string();
        return answer;
    });
    fenwin::inject_key(fenwin::VK_CONTROL, fenwin::ButtonAction::Press);
    fenwin::inject_key_press('S');
    fenwin::inject_key(fenwin::VK_CONTROL, fenwin::ButtonAction::Release);
    pump_until_idle();
    EXPECT_EQ(asked, "Save graph");
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const std::string svg = text.str();
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
    EXPECT_NE(svg.find("<text"), std::string::npos) << "the scene's texts are in it";
    // rsvg reads it.
    if (std::system("command -v rsvg-convert >/dev/null 2>&1") == 0) {
        const std::string convert =
            "rsvg-convert " + file.string() + " -o " + (folder / "contours.png").string();
        EXPECT_EQ(std::system(convert.c_str()), 0);
    }
    fs::remove_all(folder);
}

// The status line stands where the graph draws nothing: off the title (on the surface it
// would cover the end of the centred title at the top right) and off every number, with a
// margin; it keeps its corner while the pointer moves on.
TEST(PlotWindowScenes, StatusLineCoversNothingTheGraphDrew) {
    for (std::uint16_t number : {command::contours, command::surface}) {
        SCOPED_TRACE(number);
        RunningProgram program;
        ASSERT_TRUE(program.started());
        program.choose(number);
        const VZGRAPH graph = program.graph();
        auto before = program.picture();
        ASSERT_TRUE(before);
        // The title's text cells: the ink of the top band, which holds the title alone.
        const fenwin::Color paper = before->pixel(0, before->height() - 1);
        fenwin::Rect title{before->width(), 40, 0, 0};
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < before->width(); ++x)
                if (before->pixel(x, y) != paper)
                    title = {std::min(title.left, x), std::min(title.top, y),
                             std::max(title.right, x + 1), std::max(title.bottom, y + 1)};
        ASSERT_FALSE(title.is_empty()) << "the scene has a title at the top";
        fenwin::Rect first;
        for (fenwin::Point at : {fenwin::Point{300, 200}, fenwin::Point{120, 250}}) {
            move_to(graph, at.x, at.y);
            auto shown = program.picture();
            const fenwin::Rect status = status_line_in(*shown);
            ASSERT_FALSE(status.is_empty()) << "no status line";
            if (first.is_empty()) first = status;
            EXPECT_TRUE(status.intersected(title).is_empty());
            const fenwin::Rect around =
                fenwin::Rect{status.left - 2, status.top - 2, status.right + 2, status.bottom + 2}
                    .intersected({0, 0, before->width(), before->height()});
            int drawn = 0;
            for (int y = around.top; y < around.bottom; ++y)
                for (int x = around.left; x < around.right; ++x)
                    drawn += before->pixel(x, y) != paper;
            EXPECT_EQ(drawn, 0) << "the status line covers what the graph drew";
            // A corner of the graph, and the same one as the text changes.
            EXPECT_TRUE(status.left == 0 || status.right == shown->width());
            EXPECT_TRUE(status.top == 0 || status.bottom == shown->height());
            EXPECT_EQ(status.right == shown->width(), first.right == shown->width());
            EXPECT_EQ(status.top, first.top);
        }
    }
}

// q closes the window: at once, and after the save dialog closed (the keyboard goes back to
// the graph that opened it, whether the dialog was cancelled or saved).
TEST(PlotWindowScenes, QClosesTheWindow) {
    const fs::path file =
        fs::temp_directory_path() / ("q_after_" + std::to_string(getpid()) + ".svg");
    for (int dialog_button : {0, fenwin::IDCANCEL, fenwin::IDOK}) {
        SCOPED_TRACE(dialog_button);
        RunningProgram program;
        ASSERT_TRUE(program.started());
        const FwWindow main = program.main();
        if (dialog_button != 0) {
            program.choose(command::contours);
            const FwWindow had_keys = fenwin::GetFocus();
            int asked = 0;
            fenwin::set_modal_responder([&](const fenwin::ModalRequest& request) {
                ++asked;
                fenwin::ModalAnswer answer;
                answer.button = dialog_button;
                if (request.kind == fenwin::ModalKind::InputDialog)
                    answer.edit_text = file.string();
                return answer;
            });
            fenwin::inject_key(fenwin::VK_CONTROL, fenwin::ButtonAction::Press);
            fenwin::inject_key_press('S');
            fenwin::inject_key(fenwin::VK_CONTROL, fenwin::ButtonAction::Release);
            pump_until_idle();
            fenwin::set_modal_responder({});
            EXPECT_EQ(asked, 1);
            EXPECT_EQ(fenwin::GetFocus(), had_keys);
            EXPECT_EQ(fenwin::GetActiveWindow(), main);
        }
        fenwin::inject_key_press('Q');
        pump_until_idle();
        EXPECT_FALSE(fenwin::IsWindow(main));
    }
    EXPECT_TRUE(fs::exists(file));
    fs::remove(file);
}

// ---- a graph of the test's own ----

// A top-level window that counts the messages its graph sends.
struct Parent {
    static inline std::map<std::uint32_t, int> received;
    static fenwin::LResult procedure(FwWindow window, std::uint32_t message, fenwin::WParam wparam,
                                     fenwin::LParam lparam) {
        if (message == 1039 || (message >= 1536 && message <= 1545)) ++received[message];
        return fenwin::DefWindowProc(window, message, wparam, lparam);
    }
    FwWindow window = nullptr;
    Parent() {
        static bool registered = [] {
            fenwin::WindowClass window_class;
            window_class.procedure = &Parent::procedure;
            window_class.class_name = "PlotWindowTestParent";
            window_class.instance = nullptr;
            return fenwin::RegisterClass(window_class);
        }();
        (void)registered;
        window = fenwin::CreateWindow("PlotWindowTestParent", "parent",
                                      fenwin::WS_OVERLAPPEDWINDOW | fenwin::WS_CLIPCHILDREN, 10, 10,
                                      400, 300, nullptr, nullptr, nullptr, nullptr, 0);
        fenwin::ShowWindow(window, fenwin::SW_SHOW);
        received.clear();
    }
    ~Parent() {
        if (fenwin::IsWindow(window)) fenwin::DestroyWindow(window);
        pump_until_idle();
    }
};

// y = x^2 over the view's x range, axes labelled.
int g_redraws = 0;
void parabola(VZGRAPH graph, const fenplot_view* view, void*) {
    ++g_redraws;
    VZCLEARWINDOW(graph);
    VZSETMARGINS(graph, 40, 10, 10, 30);
    VZSETRANGES(graph, view->x_low, view->x_high, view->y_low, view->y_high);
    VZSETSCALES(graph);
    VZDRAWAXES(graph);
    VZLABELAXES(graph);
    VZDRAWCURVE1(graph, "x^2", "x", view->x_low, view->x_high, 64, VZRGB(255, 0, 0, 0), 0);
    VZDISPATCHTOWINDOW(graph);
}

VZGRAPH open_parabola(const Parent& parent, int width = 300, int height = 200) {
    VZGRAPH graph = VZOPENGRAPH(parent.window, 0, 0, int16_t(width), int16_t(height), 2);
    fenplot_view view{-2, 2, 0, 4, -1, 1, 0, 0, 0, 1};
    parabola(graph, &view, nullptr);
    return graph;
}

TEST(PlotWindowGraph, ReadoutGivesTheUserCoordinatesOfAPixel) {
    Parent parent;
    VZGRAPH graph = open_parabola(parent);
    ASSERT_NE(graph, nullptr);
    fenplot_window_enable(graph, 1);
    // The pixels of known user points, through the projection the picture was drawn in.
    struct Case {
        double x, y;
    };
    for (Case c : {Case{0, 0}, Case{1, 2}, Case{-1.5, 3.5}}) {
        const int px = VZUSERTOWINDOWX(graph, c.x, c.y);
        const int py = VZUSERTOWINDOWY(graph, c.x, c.y);
        double x = 0, y = 0;
        ASSERT_TRUE(read_point(readout(graph, px, py), x, y)) << readout(graph, px, py);
        // Within a pixel of the point.
        EXPECT_NEAR(x, c.x, 4.0 / 250);
        EXPECT_NEAR(y, c.y, 4.0 / 160);
    }
    EXPECT_EQ(readout(graph, -1, 5), "");
    EXPECT_EQ(readout(graph, 300, 5), "");
    // The status line shows once the pointer moves over the graph, with the same text.
    move_to(graph, 100, 80);
    char status[64];
    ASSERT_GT(fenplot_window_status(graph, status, sizeof status), 0);
    EXPECT_EQ(std::string(status), readout(graph, 100, 80));
    // A buffer too small takes what fits, terminated.
    char small[5];
    EXPECT_EQ(fenplot_window_readout(graph, 100, 80, small, sizeof small),
              int(readout(graph, 100, 80).size()));
    EXPECT_EQ(std::string(small), readout(graph, 100, 80).substr(0, 4));
    VZCLOSEGRAPH(graph);
}

TEST(PlotWindowGraph, FollowsItsParentWhenTheParentIsResized) {
    Parent parent;
    VZGRAPH graph = open_parabola(parent);
    fenplot_window_set_redraw(graph, parabola, nullptr);
    fenwin::Rect client;
    fenwin::GetClientRect(parent.window, &client);
    ASSERT_EQ(fenplot_window_follow_parent(graph, 0, 0, 1, 1), FENPLOT_WINDOW_OK);
    EXPECT_EQ(VZWINDOWWIDTH(graph), client.right);
    EXPECT_EQ(VZWINDOWHEIGHT(graph), client.bottom);

    g_redraws = 0;
    fenwin::inject_resize(parent.window, 500, 420);
    pump_until_idle();
    fenwin::GetClientRect(parent.window, &client);
    EXPECT_EQ(VZWINDOWWIDTH(graph), client.right);
    EXPECT_EQ(VZWINDOWHEIGHT(graph), client.bottom);
    EXPECT_EQ(g_redraws, 1) << "drawn again at the new size";
    // The curve reaches the new right part of the window.
    auto pixels = fenwin::read_window_pixels(graph_window(graph));
    EXPECT_GT(count_color(*pixels, {client.right / 2, 0, client.right, client.bottom},
                          fenwin::rgb(255, 0, 0)),
              50);

    // A fraction of it: the right half.
    ASSERT_EQ(fenplot_window_follow_parent(graph, 0.5, 0, 0.5, 1), FENPLOT_WINDOW_OK);
    fenwin::inject_resize(parent.window, 420, 300);
    pump_until_idle();
    fenwin::GetClientRect(parent.window, &client);
    fenwin::Rect placed;
    fenwin::GetWindowRect(graph_window(graph), &placed);
    EXPECT_EQ(placed.left, client.right / 2);
    EXPECT_EQ(VZWINDOWWIDTH(graph), client.right / 2);
    EXPECT_EQ(fenplot_window_follow_parent(graph, -0.1, 0, 0.5, 1), FENPLOT_WINDOW_BAD_ARGUMENT);
    // Stopped: the graph keeps its size.
    ASSERT_EQ(fenplot_window_follow_parent(graph, 0, 0, 0, 0), FENPLOT_WINDOW_OK);
    const int width = VZWINDOWWIDTH(graph);
    fenwin::inject_resize(parent.window, 600, 400);
    pump_until_idle();
    EXPECT_EQ(VZWINDOWWIDTH(graph), width);
    VZCLOSEGRAPH(graph);
}

TEST(PlotWindowGraph, ViewsAreCheckedAndTheFirstIsWhereHomeGoes) {
    Parent parent;
    VZGRAPH graph = VZOPENGRAPH(parent.window, 0, 0, 300, 200, 2);
    fenplot_view first{-2, 2, 0, 4, -1, 1, 0, 0, 0, 1};
    EXPECT_EQ(fenplot_window_set_view(graph, &first), FENPLOT_WINDOW_NO_REDRAW);
    EXPECT_EQ(fenplot_window_reset_view(graph), FENPLOT_WINDOW_NO_REDRAW);
    fenplot_window_set_redraw(graph, parabola, nullptr);
    ASSERT_EQ(fenplot_window_set_view(graph, &first), FENPLOT_WINDOW_OK);
    fenplot_view other{-1, 0.5, 0, 1, -1, 1, 0, 0, 0, 0};
    ASSERT_EQ(fenplot_window_set_view(graph, &other), FENPLOT_WINDOW_OK);
    EXPECT_EQ(view_of(graph).x_high, 0.5);
    EXPECT_EQ(view_of(graph).first, 0);
    ASSERT_EQ(fenplot_window_reset_view(graph), FENPLOT_WINDOW_OK);
    EXPECT_EQ(view_of(graph).x_low, -2);
    EXPECT_EQ(view_of(graph).first, 1);
    // Views that cannot be drawn are refused and change nothing.
    const double nan = std::nan("");
    for (fenplot_view bad :
         {fenplot_view{1, 1, 0, 1, 0, 1, 0, 0, 0, 0}, fenplot_view{0, 1, 2, 1, 0, 1, 0, 0, 0, 0},
          fenplot_view{0, 1, 0, 1, 0, nan, 0, 0, 0, 0},
          fenplot_view{0, 1, 0, 1, 0, 1, HUGE_VAL, 0, 0, 0},
          fenplot_view{-1e308, 1e308, 0, 1, 0, 1, 0, 0, 0, 0}})
        EXPECT_EQ(fenplot_window_set_view(graph, &bad), FENPLOT_WINDOW_BAD_ARGUMENT);
    EXPECT_EQ(fenplot_window_set_view(graph, nullptr), FENPLOT_WINDOW_BAD_ARGUMENT);
    EXPECT_EQ(view_of(graph).x_low, -2);
    VZCLOSEGRAPH(graph);
}

// The same input on a graph with the plot window off and on: off, the pixels stay as they
// were; both ways, the parent hears of every repaint and mouse message.
TEST(PlotWindowGraph, InputGivesTheSameMessagesOffAndOn) {
    std::map<std::uint32_t, int> heard[2];
    for (int on = 0; on <= 1; ++on) {
        SCOPED_TRACE(on ? "on" : "off");
        Parent parent;
        VZGRAPH graph = open_parabola(parent);
        pump_until_idle();
        if (on) {
            fenplot_window_enable(graph, 1);
            fenplot_window_set_redraw(graph, parabola, nullptr);
        }
        auto before = fenwin::read_window_pixels(graph_window(graph));
        Parent::received.clear();
        const FwWindow window = graph_window(graph);
        fenwin::inject_mouse_wheel(window, 150, 100, fenwin::wheel_delta);
        drag(graph, fenwin::MouseButton::Left, {100, 100}, {140, 120});
        drag(graph, fenwin::MouseButton::Right, {100, 100}, {140, 120});
        fenwin::inject_mouse_button(window, fenwin::MouseButton::Middle,
                                    fenwin::ButtonAction::Press, 50, 50);
        fenwin::inject_mouse_button(window, fenwin::MouseButton::Middle,
                                    fenwin::ButtonAction::Release, 50, 50);
        fenwin::inject_key_press(fenwin::VK_HOME);
        fenwin::inject_text("+-");
        pump_until_idle();
        fenwin::InvalidateRect(window, nullptr, false);
        pump_until_idle();
        heard[on] = Parent::received;
        if (!on) {
            auto after = fenwin::read_window_pixels(window);
            EXPECT_TRUE(same_pixels(*before, *after)) << "off, the input changed pixels";
        }
        EXPECT_GE(heard[on][1039], 1);
        EXPECT_GE(heard[on][1536], 8); // moves
        for (std::uint32_t m : {1537u, 1538u, 1540u, 1541u, 1543u, 1544u})
            EXPECT_EQ(heard[on][m], 1) << m;
        VZCLOSEGRAPH(graph);
    }
    // The redraws repaint nothing on their own: the same repaints and mouse messages.
    EXPECT_EQ(heard[0], heard[1]);
}

// Smooth rendering shows what the anti-aliased PNG output writes at the same scale.
TEST(PlotWindowScenes, SmoothRenderingIsTheAntialiasedOutput) {
    // The cube's xor steps have no vector form: the output and the window show its exact
    // pixels.
    for (std::uint16_t number :
         {command::lines, command::font, command::contours, command::surface,
          command::normal_distribution, command::titles, command::animate_cube}) {
        SCOPED_TRACE(number);
        RunningProgram program;
        ASSERT_TRUE(program.started());
        program.window().set_smooth(true);
        program.choose(number);
        const fs::path file =
            fs::temp_directory_path() / ("smooth_" + std::to_string(getpid()) + ".png");
        const int saved =
            fenplot_save_graph(program.graph(), file.string().c_str(), FENPLOT_FORMAT_PNG);
        ASSERT_GE(saved, FENPLOT_OUTPUT_OK);
        auto written = fenwin::load_png(file.string());
        fs::remove(file);
        ASSERT_TRUE(written);
        auto shown = program.picture();
        EXPECT_TRUE(same_pixels(*written, *shown));
        // Off again: the exact pixels.
        program.window().set_smooth(false);
        pump_until_idle();
        EXPECT_EQ(same_pixels(*written, *program.picture()), saved != FENPLOT_OUTPUT_OK);
    }
}

// ---- a space view ----

// Space axes for the view: its ranges and its angles (degrees), the projection left in the
// graph so that a test can project user points.
void space_box(VZGRAPH graph, const fenplot_view* view, void*) {
    VZCLEARWINDOW(graph);
    VZSETVIEW3D(graph);
    VZSETRANGES3(graph, view->x_low, view->x_high, view->y_low, view->y_high, view->z_low,
                 view->z_high);
    VZSETVIEWANGLES(graph, view->elevation * M_PI / 180, view->azimuth * M_PI / 180);
    VZSETSCALES(graph);
    VZDRAWAXES(graph);
    VZDISPATCHTOWINDOW(graph);
}

// The point about which a zoom by `factor` turned `before`'s range into `after`'s.
double zoom_centre(double low, double new_low, double factor) {
    return (new_low - factor * low) / (1 - factor);
}

// The distance from pixel p to the segment between a and b.
double to_segment(fenwin::Point p, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay;
    const double t = std::clamp(
        ((p.x - ax) * dx + (p.y - ay) * dy) / std::max(dx * dx + dy * dy, 1e-12), 0.0, 1.0);
    return std::hypot(p.x - (ax + t * dx), p.y - (ay + t * dy));
}

TEST(PlotWindowSpace, ViewAnglesAreDegrees) {
    Parent parent;
    VZGRAPH graph = VZOPENGRAPH(parent.window, 0, 0, 300, 200, 2);
    fenplot_view first{-1, 1, -1, 1, 0, 1, 60, -75, 1, 1};
    space_box(graph, &first, nullptr);
    fenplot_window_enable(graph, 1);
    // Without a redraw function the view is the graph's own: VZSETVIEWANGLES took radians.
    EXPECT_NEAR(view_of(graph).elevation, 60, 1e-9);
    EXPECT_NEAR(view_of(graph).azimuth, -75, 1e-9);
    fenplot_window_set_redraw(graph, space_box, nullptr);
    fenplot_view other = first;
    other.elevation = 30;
    other.azimuth = 45;
    other.first = 0;
    ASSERT_EQ(fenplot_window_set_view(graph, &other), FENPLOT_WINDOW_OK);
    EXPECT_EQ(readout(graph, 10, 10), "elevation 30.0  azimuth 45.0");
    EXPECT_EQ(view_of(graph).elevation, 30);
    // The first view given back in degrees is still the first one.
    ASSERT_EQ(fenplot_window_set_view(graph, &first), FENPLOT_WINDOW_OK);
    EXPECT_EQ(view_of(graph).first, 1);
    VZCLOSEGRAPH(graph);
}

// The wheel zooms about the point under the cursor on the plane of the x-y axes: the x and y
// ranges narrow about a point whose vertical through the box passes under the cursor, and a
// right drag upwards zooms in about the point it started on (downwards out).
TEST(PlotWindowSpace, WheelAndRightDragZoomAboutTheCursor) {
    Parent parent;
    VZGRAPH graph = VZOPENGRAPH(parent.window, 0, 0, 360, 280, 2);
    fenplot_view first{-2, 2, -1, 3, 0, 1, 50, -60, 1, 1};
    space_box(graph, &first, nullptr);
    fenplot_window_enable(graph, 1);
    fenplot_window_set_redraw(graph, space_box, nullptr);
    const double factor = 0.8; // one notch
    for (fenwin::Point at : {fenwin::Point{150, 170}, fenwin::Point{220, 140}}) {
        SCOPED_TRACE(::testing::Message() << at.x << "," << at.y);
        fenplot_window_reset_view(graph);
        fenwin::inject_mouse_wheel(graph_window(graph), at.x, at.y, fenwin::wheel_delta);
        pump_until_idle();
        const fenplot_view zoomed = view_of(graph);
        EXPECT_NEAR(zoomed.x_high - zoomed.x_low, 4 * factor, 1e-9);
        EXPECT_EQ(zoomed.z_low, first.z_low);
        const double cx = zoom_centre(first.x_low, zoomed.x_low, factor);
        const double cy = zoom_centre(first.y_low, zoomed.y_low, factor);
        EXPECT_TRUE(cx > -2 && cx < 2 && cy > -1 && cy < 3) << cx << " " << cy;
        EXPECT_FALSE(std::fabs(cx) < 1e-6 && std::fabs(cy - 1) < 1e-6) << "the box middle";
        // In the first view that point lay under the cursor: its vertical through the box
        // passes under it.
        fenplot_window_reset_view(graph);
        const double distance =
            to_segment(at, VZUSERTOWINDOWX3(graph, cx, cy, 0), VZUSERTOWINDOWY3(graph, cx, cy, 0),
                       VZUSERTOWINDOWX3(graph, cx, cy, 1), VZUSERTOWINDOWY3(graph, cx, cy, 1));
        EXPECT_LT(distance, 1.5);
    }

    fenplot_window_reset_view(graph);
    const fenwin::Point from{150, 170};
    drag(graph, fenwin::MouseButton::Right, from, {from.x, from.y - 80}); // two notches up
    const fenplot_view in = view_of(graph);
    EXPECT_NEAR(in.x_high - in.x_low, 4 * factor * factor, 1e-9);
    EXPECT_EQ(in.elevation, first.elevation) << "a right drag does not turn";
    // The same point as the wheel at the same place found.
    fenplot_window_reset_view(graph);
    fenwin::inject_mouse_wheel(graph_window(graph), from.x, from.y, fenwin::wheel_delta);
    pump_until_idle();
    const fenplot_view wheel = view_of(graph);
    EXPECT_NEAR(zoom_centre(first.x_low, in.x_low, factor * factor),
                zoom_centre(first.x_low, wheel.x_low, factor), 1e-6);
    fenplot_window_reset_view(graph);
    // Begun soon at the same place as the last one: the window takes it for a double click,
    // which starts a drag too.
    drag(graph, fenwin::MouseButton::Right, from, {from.x, from.y + 40});
    EXPECT_NEAR(view_of(graph).x_high - view_of(graph).x_low, 4 / factor, 1e-9);
    // Escape during the drag gives the view it started from back.
    fenplot_window_reset_view(graph);
    const FwWindow window = graph_window(graph);
    fenwin::inject_mouse_button(window, fenwin::MouseButton::Right, fenwin::ButtonAction::Press,
                                from.x, from.y);
    fenwin::inject_mouse_move(window, from.x, from.y - 60, fenwin::MK_RBUTTON);
    pump_until_idle();
    EXPECT_LT(view_of(graph).x_high - view_of(graph).x_low, 4);
    fenwin::inject_key_press(fenwin::VK_ESCAPE);
    pump_until_idle();
    EXPECT_EQ(view_of(graph).x_high - view_of(graph).x_low, 4);
    fenwin::inject_mouse_button(window, fenwin::MouseButton::Right, fenwin::ButtonAction::Release,
                                from.x, from.y - 60);
    pump_until_idle();
    EXPECT_EQ(view_of(graph).x_high - view_of(graph).x_low, 4);
    VZCLOSEGRAPH(graph);
}

// ---- high DPI ----

// The screen scale for the windows a test makes, taken back at its end.
struct ScreenScale {
    explicit ScreenScale(int scale) { fenwin::set_screen_scale(scale); }
    ~ScreenScale() { fenwin::set_screen_scale(0); }
};

// `small` scaled up by whole pixels.
bool scaled_up(const fenwin::Bitmap& small, const fenwin::Bitmap& large, int scale) {
    if (large.width() != small.width() * scale || large.height() != small.height() * scale)
        return false;
    for (int y = 0; y < large.height(); ++y)
        for (int x = 0; x < large.width(); ++x)
            if (large.pixel(x, y) != small.pixel(x / scale, y / scale)) return false;
    return true;
}

std::unique_ptr<fenwin::Bitmap> antialiased_png(VZGRAPH graph, double scale) {
    const fs::path file =
        fs::temp_directory_path() / ("scaled_" + std::to_string(getpid()) + ".png");
    if (fenplot_save_graph_scaled(graph, file.string().c_str(), FENPLOT_FORMAT_PNG, scale) < 0)
        return nullptr;
    auto written = fenwin::load_png(file.string());
    fs::remove(file);
    return written;
}

// At screen scale 2 a window takes twice its size in device pixels and keeps every window
// coordinate; exact pixels show two by two, a smooth graph as the anti-aliased PNG at scale
// 2, and what is drawn over it (the status line) as exact pixels again.
TEST(PlotWindowScreenScale, TwoShowsTheSmoothGraphAtTwiceTheResolution) {
    ScreenScale two(2);
    EXPECT_FALSE(fenwin::set_screen_scale(9));
    EXPECT_EQ(fenplot_window_set_screen_scale(-1), FENPLOT_WINDOW_BAD_ARGUMENT);
    EXPECT_EQ(fenwin::screen_scale_setting(), 2);
    for (std::uint16_t number : {command::contours, command::surface, command::animate_cube}) {
        SCOPED_TRACE(number);
        RunningProgram program;
        ASSERT_TRUE(program.started());
        const VZGRAPH graph = program.graph();
        const FwWindow window = graph_window(graph);
        EXPECT_EQ(fenwin::screen_scale(program.main()), 2);
        EXPECT_EQ(fenwin::display_scale(window), 2.0);
        EXPECT_EQ(fenplot_window_scale(graph), 2.0) << "a saved PNG takes it too";
        program.window().set_smooth(true);
        program.choose(number);
        auto logical = fenwin::read_window_pixels(window);
        auto device = fenwin::read_window_device_pixels(window);
        ASSERT_TRUE(logical && device);
        ASSERT_EQ(device->width(), 2 * logical->width());
        auto png = antialiased_png(graph, 2);
        ASSERT_TRUE(png);
        // What the display shows is always the window's pixels, in finer detail.
        EXPECT_TRUE(same_pixels(*fenwin::reduce_picture(*device, 2), *logical));
        if (number != command::animate_cube) { // its xor steps show as exact pixels
            EXPECT_TRUE(same_pixels(*png, *device)) << "the anti-aliased PNG at scale 2";
            // The status line over it is drawn at scale 2 as well (not its window pixels
            // doubled); the rest stays smooth.
            move_to(graph, 400, 200);
            auto with_status = fenwin::read_window_device_pixels(window);
            auto status_logical = fenwin::read_window_pixels(window);
            const fenwin::Rect corner = status_line_in(*status_logical);
            ASSERT_FALSE(corner.is_empty());
            int doubled = 0;
            for (int y = corner.top * 2; y < corner.bottom * 2; ++y)
                for (int x = corner.left * 2; x < corner.right * 2; ++x)
                    doubled += with_status->pixel(x, y) == status_logical->pixel(x / 2, y / 2);
            EXPECT_EQ(with_status->pixel(corner.right * 2 - 2, corner.top * 2 + 1), status_paper);
            EXPECT_LT(doubled, corner.width() * corner.height() * 4);
            const fenwin::Rect status_device{corner.left * 2, corner.top * 2, corner.right * 2,
                                             corner.bottom * 2};
            int smooth = 0, outside = 0;
            for (int y = 0; y < with_status->height(); ++y)
                for (int x = 0; x < with_status->width(); ++x)
                    if (!status_device.contains({x, y})) {
                        ++outside;
                        smooth += with_status->pixel(x, y) == png->pixel(x, y);
                    }
            EXPECT_EQ(smooth, outside);
            // The pointer gone to the caption and the scene drawn again: the old status line
            // leaves nothing behind on the display.
            fenwin::inject_window_mouse(program.main(), 100, 5, 0);
            pump_until_idle();
            program.choose(number);
            auto again = fenwin::read_window_device_pixels(window);
            EXPECT_TRUE(same_pixels(*fenwin::reduce_picture(*again, 2),
                                    *fenwin::read_window_pixels(window)));
            EXPECT_TRUE(same_pixels(*png, *again));
        }
        // Exact rendering (and no status line): the window's pixels two by two.
        program.window().set_smooth(false);
        fenplot_window_enable(graph, 0);
        pump_until_idle();
        logical = fenwin::read_window_pixels(window);
        device = fenwin::read_window_device_pixels(window);
        EXPECT_TRUE(scaled_up(*logical, *device, 2));
    }
}

// The pointer's place is in window pixels whatever the scale: the readout of a pixel and
// the zoom about it are those at scale 1.
TEST(PlotWindowScreenScale, ReadoutAndZoomAreInWindowPixels) {
    std::string texts[2];
    fenplot_view zoomed[2];
    for (int scale = 1; scale <= 2; ++scale) {
        ScreenScale setting(scale);
        RunningProgram program;
        ASSERT_TRUE(program.started());
        program.window().set_smooth(true);
        program.choose(command::contours);
        const VZGRAPH graph = program.graph();
        EXPECT_EQ(fenwin::screen_scale(program.main()), scale);
        move_to(graph, 400, 200);
        char status[64];
        fenplot_window_status(graph, status, sizeof status);
        texts[scale - 1] = status;
        fenwin::inject_mouse_wheel(graph_window(graph), 400, 200, fenwin::wheel_delta);
        pump_until_idle();
        zoomed[scale - 1] = view_of(graph);
        if (scale == 1) {
            // At scale 1 the display shows the window's pixels as they are.
            auto device = fenwin::read_window_device_pixels(program.main());
            auto logical = fenwin::read_window_pixels(program.main());
            EXPECT_TRUE(device && logical && same_pixels(*device, *logical));
        }
    }
    EXPECT_FALSE(texts[0].empty());
    EXPECT_EQ(texts[0], texts[1]);
    EXPECT_EQ(zoomed[0].x_low, zoomed[1].x_low);
    EXPECT_EQ(zoomed[0].y_high, zoomed[1].y_high);
}

// ---- stopping a plot ----

int g_polls = 0;
int stop_after_ten(void*) {
    return ++g_polls > 10;
}

TEST(PlotInterruption, ThePollFunctionStopsTheLargestRevolution) {
    Parent parent;
    VZGRAPH graph = VZOPENGRAPH(parent.window, 0, 0, 300, 200, 2);
    g_polls = 0;
    fenplot_set_interrupt_poll(stop_after_ten, nullptr);
    const auto start = std::chrono::steady_clock::now();
    const int result = VZDRAWREVOLUTION(graph, "2 + sin(x)", "x", -3, 3, 2000, 360, 4,
                                        VZRGB(0, 255, 255, 0), VZRGB(0, 0, 255, 0), 3);
    fenplot_set_interrupt_poll(nullptr, nullptr);
    EXPECT_EQ(result, 20808);
    EXPECT_EQ(g_polls, 11) << "stopped at the first yes";
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_STREQ(fenplot_window_message(0), "done");
    // Without the poll the next plot runs to its end.
    EXPECT_EQ(VZDRAWCONTOURS(graph, "x*y", "x", "y", -1, 1, -1, 1, 20, 20, 5, -1, 1, 1,
                             VZRGB(0, 255, 0, 0), 3),
              0);
    VZCLOSEGRAPH(graph);
}

TEST(PlotInterruption, EscapeInTheWindowStopsAPlotThere) {
    Parent parent;
    VZGRAPH graph = VZOPENGRAPH(parent.window, 0, 0, 300, 200, 2);
    // Off, Escape means nothing to a plot.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    fenwin::inject_key_press(fenwin::VK_ESCAPE);
    EXPECT_EQ(VZDRAWCONTOURS(graph, "x*y", "x", "y", -1, 1, -1, 1, 20, 20, 5, -1, 1, 1,
                             VZRGB(0, 255, 0, 0), 3),
              0);
    pump_until_idle();
    fenplot_window_enable(graph, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    fenwin::inject_key_press(fenwin::VK_ESCAPE);
    EXPECT_EQ(VZDRAWCONTOURS(graph, "x*y", "x", "y", -1, 1, -1, 1, 60, 60, 50, -1, 1, 1,
                             VZRGB(0, 255, 0, 0), 3),
              20808);
    VZCLOSEGRAPH(graph);
}

} // namespace
} // namespace fenshow::testing
