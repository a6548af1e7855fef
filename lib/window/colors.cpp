/*
 * Packs red, green and blue into one colour value, red in the low byte, and looks up sixteen
 * standard colours from a table held in the library state.
 */
#include "window/colors.h"

#include "core/library_state.h"

#include <fenwin/graphics.h>

#include <algorithm>

namespace fenplot::window {

fenwin::Color make_rgb(int red, int green, int blue, int nearest) {
    // Clamping keeps an out-of-range value from spilling into the next channel's bits: 300 becomes
    // 255, -5 becomes 0.
    auto component = [](int value) { return fenwin::Color(std::clamp(value, 0, 255)); };
    fenwin::Color color = component(red) | (component(green) << 8) | (component(blue) << 16);
    // Only exactly 1 requests matching; any other value keeps the exact colour.
    if (nearest == 1) color = fenwin::GetNearestColor(nullptr, color) & fenwin::color_mask;
    return color;
}

std::array<fenwin::Color, 16> compute_standard_colors() {
    static constexpr std::uint8_t table[16][3] = {
        {0, 0, 0},       {0, 0, 128},    {0, 128, 0},    {0, 120, 120},
        {132, 0, 0},     {80, 0, 100},   {128, 128, 0},  {192, 192, 192},
        {128, 128, 128}, {84, 84, 255},  {84, 255, 84},  {20, 227, 227},
        {255, 64, 64},   {192, 72, 255}, {228, 228, 76}, {255, 255, 255},
    };
    std::array<fenwin::Color, 16> colors{};
    for (int i = 0; i < 16; ++i) colors[i] = make_rgb(table[i][0], table[i][1], table[i][2], 1);
    return colors;
}

fenwin::Color standard_color(StandardColor which) {
    // The mask wraps the index into the sixteen entries, so 17 reads entry 1.
    return core::library_state().standard_colors[std::size_t(which) & 15];
}

} // namespace fenplot::window
