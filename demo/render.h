#pragma once

// Headless runs of the program: menu commands sent to a main window that nobody sees, and
// what its graph window then shows, as pictures and PNG files.

#include <fenwin/bitmap.h>

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace fenshow {

// Dispatches until nothing is left, with a bound in case something keeps invalidating.
void pump_until_idle();
// Drops what a destroyed main window left in the queue (its quit message among it), so the
// next run starts from an empty queue.
void drain_queue();

struct RenderRequest {
    std::vector<std::uint16_t> commands;
    int width = 600; // main window
    int height = 400;
    int style = -1; // colour style (0 to 3) chosen from the menu first; -1 for none
};

struct RenderResult {
    // What the graph window shows after the last command; when that command showed a
    // message box or dialog (the about box), the window as it looked with the box open. A
    // text-input dialog is answered with OK and the text it offered.
    std::unique_ptr<fenwin::Bitmap> picture;
    int modal_boxes = 0; // boxes the commands opened (answered with their default button)
    std::string error;   // set when nothing could be rendered
};

// Starts the program headless, sends each command through the main window's command
// dispatch as the menu does, and takes the picture. The display must be headless (or not
// chosen yet, in which case headless is chosen).
RenderResult render(const RenderRequest& request);

// Every menu command into `folder` (made when missing), one PNG each named after the
// command, and index.html. Reports progress and failures to `log`; false when any
// command could not be rendered or written.
bool render_gallery(const std::string& folder, int width, int height, std::ostream& log);

// The menu with its command numbers, one line per item.
void print_menu(std::ostream& out);

} // namespace fenshow
