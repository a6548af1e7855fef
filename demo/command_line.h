#pragma once

// What the command line asks the program to do.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fenshow {

enum class RunMode {
    Interactive, // open the main window on the display (the gallery when there is none)
    Render,      // run commands headless and save one picture
    Gallery,     // render every menu command into a folder
    List,        // print the menu with its command numbers
    Help,
};

// What a picture is saved as.
enum class OutputFormat { Png, Svg, Pdf };

struct CommandLine {
    RunMode mode = RunMode::Interactive;
    std::vector<std::uint16_t> commands; // Render: in the order given
    int width = 600;                     // main window size
    int height = 400;
    int style = -1;          // colour style chosen before the commands; -1 keeps the start-up one
    std::string output;      // Render: the file; empty gives "<command>.png"
    std::string gallery_dir; // Gallery
    OutputFormat format = OutputFormat::Png; // Render: from the file's extension
    bool antialias = false;                  // PNG drawn anti-aliased from the recording
    double scale = 1;                        // output size over the window's
    bool scale_given = false;                // --scale given (else the screen scale, Render)
    bool smooth = false;                     // Interactive: smooth rendering from the start
};

struct ParseResult {
    bool ok = false;
    CommandLine line;
    std::string error; // why the arguments were refused
};

// Sizes outside these bounds are refused: smaller leaves no room for the menu bar, larger
// costs hundreds of megabytes of memory bitmaps.
inline constexpr int min_window_width = 160;
inline constexpr int min_window_height = 120;
inline constexpr int max_window_side = 4000;

ParseResult parse_command_line(const std::vector<std::string_view>& arguments);

std::string usage_text();

} // namespace fenshow
