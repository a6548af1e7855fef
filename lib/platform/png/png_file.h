#pragma once

// The PNG writer itself, for savers that take care of the file's safety themselves.

#include "system/file_save.h"

#include <fenwin/bitmap.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace fenwin {

// Rows of pixels where they lie (a bitmap, or a part of a window's framebuffer), so that a
// picture is written without being copied first.
struct PixelRows {
    const std::uint32_t* first = nullptr; // the top row's first pixel
    std::ptrdiff_t stride = 0;            // pixels from one row to the next
    std::int32_t width = 0, height = 0;
    const std::uint32_t* row(std::int32_t y) const { return first + std::ptrdiff_t(y) * stride; }
};
inline PixelRows rows_of(const Bitmap& bitmap) {
    return {bitmap.row(0), bitmap.stride(), bitmap.width(), bitmap.height()};
}

// Writes the pixels as a PNG file at `path`, every write and the close checked.
files::Saved write_png_file(const PixelRows& pixels, const std::string& path);
inline files::Saved write_png_file(const Bitmap& bitmap, const std::string& path) {
    return write_png_file(rows_of(bitmap), path);
}
// save_png of rows (fenwin/png.h).
bool save_png(const PixelRows& pixels, const std::string& path);

} // namespace fenwin
