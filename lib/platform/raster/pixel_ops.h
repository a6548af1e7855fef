#pragma once

// The per-pixel and per-span operations every primitive ends in: one function for a
// pixel and one for a span per raster mode, one span function per block operation.

#include <fenwin/color.h>
#include <fenwin/device_context.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace fenwin::raster {

// Device coordinates are kept within +-2^29: every clip lies within the 16-bit range, so
// clamping a coordinate far outside it changes nothing that is drawn, and the width or
// height of a rectangle between clamped coordinates still fits in 32 bits.
constexpr std::int64_t coordinate_limit = std::int64_t(1) << 29;

inline std::int32_t clamp_coordinate(std::int64_t value) {
    return std::int32_t(std::clamp(value, -coordinate_limit, coordinate_limit));
}

// D' = f(D, P) for the binary raster modes.
inline std::uint32_t apply(RasterMode mode, std::uint32_t d, Color p) {
    switch (mode) {
    case RasterMode::Copy:
        return p;
    case RasterMode::NotCopy:
        return ~p & color_mask;
    case RasterMode::Mask:
        return d & p;
    case RasterMode::Merge:
        return d | p;
    case RasterMode::Xor:
        return d ^ p;
    }
    return d;
}

inline void fill_span(std::uint32_t* span, std::int32_t count, Color p, RasterMode mode) {
    switch (mode) {
    case RasterMode::Copy:
        std::fill_n(span, count, p);
        return;
    case RasterMode::NotCopy:
        std::fill_n(span, count, ~p & color_mask);
        return;
    case RasterMode::Mask:
        for (std::int32_t i = 0; i < count; ++i) span[i] &= p;
        return;
    case RasterMode::Merge:
        for (std::int32_t i = 0; i < count; ++i) span[i] |= p;
        return;
    case RasterMode::Xor:
        for (std::int32_t i = 0; i < count; ++i) span[i] ^= p;
        return;
    }
}

// D' = f(D, S) for block transfers. Source and destination do not overlap (callers
// stage overlapping copies through a buffer or order them), except for Copy, which is a
// memmove.
inline void blit_span(std::uint32_t* d, const std::uint32_t* s, std::int32_t count, BlitOp op) {
    switch (op) {
    case BlitOp::Copy:
        std::memmove(d, s, std::size_t(count) * 4);
        return;
    case BlitOp::NotCopy:
        for (std::int32_t i = 0; i < count; ++i) d[i] = ~s[i] & color_mask;
        return;
    case BlitOp::And:
        for (std::int32_t i = 0; i < count; ++i) d[i] &= s[i];
        return;
    case BlitOp::Paint:
        for (std::int32_t i = 0; i < count; ++i) d[i] |= s[i];
        return;
    case BlitOp::Invert:
        for (std::int32_t i = 0; i < count; ++i) d[i] ^= s[i];
        return;
    }
}

// Blend of the text colour over a pixel by coverage a (0..255), per channel:
// D' = (D * (255 - a) + C * a) / 255, rounded.
inline std::uint32_t blend(std::uint32_t d, Color c, std::uint32_t a) {
    if (a == 255) return c;
    std::uint32_t inv = 255 - a;
    auto channel = [&](int shift) {
        std::uint32_t dc = (d >> shift) & 0xFF, cc = (c >> shift) & 0xFF;
        std::uint32_t v = dc * inv + cc * a + 128;
        return ((v + (v >> 8)) >> 8) << shift;
    };
    return channel(0) | channel(8) | channel(16);
}

// Integer division rounding towards plus infinity (b > 0).
inline std::int64_t ceil_div(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && a > 0) ? q + 1 : q;
}

} // namespace fenwin::raster
