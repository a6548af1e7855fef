#pragma once

// Writing a picture to a file: as vectors (SVG, PDF) or anti-aliased (PNG) from its
// recording (fenwin/recording.h), or its exact pixels (PNG).
//
// The picture is the rectangle from (0, 0) of `size` pixels, in the coordinates of the
// recording; `pixels` holds the same picture at `pixels_origin`. Output is `scale` times
// the picture's size (pixels at 96 per inch; PDF pages in points, 72 per inch). When the
// recording is missing or incomplete, or holds a combining step that is still visible,
// the file shows the exact pixels as an image instead, and the result says why.
//
// Files are written under a short temporary name in the same folder and renamed at the
// end, so a failed write leaves no file (and an existing file as it was); a link's target
// is replaced, not the link; a device or a pipe is written into, never replaced or
// removed, and a pipe whose reader left is a failure (CannotWrite), not a SIGPIPE.

#include <fenwin/bitmap.h>
#include <fenwin/geometry.h>

#include <cstdint>
#include <memory>
#include <string>

#pragma GCC visibility push(default)

namespace fenwin {

class Recorder;

enum class PictureFormat : std::uint8_t { Svg, Pdf, PngAntialiased, PngExact };

enum class PictureResult : std::uint8_t {
    Vector,          // written from the recording
    ImageCombining,  // written as the exact pixels: a combining step is visible
    ImageUnrecorded, // written as the exact pixels: no complete recording
    Exact,           // the exact pixels were asked for and written
    BadPath,         // empty, or names a folder
    BadSize,         // the scaled picture is empty or larger than max_side
    CannotWrite,     // the file could not be made or written
    OutOfMemory,     // the picture could not be had in memory (a PNG of more than
                     // Bitmap::max_pixels pixels never can)
};

constexpr bool written(PictureResult result) {
    return result <= PictureResult::Exact;
}

// The largest side of a written picture, in output pixels.
constexpr std::int32_t max_output_side = 32767;

// The picture drawn anti-aliased from its recording, pixel for pixel what the anti-aliased
// PNG of write_picture holds, `scale` times its size. Null when the recording cannot show
// it (missing, incomplete, a combining step still visible), the scaled size is empty or
// beyond max_output_side, or memory is short: then only the exact pixels can show it.
std::unique_ptr<Bitmap> render_antialiased(const Recorder* recording, Size size, double scale);

PictureResult write_picture(const Recorder* recording, const Bitmap& pixels, Point pixels_origin,
                            Size size, double scale, PictureFormat format, const std::string& path);

} // namespace fenwin

#pragma GCC visibility pop
