#pragma once

// Colour values and the 16 standard colours.

#include <fenwin/color.h>

#include <array>
#include <cstdint>

namespace fenplot::window {

// red + 256 green + 65536 blue, each component first cut to 0..255. With nearest = 1 the
// colour the screen can show that is nearest to it.
fenwin::Color make_rgb(int red, int green, int blue, int nearest);

// Black, blue, green, cyan, red, magenta, brown, light grey, dark grey, light blue, light
// green, light cyan, light red, light magenta, yellow, white, as the screen shows them.
std::array<fenwin::Color, 16> compute_standard_colors();

// Indices into the standard colours.
enum StandardColor : int {
    black = 0,
    blue = 1,
    green = 2,
    cyan = 3,
    red = 4,
    magenta = 5,
    brown = 6,
    light_grey = 7,
    dark_grey = 8,
    light_blue = 9,
    light_green = 10,
    light_cyan = 11,
    light_red = 12,
    light_magenta = 13,
    yellow = 14,
    white = 15,
};

// A standard colour as the start-up computed it.
fenwin::Color standard_color(StandardColor which);

} // namespace fenplot::window
