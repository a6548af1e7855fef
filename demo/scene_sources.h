#pragma once

#include <cstdint>
#include <string_view>

namespace fenshow {

// The calls that draw a menu command's scene, as they stand in the scenes' source (made at
// build time by scripts/gen-scene-sources); empty when the command has none.
std::string_view scene_calls(std::uint16_t command);

} // namespace fenshow
