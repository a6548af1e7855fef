#pragma once

// The program's colour constants, computed once at start-up with the library's
// nearest-colour form of VZRGB.

#include <fenplot.h>

namespace fenshow {

struct Palette {
    VZCOLOR black = 0;
    VZCOLOR blue = 0;
    VZCOLOR green = 0;
    VZCOLOR cyan = 0;
    VZCOLOR red = 0;
    VZCOLOR magenta = 0;
    VZCOLOR brown = 0;
    VZCOLOR light_grey = 0;
    VZCOLOR dark_grey = 0;
    VZCOLOR light_blue = 0;
    VZCOLOR light_green = 0;
    VZCOLOR light_cyan = 0;
    VZCOLOR light_red = 0;
    VZCOLOR light_magenta = 0;
    VZCOLOR yellow = 0;
    VZCOLOR white = 0;
};

// Fills the palette (the library must be loaded, which it is once the program runs).
void compute_palette();
const Palette& palette();

} // namespace fenshow
