#include "grap/scales.h"

namespace fenplot::grap {

void SetScales() {}

double NiceStep(int, double, double, bool) {
    return 1;
}

Ends SetEnds(double, double, double, double, bool, bool) {
    return {};
}

} // namespace fenplot::grap
