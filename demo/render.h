#pragma once

// Headless runs of the program: menu commands sent to a main window that nobody sees, and
// what its graph window then shows, as pictures and PNG files.

#include "command_line.h"

#include <fenwin/bitmap.h>

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fenshow {

// Dispatches until nothing is left, with a bound in case something keeps invalidating.
void pump_until_idle();
// Drops what a destroyed main window left in the queue (its quit message among it), so the
// next run starts from an empty queue.
void drain_queue();

// How a rendered graph is saved: exact PNG pixels as the window shows them, or from the
// graph's recording (SVG, PDF, anti-aliased or scaled PNG).
struct SaveRequest {
    std::string path;
    OutputFormat format = OutputFormat::Png;
    bool antialias = false;
    double scale = 1;
};

struct RenderRequest {
    std::vector<std::uint16_t> commands;
    int width = 600; // main window
    int height = 400;
    int style = -1; // colour style (0 to 3) chosen from the menu first; -1 for none
    std::optional<SaveRequest> save; // saved before the window goes
};

struct RenderResult {
    // What the graph window shows after the last command; when that command showed a
    // message box or dialog (the about box), the window as it looked with the box open. A
    // text-input dialog is answered with OK and the text it offered.
    std::unique_ptr<fenwin::Bitmap> picture;
    int modal_boxes = 0; // boxes the commands opened (answered with their default button)
    std::string error;   // set when nothing could be rendered
    // The save's result: a FENPLOT_OUTPUT_* code (fenplot_output.h), when one was asked for.
    std::optional<int> save_result;
    // The save came from the graph's recording while a modal box stood over it, which the
    // file therefore does not show.
    bool box_left_out = false;
};

// Starts the program headless, sends each command through the main window's command
// dispatch as the menu does, and takes the picture. The display must be headless (or not
// chosen yet, in which case headless is chosen).
RenderResult render(const RenderRequest& request);

// Every menu command into `folder` (made when missing), one PNG each named after the
// command, and index.html. Reports progress and failures to `log`; false when any
// command could not be rendered or written.
struct GalleryOptions {
    OutputFormat format = OutputFormat::Png;
    bool antialias = false;
    double scale = 1;
};
bool render_gallery(const std::string& folder, int width, int height, std::ostream& log,
                    const GalleryOptions& options = {});

// The file extension of a format, without the dot.
const char* extension_of(OutputFormat format);
// Says on `out` what a save's result means, in one line, unless it is a plain success;
// returns whether the file was written.
bool report_save(const RenderResult& result, const std::string& path, std::ostream& out);

// The menu with its command numbers, one line per item.
void print_menu(std::ostream& out);

} // namespace fenshow
