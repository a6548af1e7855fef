#pragma once

// Scale computation: turns the VzGrap settings of a graph into its scale state.

#include "grap/grap_settings.h"

namespace fenplot::grap {

// On the current graph (does nothing when there is none).
void SetScales();

// A pip step for n intervals over low..high: with rounding, 1, 2, 5 or 10 times a power of
// ten.
double NiceStep(int n, double low, double high, bool rounded);

// Axis ends and crossing rounded to whole steps.
struct Ends {
    double crossing = 0;
    double low_end = 0;
    double high_end = 0;
    double step = 0;
    // False when low >= high or step <= 0 (reported; the other fields are not meaningful).
    bool valid = true;
};
Ends SetEnds(double origin, double low, double high, double step, bool logarithmic, bool forced);

} // namespace fenplot::grap
