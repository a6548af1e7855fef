// The plot window under random input: wheel turns, drags with either button, double clicks,
// keys, views of any reals, layouts of any fractions, readouts of any pixel, smooth
// rendering on and off, over plane and space views drawn by a redraw function, on a window
// at screen scale 1 or 2.

#include "fuzz_input.h"

#include <fenplot_window.h>
#include <fenwin/display.h>
#include <fenwin/messages.h>

#include <numbers>

namespace {

// Plays up to 24 random window events and API calls against a graph whose picture is rebuilt by a
// redraw callback. Each run picks one of two graphs that live as long as the process, enables the
// plot window on it, registers the callback, then injects a step and pumps messages in turn. Since
// both graphs are reused, the run ends by undoing the window settings that the graph reset does
// not cover.
void redraw(VZGRAPH graph, const fenplot_view* view, void*) {
    VZCLEARWINDOW(graph);
    if (view->space) {
        VZSETRANGES3(graph, view->x_low, view->x_high, view->y_low, view->y_high, view->z_low,
                     view->z_high);
        VZSETVIEW3D(graph);
        // Must follow VZSETVIEW3D, which sets angles of its own. The view holds degrees and the
        // call takes radians: 60 becomes about 1.047.
        VZSETVIEWANGLES(graph, view->elevation * std::numbers::pi / 180,
                        view->azimuth * std::numbers::pi / 180);
    } else {
        VZSETVIEW2D(graph);
        VZSETRANGES(graph, view->x_low, view->x_high, view->y_low, view->y_high);
    }
    // The setters above only store values; this computes the projection that the drawing below
    // uses.
    VZSETSCALES(graph);
    VZDRAWAXES(graph);
    VZLABELAXES(graph);
    // Option 0 neither refits the ranges nor draws axes, so the curve keeps to the view it was
    // given.
    VZDRAWCURVE1(graph, "sin(x)", "x", view->x_low, view->x_high, 32, VZRGB(0, 0, 255, 0), 0);
    VZDISPATCHTOWINDOW(graph);
}

// A second graph, on a window presented at screen scale 2 (made once).
VZGRAPH scaled_graph() {
    static VZGRAPH graph = [] {
        // Ensures the headless backend and library startup come first, even when the first input
        // picks this graph.
        fuzzing::stage();
        // The scale is set without naming a window, so it is in force just around the creation of
        // this parent.
        fenplot_window_set_screen_scale(2);
        FwWindow parent = fenwin_create_main_window("fuzz 2", 200, 160, fuzzing::quiet_procedure);
        fenplot_window_set_screen_scale(0);
        return VZOPENGRAPH(parent, 0, 0, 200, 160, 2);
    }();
    VZDEFAULTS(graph);
    VZSETVIEW2D(graph);
    VZSETRANGES3(graph, 0, 1, 0, 1, 0, 1);
    VZSETSCALES(graph);
    return graph;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Input in(data, size);
    const std::uint8_t first = in.take<std::uint8_t>();
    // Bit 1 picks the graph and bit 0 the space view: 3 gives a space view at scale 2.
    VZGRAPH g = first & 2 ? scaled_graph() : fuzzing::fresh_graph();
    FwWindow window = VZGETGRAPHHWND(g);
    fenplot_window_enable(g, 1);
    if (first & 1) {
        VZSETVIEW3D(g);
        VZSETSCALES(g);
    }
    VZDISPATCHTOWINDOW(g);
    fenplot_window_set_redraw(g, redraw, nullptr);
    for (int step = 0; step < 24 && !in.empty(); ++step) {
        // The remainder keeps its sign, so x is -259..259 and y -219..219, reaching past every
        // side of the 200 by 160 window.
        const int x = in.take<std::int16_t>() % 260;
        const int y = in.take<std::int16_t>() % 220;
        switch (in.take<std::uint8_t>() % 10) {
        case 0:
            fenwin::inject_mouse_wheel(window, x, y, in.take<std::int16_t>());
            break;
        case 1:
            fenwin::inject_mouse_move(window, x, y, fenwin::MK_LBUTTON);
            break;
        case 2: {
            // Press and release are drawn independently, so a release may come without a press and
            // a press may stay held.
            const auto button = in.take<std::uint8_t>() & 1 ? fenwin::MouseButton::Right
                                                            : fenwin::MouseButton::Left;
            const auto action = in.take<std::uint8_t>() & 1 ? fenwin::ButtonAction::Release
                                                            : fenwin::ButtonAction::Press;
            fenwin::inject_mouse_button(window, button, action, x, y);
            break;
        }
        case 3: {
            static const int keys[] = {fenwin::VK_HOME, fenwin::VK_ESCAPE, fenwin::VK_LEFT, 'A',
                                       fenwin::VK_CONTROL};
            fenwin::inject_key_press(keys[in.take<std::uint8_t>() % 5]);
            fenwin::inject_text(in.take<std::uint8_t>() & 1 ? "+" : "-");
            break;
        }
        case 4: {
            fenplot_view view{};
            double* fields[] = {&view.x_low, &view.x_high, &view.y_low,     &view.y_high,
                                &view.z_low, &view.z_high, &view.elevation, &view.azimuth};
            for (double* field : fields) *field = in.real();
            view.space = in.take<std::uint8_t>() & 1;
            fenplot_window_set_view(g, &view);
            break;
        }
        case 5:
            fenplot_window_follow_parent(g, in.real(), in.real(), in.real(), in.real());
            break;
        case 6: {
            char text[40];
            // The size passed is 0 to 39, always below the 40 bytes of text, and includes the
            // zero-size case.
            fenplot_window_readout(g, x, y, text, in.take<std::uint8_t>() % sizeof text);
            fenwin::read_window_device_pixels(window);
            break;
        }
        case 7:
            fenplot_window_set_smooth(g, in.take<std::uint8_t>() & 1);
            break;
        case 8:
            fenplot_window_reset_view(g);
            break;
        default:
            fenwin::inject_click(window, x, y);
            break;
        }
        fenwin_pump();
    }
    // Put back what this run may have changed, or the next input's result would depend on this
    // one.
    fenplot_window_follow_parent(g, 0, 0, 0, 0);
    fenplot_window_set_smooth(g, 0);
    fenplot_window_set_redraw(g, nullptr, nullptr);
    fenplot_window_enable(g, 0);
    // Following the parent may have changed the graph's size, so the opening size is restored
    // after that is switched off.
    VZRESIZE(g, 0, 0, 200, 160);
    return 0;
}
