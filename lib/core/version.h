#pragma once

namespace fenplot::core {

// The library's version number as the callers see it: 130 is version 1.30.
constexpr int library_version = 130;

} // namespace fenplot::core
