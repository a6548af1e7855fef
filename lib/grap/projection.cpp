#include "grap/projection.h"

namespace fenplot::grap {

double ExtendedLog10(double) {
    return 0;
}
double ExtendedLn(double) {
    return 0;
}
double ProjectX(double, double, double) {
    return 0;
}
double ProjectY(double, double, double) {
    return 0;
}
double ProjectX2(double, double) {
    return 0;
}
double ProjectY2(double, double) {
    return 0;
}
bool InsideClipLimit(double, double) {
    return false;
}
double project_x(const GrapSettings&, double, double, double) {
    return 0;
}
double project_y(const GrapSettings&, double, double, double) {
    return 0;
}
double project_x_raw(const GrapSettings&, double, double, double) {
    return 0;
}
double project_y_raw(const GrapSettings&, double, double, double) {
    return 0;
}
std::int16_t to_window_coordinate(double) {
    return 0;
}
double window_to_user_x(const GrapSettings&, double, double) {
    return 0;
}
double window_to_user_y(const GrapSettings&, double, double) {
    return 0;
}
void compute_view_correction(GrapSettings&) {}

} // namespace fenplot::grap
