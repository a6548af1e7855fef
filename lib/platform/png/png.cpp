// PNG files of bitmaps: written by the library's own coder (indexed_png.h), read through
// libpng.

#include <fenwin/png.h>

#include "indexed_png.h"
#include "png/png_file.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace fenwin {

namespace {

// Closes the handle on every return path of load_png, including those for a bad signature or a
// failed decode.
struct File {
    std::FILE* handle = nullptr;
    ~File() {
        if (handle) std::fclose(handle);
    }
};

// The libpng calls, in frames that hold no C++ objects, since an error returns by longjmp.
// Reads the header (sets width and height, 0 when unusable); with `bitmap` the rows too.
bool read_rgba(std::FILE* file, png_uint_32* width, png_uint_32* height,
               Bitmap* (*make)(png_uint_32, png_uint_32, void*), void* context, png_byte* row,
               std::size_t row_bytes) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // An error in a later libpng call, even halfway through the rows, comes back here with a
    // nonzero value. Both pointers were set before setjmp and stay unchanged until the cleanup, so
    // they can still be used after the jump.
    if (!info || setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        return false;
    }
    png_init_io(png, file);
    // load_png has already read the 8 signature bytes, so libpng must not expect them again.
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);
    // Everything to 8-bit RGBA.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    // Adds a fourth byte only where the image has no alpha of its own, so that every pixel takes 4
    // bytes.
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    // Makes the row size asked for below count the conversions; without it the size would be that
    // of the stored format.
    png_read_update_info(png, info);
    *width = png_get_image_width(png, info);
    *height = png_get_image_height(png, info);
    Bitmap* bitmap = nullptr;
    // A width of 100 must give rows of exactly 400 bytes. The second test keeps png_read_row from
    // writing past the caller's row buffer.
    if (png_get_rowbytes(png, info) == std::size_t(*width) * 4 &&
        std::size_t(*width) * 4 <= row_bytes)
        bitmap = make(*width, *height, context);
    if (!bitmap) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    for (png_uint_32 y = 0; y < *height; ++y) {
        png_read_row(png, row, nullptr);
        std::uint32_t* pixels = bitmap->row(std::int32_t(y));
        // Pixel 2 takes bytes 8, 9 and 10; its alpha in byte 11 is dropped, not blended.
        for (png_uint_32 x = 0; x < *width; ++x)
            pixels[x] = rgb(row[x * 4], row[x * 4 + 1], row[x * 4 + 2]);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

} // namespace

files::Saved write_png_file(const PixelRows& bitmap, const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return files::Saved::CannotWrite;
    // The writer allocates: a shortage closes the file before it goes on to the saver.
    bool written = false;
    try {
        written = write_png_rows(file, bitmap);
    } catch (...) {
        std::fclose(file);
        throw;
    }
    return files::close_written(file, written);
}

// The rows go to the temporary path that files::save hands over, and any result but Ok becomes
// false.
bool save_png(const PixelRows& pixels, const std::string& path) {
    return files::save(path, [&](const std::string& temporary) {
               return write_png_file(pixels, temporary);
           }) == files::Saved::Ok;
}

bool save_png(const Bitmap& bitmap, const std::string& path) {
    return save_png(rows_of(bitmap), path);
}

std::unique_ptr<Bitmap> load_png(const std::string& path) {
    File file;
    file.handle = std::fopen(path.c_str(), "rb");
    if (!file.handle) return nullptr;
    png_byte signature[8];
    if (std::fread(signature, 1, 8, file.handle) != 8 || png_sig_cmp(signature, 0, 8) != 0)
        return nullptr;
    // Owned here and not in read_rgba, whose frame a longjmp may leave; a partly decoded bitmap is
    // freed when this function returns null.
    std::unique_ptr<Bitmap> bitmap;
    std::vector<png_byte> row(std::size_t(Bitmap::max_side) * 4);
    // Captures nothing, so that it converts to the plain function pointer read_rgba takes; the
    // owner to fill travels through `context`.
    auto make = [](png_uint_32 width, png_uint_32 height, void* context) -> Bitmap* {
        auto& slot = *static_cast<std::unique_ptr<Bitmap>*>(context);
        if (width > png_uint_32(Bitmap::max_side) || height > png_uint_32(Bitmap::max_side))
            return nullptr;
        slot = Bitmap::create(std::int32_t(width), std::int32_t(height));
        return slot.get();
    };
    png_uint_32 width = 0, height = 0;
    if (!read_rgba(file.handle, &width, &height, make, &bitmap, row.data(), row.size()))
        return nullptr;
    return bitmap;
}

} // namespace fenwin
