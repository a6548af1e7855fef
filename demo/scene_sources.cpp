/*
 * Finds a command's text by scanning a constant table from the top, so the first of two rows with
 * one number wins and a missing number gives an empty view.
 */
#include "scene_sources.h"

#include <algorithm>
#include <iterator>

namespace fenshow {

namespace {

struct SceneCalls {
    std::uint16_t command;
    std::string_view calls;
};

constexpr SceneCalls scene_table[] = {
#include "scene_sources.inc"
};

} // namespace

std::string_view scene_calls(std::uint16_t command) {
    const auto* found = std::find_if(std::begin(scene_table), std::end(scene_table),
                                     [&](const SceneCalls& row) { return row.command == command; });
    return found == std::end(scene_table) ? std::string_view{} : found->calls;
}

} // namespace fenshow
