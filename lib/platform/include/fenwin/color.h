#pragma once

// Colours as the library passes them: 32 bits, red in the low byte, then green, then blue,
// top byte 0 (0x00BBGGRR). Pixels of a Bitmap are stored in the same layout, so a pixel read
// back is a Color; in memory (little-endian) a pixel is the bytes R, G, B, 0, which is the
// packed format "XBGR8888" of most display libraries.

#include <cstdint>

#pragma GCC visibility push(default)
namespace fenwin {

using Color = std::uint32_t;

// Returned where a colour cannot be given (a pixel outside the surface or the clip).
constexpr Color invalid_color = 0xFFFFFFFFu;

// Every colour a surface stores has these bits only.
constexpr Color color_mask = 0x00FFFFFFu;

constexpr Color rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return Color(red) | (Color(green) << 8) | (Color(blue) << 16);
}

constexpr std::uint8_t red(Color color) {
    return std::uint8_t(color & 0xFF);
}
constexpr std::uint8_t green(Color color) {
    return std::uint8_t((color >> 8) & 0xFF);
}
constexpr std::uint8_t blue(Color color) {
    return std::uint8_t((color >> 16) & 0xFF);
}

} // namespace fenwin
#pragma GCC visibility pop
