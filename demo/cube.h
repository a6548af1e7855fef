#pragma once

// The animated cube's frame: its centre on a space curve and three edge vectors of
// length 3 (tangent, a horizontal normal, and their cross product).

#include <array>

namespace fenshow {

using Vector3 = std::array<double, 3>;

struct CubeFrame {
    Vector3 centre{};   // P
    Vector3 tangent{};  // T
    Vector3 normal{};   // N
    Vector3 binormal{}; // B
};

// x(t) = (cos 3t + 3) cos 2t, y(t) = (sin 3t + 3) cos 2t, z(t) = 3 sin 2t.
Vector3 space_curve(double t);

CubeFrame cube_frame(double t);

} // namespace fenshow
