#pragma once

namespace fenplot::grap {

// The user-coordinate part of a graph record: settings and the scale state computed from them.
struct GrapSettings {};

} // namespace fenplot::grap
