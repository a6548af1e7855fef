// fenshow: a menu-driven window that shows the library at work, or, without a display,
// the same scenes rendered to PNG files.

#include "command_line.h"
#include "menu_table.h"
#include "palette.h"
#include "render.h"
#include "test_app.h"

#include <fenwin/display.h>
#include <fenwin/png.h>

#include <iostream>

using namespace fenshow;

namespace {

int run_interactive(bool smooth) {
    if (!fenwin::backend_presents()) {
        std::cout << "fenshow: no display; rendering the gallery into gallery/ instead\n";
        return render_gallery("gallery", 600, 400, std::cout) ? 0 : 1;
    }
    compute_palette();
    TestApp app;
    if (!app.start()) return 1;
    if (smooth && app.test_window()) app.test_window()->set_smooth(true);
    return app.run();
}

int run_render(const CommandLine& line) {
    RenderRequest request;
    request.commands = line.commands;
    request.width = line.width;
    request.height = line.height;
    request.style = line.style;
    const std::string out =
        line.output.empty() ? command_file_stem(line.commands.back()) + ".png" : line.output;
    // A headless render takes the screen scale a window would take (FENWIN_SCALE), as the
    // smooth picture on screen does, unless --scale says otherwise.
    double scale = line.scale;
    if (line.antialias && !line.scale_given && fenwin::screen_scale_setting() > 1)
        scale = fenwin::screen_scale_setting();
    request.save = SaveRequest{out, line.format, line.antialias, scale};
    RenderResult result = render(request);
    if (!result.picture) {
        std::cerr << "fenshow: " << result.error << "\n";
        return 1;
    }
    if (!report_save(result, out, result.save_result.value_or(-1) < 0 ? std::cerr : std::cout))
        return 1;
    std::cout << "fenshow: wrote " << out << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> arguments(argv + 1, argv + argc);
    ParseResult parsed = parse_command_line(arguments);
    if (!parsed.ok) {
        std::cerr << "fenshow: " << parsed.error << "\n" << usage_text();
        return 2;
    }
    const CommandLine& line = parsed.line;
    // Pictures are made headless even where a display exists.
    if (line.mode == RunMode::Render || line.mode == RunMode::Gallery)
        fenwin::use_backend("headless");
    switch (line.mode) {
    case RunMode::Help:
        std::cout << usage_text();
        return 0;
    case RunMode::List:
        print_menu(std::cout);
        return 0;
    case RunMode::Render:
        return run_render(line);
    case RunMode::Gallery:
        return render_gallery(line.gallery_dir, line.width, line.height, std::cout,
                              {line.format, line.antialias, line.scale})
                   ? 0
                   : 1;
    case RunMode::Interactive:
        break;
    }
    return run_interactive(line.smooth);
}
