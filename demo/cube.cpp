/*
 * Computes a moving frame along a closed curve: the difference between two nearby curve points
 * gives the direction, and two vectors perpendicular to it follow, each rescaled to the same
 * length.
 */
#include "cube.h"

#include <cmath>

namespace fenshow {

namespace {

// The vector scaled to length 3; a zero vector stays zero rather than turning into NaNs.
Vector3 scaled_to_three(Vector3 v) {
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length == 0.0) return v;
    for (double& c : v) c *= 3.0 / length;
    return v;
}

} // namespace

Vector3 space_curve(double t) {
    return {(std::cos(3 * t) + 3) * std::cos(2 * t), (std::sin(3 * t) + 3) * std::cos(2 * t),
            3 * std::sin(2 * t)};
}

CubeFrame cube_frame(double t) {
    CubeFrame frame;
    frame.centre = space_curve(t);
    // Not divided by the step, since the rescaling discards the length anyway.
    const Vector3 ahead = space_curve(t + 0.0001);
    frame.tangent = scaled_to_three(
        {ahead[0] - frame.centre[0], ahead[1] - frame.centre[1], ahead[2] - frame.centre[2]});
    const Vector3& T = frame.tangent;
    // T = (3, 0, 0) gives N = (0, -3, 0) and a cross product of (0, 0, -9), scaled to (0, 0, -3).
    frame.normal = scaled_to_three({T[1], -T[0], 0.0});
    const Vector3& N = frame.normal;
    frame.binormal = scaled_to_three(
        {T[1] * N[2] - T[2] * N[1], T[2] * N[0] - T[0] * N[2], T[0] * N[1] - T[1] * N[0]});
    return frame;
}

} // namespace fenshow
