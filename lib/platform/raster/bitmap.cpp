/*
 * Allocates, reads and changes the 32-bit pixel store that drawing works on. Creation goes through
 * one checked path that yields null instead of throwing, and the bitmap then owns its pixels until
 * destruction. Rows are packed, with the stride equal to the width. Changes gather in a dirty
 * rectangle until a caller takes it.
 */
#include <fenwin/bitmap.h>

#include <algorithm>
#include <cstdlib>
#include <new>

namespace fenwin {

std::unique_ptr<Bitmap> Bitmap::create(std::int32_t width, std::int32_t height) {
    if (width <= 0 || height <= 0 || width > max_side || height > max_side) return nullptr;
    // Multiplied in 64 bits, since two sides within the limit could still overflow 32.
    if (std::int64_t(width) * height > max_pixels) return nullptr;
    auto* pixels = static_cast<std::uint32_t*>(
        std::calloc(std::size_t(width) * std::size_t(height), sizeof(std::uint32_t)));
    if (!pixels) return nullptr;
    // The bitmap owns the pixels only once constructed; if its own allocation fails they are freed
    // here.
    auto* bitmap = new (std::nothrow) Bitmap(width, height, pixels);
    if (!bitmap) std::free(pixels);
    return std::unique_ptr<Bitmap>(bitmap);
}

std::unique_ptr<Bitmap> Bitmap::create_discardable(std::int32_t width, std::int32_t height) {
    auto bitmap = create(width, height);
    if (bitmap) bitmap->m_discardable = true;
    return bitmap;
}

Bitmap::Bitmap(std::int32_t width, std::int32_t height, std::uint32_t* pixels)
    : GdiObject(ObjectKind::Bitmap), m_width(width), m_height(height), m_stride(width),
      m_pixels(pixels) {}

Bitmap::~Bitmap() {
    std::free(m_pixels);
}

Color Bitmap::pixel(std::int32_t x, std::int32_t y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return invalid_color;
    return row(y)[x];
}

void Bitmap::set_pixel(std::int32_t x, std::int32_t y, Color color) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    row(y)[x] = color & color_mask;
}

void Bitmap::fill(Color color) {
    for (std::int32_t y = 0; y < m_height; ++y) std::fill_n(row(y), m_width, color & color_mask);
    note_change(bounds());
}

Rect Bitmap::take_dirty_rect() {
    Rect dirty = m_dirty;
    m_dirty = {};
    return dirty;
}

} // namespace fenwin
