// Writing a picture to a file under a temporary name, renamed when it is whole (a device or
// a pipe gets the whole picture written into it).

#include "recording/canvas.h"

#include <fenwin/picture_output.h>
#include <fenwin/png.h>
#include <fenwin/recording.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace fenwin {

namespace {

// The picture's pixels, cut from the bitmap (what lies outside it is black).
Image crop(const Bitmap& pixels, Point origin, Size size) {
    Image image;
    image.size = size;
    image.pixels.assign(std::size_t(size.width) * std::size_t(size.height), 0);
    const Rect inside = Rect::from_size(origin, size).intersected(pixels.bounds());
    for (std::int32_t y = inside.top; y < inside.bottom; ++y)
        std::copy_n(pixels.row(y) + inside.left, inside.width(),
                    image.pixels.data() + std::size_t(y - origin.y) * std::size_t(size.width) +
                        std::size_t(inside.left - origin.x));
    return image;
}

// The image `scale` times as large, each output pixel taking the picture pixel it falls in.
std::unique_ptr<Bitmap> scaled_exact(const Image& image, Size out) {
    auto bitmap = Bitmap::create(out.width, out.height);
    if (!bitmap) return nullptr;
    for (std::int32_t y = 0; y < out.height; ++y) {
        const auto sy = std::int32_t(std::int64_t(y) * image.size.height / out.height);
        std::uint32_t* row = bitmap->row(y);
        for (std::int32_t x = 0; x < out.width; ++x) {
            const auto sx = std::int32_t(std::int64_t(x) * image.size.width / out.width);
            row[x] =
                image.pixels[std::size_t(sy) * std::size_t(image.size.width) + std::size_t(sx)];
        }
    }
    return bitmap;
}

// A fresh name beside `path` that nothing uses yet (the file is made, empty).
std::string temporary_beside(const std::string& path) {
    std::string name = path + ".XXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd < 0) return {};
    // mkstemp makes the file for its owner only; the picture is for others to read too.
    ::fchmod(fd, 0644);
    ::close(fd);
    return name;
}

// A path naming a device, a pipe or a socket (/dev/null, /dev/stdout): renaming a file over
// it would swap the node for a plain file, so the picture is written into it instead.
bool is_special_file(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode) &&
           !S_ISDIR(status.st_mode);
}

bool copy_into(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary);
    if (!in || !out) return false;
    out << in.rdbuf();
    out.flush();
    return bool(out);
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

    PictureResult result = PictureResult::Vector;
    if (format == PictureFormat::PngExact)
        result = PictureResult::Exact;
    else if (!recording || !recording->complete())
        result = PictureResult::ImageUnrecorded;
    else if (recording->has_visible_combining())
        result = PictureResult::ImageCombining;

    const Image image = crop(pixels, pixels_origin, size);
    output::PictureContent content;
    content.recording = result == PictureResult::Vector ? recording : nullptr;
    content.pixels = &image;
    content.size = size;
    content.scale = scale;

    const bool special = is_special_file(path);
    const std::string temporary = temporary_beside(
        special ? (fs::temp_directory_path(error) / "fenwin-picture").string() : path);
    if (temporary.empty()) return PictureResult::CannotWrite;
    bool ok = false;
    switch (format) {
    case PictureFormat::Svg:
        ok = output::write_svg(content, temporary);
        break;
    case PictureFormat::Pdf:
        ok = output::write_pdf(content, temporary);
        break;
    case PictureFormat::PngAntialiased:
        ok = output::write_antialiased_png(content, temporary);
        break;
    case PictureFormat::PngExact: {
        auto bitmap = scaled_exact(image, {std::int32_t(out_width), std::int32_t(out_height)});
        ok = bitmap && save_png(*bitmap, temporary);
        break;
    }
    }
    if (ok && special) {
        ok = copy_into(temporary, path);
        std::remove(temporary.c_str());
        return ok ? result : PictureResult::CannotWrite;
    }
    if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return PictureResult::CannotWrite;
    }
    return result;
}

} // namespace fenwin
