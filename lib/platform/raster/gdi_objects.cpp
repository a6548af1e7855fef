/*
 * Pen and brush factories that reduce colours to color_mask and return null when a pen width is
 * out of range or allocation fails.
 */
#include <fenwin/gdi_objects.h>

#include <new>

namespace fenwin {

std::unique_ptr<Pen> Pen::create(PenStyle style, int width, Color color) {
    if (width < 0 || width > max_width) return nullptr;
    // Width 0 becomes a one-pixel pen.
    if (width == 0) width = 1;
    return std::unique_ptr<Pen>(new (std::nothrow) Pen(style, width, color & color_mask));
}

std::unique_ptr<Brush> Brush::create_solid(Color color) {
    return std::unique_ptr<Brush>(new (std::nothrow) Brush(BrushStyle::Solid, color & color_mask));
}

std::unique_ptr<Brush> Brush::create_null() {
    return std::unique_ptr<Brush>(new (std::nothrow) Brush(BrushStyle::Null, 0));
}

} // namespace fenwin
