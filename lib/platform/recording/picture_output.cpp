// Writing a picture to a file, safely (system/file_save.h): under a temporary name,
// renamed when it is whole; a device or a pipe gets the whole picture written into it.

#include "png/png_file.h"
#include "recording/canvas.h"

#include <fenwin/picture_output.h>
#include <fenwin/png.h>
#include <fenwin/recording.h>

#include <cmath>
#include <filesystem>
#include <new>

namespace fenwin {

namespace {

// The picture's pixels, cut from the bitmap (what lies outside it is black).
Image crop(const Bitmap& pixels, Point origin, Size size) {
    Image image;
    image.size = size;
    // Every pixel starts black, so only the part that overlaps the bitmap needs copying.
    image.pixels.assign(std::size_t(size.width) * std::size_t(size.height), 0);
    // The overlap is in bitmap coordinates, and subtracting the origin turns it into picture
    // coordinates. With an origin of (-10, 0), bitmap column 0 lands in picture column 10, and
    // columns 0 to 9 stay black.
    const Rect inside = Rect::from_size(origin, size).intersected(pixels.bounds());
    for (std::int32_t y = inside.top; y < inside.bottom; ++y)
        std::copy_n(pixels.row(y) + inside.left, inside.width(),
                    image.pixels.data() + std::size_t(y - origin.y) * std::size_t(size.width) +
                        std::size_t(inside.left - origin.x));
    return image;
}

// The picture `scale` times as large, each output pixel taking the picture pixel it falls
// in (what lies outside the bitmap is black), straight from the bitmap: no copy between.
std::unique_ptr<Bitmap> scaled_exact(const Bitmap& pixels, Point origin, Size size, Size out) {
    auto bitmap = Bitmap::create(out.width, out.height);
    if (!bitmap) return nullptr;
    const Rect bounds = pixels.bounds();
    for (std::int32_t y = 0; y < out.height; ++y) {
        const auto sy = origin.y + std::int32_t(std::int64_t(y) * size.height / out.height);
        std::uint32_t* row = bitmap->row(y);
        const bool inside_rows = sy >= bounds.top && sy < bounds.bottom;
        const std::uint32_t* source = inside_rows ? pixels.row(sy) : nullptr;
        for (std::int32_t x = 0; x < out.width; ++x) {
            const auto sx = origin.x + std::int32_t(std::int64_t(x) * size.width / out.width);
            row[x] = source && sx >= bounds.left && sx < bounds.right ? source[sx] : 0;
        }
    }
    return bitmap;
}

} // namespace

std::unique_ptr<Bitmap> render_antialiased(const Recorder* recording, Size size, double scale) {
    if (!recording || !recording->complete() || recording->has_visible_combining()) return nullptr;
    if (!std::isfinite(scale) || scale <= 0 || size.width <= 0 || size.height <= 0) return nullptr;
    const double out_width = std::round(size.width * scale);
    const double out_height = std::round(size.height * scale);
    if (out_width < 1 || out_height < 1 || out_width > max_output_side ||
        out_height > max_output_side)
        return nullptr;
    auto bitmap = Bitmap::create(std::int32_t(out_width), std::int32_t(out_height));
    if (!bitmap) return nullptr;
    output::PictureContent content;
    content.recording = recording;
    content.size = size;
    content.scale = scale;
    try {
        if (!output::draw_antialiased(content, *bitmap)) return nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return bitmap;
}

PictureResult write_picture(const Recorder* recording, const Bitmap& pixels, Point pixels_origin,
                            Size size, double scale, PictureFormat format,
                            const std::string& path) {
    namespace fs = std::filesystem;
    if (path.empty() || path.back() == '/') return PictureResult::BadPath;
    std::error_code error;
    if (fs::is_directory(path, error)) return PictureResult::BadPath;
    if (!std::isfinite(scale) || scale <= 0 || size.width <= 0 || size.height <= 0)
        return PictureResult::BadSize;
    const double out_width = std::round(size.width * scale);
    const double out_height = std::round(size.height * scale);
    if (out_width < 1 || out_height < 1 || out_width > max_output_side ||
        out_height > max_output_side)
        return PictureResult::BadSize;

    // A PNG's pixels are held whole in memory; beyond a bitmap's largest size they cannot be.
    if ((format == PictureFormat::PngAntialiased || format == PictureFormat::PngExact) &&
        out_width * out_height > double(Bitmap::max_pixels))
        return PictureResult::OutOfMemory;

    PictureResult result = PictureResult::Vector;
    if (format == PictureFormat::PngExact)
        result = PictureResult::Exact;
    else if (!recording || !recording->complete())
        result = PictureResult::ImageUnrecorded;
    else if (recording->has_visible_combining())
        result = PictureResult::ImageCombining;

    // The exact PNG is made from the bitmap itself; the other formats may need the pixels
    // as an image (a picture the recording cannot show).
    Image image;
    if (format != PictureFormat::PngExact) image = crop(pixels, pixels_origin, size);
    output::PictureContent content;
    content.recording = result == PictureResult::Vector ? recording : nullptr;
    content.pixels = &image;
    content.size = size;
    content.scale = scale;

    const files::Saved saved = files::save(path, [&](const std::string& temporary) {
        switch (format) {
        case PictureFormat::Svg:
            return output::write_svg(content, temporary);
        case PictureFormat::Pdf:
            return output::write_pdf(content, temporary);
        case PictureFormat::PngAntialiased:
            return output::write_antialiased_png(content, temporary);
        case PictureFormat::PngExact:
            break;
        }
        const Size out{std::int32_t(out_width), std::int32_t(out_height)};
        // A part of the bitmap at its own size is written where it lies.
        const Rect picture = Rect::from_size(pixels_origin, size);
        if (size == out && picture.intersected(pixels.bounds()) == picture)
            return write_png_file(PixelRows{pixels.row(picture.top) + picture.left, pixels.stride(),
                                            size.width, size.height},
                                  temporary);
        auto bitmap = scaled_exact(pixels, pixels_origin, size, out);
        return bitmap ? write_png_file(*bitmap, temporary) : files::Saved::OutOfMemory;
    });
    if (saved == files::Saved::OutOfMemory) return PictureResult::OutOfMemory;
    if (saved != files::Saved::Ok) return PictureResult::CannotWrite;
    return result;
}

} // namespace fenwin
