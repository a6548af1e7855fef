/*
 * Holds one shared set of colours for the program. The fields are 0 until compute_palette() has
 * run, so it must come before the first drawing that uses palette().
 */
#include "palette.h"

namespace fenshow {

namespace {

Palette colors;

// The casts only narrow the type: the components passed here lie between 0 and 255, well inside
// int16_t.
VZCOLOR nearest(int red, int green, int blue) {
    return VZRGB(static_cast<int16_t>(red), static_cast<int16_t>(green), static_cast<int16_t>(blue),
                 1);
}

} // namespace

void compute_palette() {
    colors.black = nearest(0, 0, 0);
    colors.blue = nearest(0, 0, 128);
    colors.green = nearest(0, 128, 0);
    colors.cyan = nearest(0, 120, 120);
    colors.red = nearest(132, 0, 0);
    colors.magenta = nearest(80, 0, 100);
    colors.brown = nearest(128, 128, 0);
    colors.light_grey = nearest(192, 192, 192);
    colors.dark_grey = nearest(128, 128, 128);
    colors.light_blue = nearest(84, 84, 255);
    colors.light_green = nearest(84, 255, 84);
    colors.light_cyan = nearest(20, 227, 227);
    colors.light_red = nearest(255, 64, 64);
    // Not the library's light magenta: this program's own, a deeper violet.
    colors.light_magenta = nearest(135, 0, 171);
    colors.yellow = nearest(228, 228, 76);
    colors.white = nearest(255, 255, 255);
}

// Hands out the shared object itself, so a reference taken earlier sees the values of a later
// compute_palette().
const Palette& palette() {
    return colors;
}

} // namespace fenshow
