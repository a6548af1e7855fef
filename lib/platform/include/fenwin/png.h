#pragma once

// PNG files of bitmaps: 8-bit RGB, no alpha (with a palette when there are at most 256
// colours).

#include <fenwin/bitmap.h>

#include <memory>
#include <string>

#pragma GCC visibility push(default)
namespace fenwin {

// Writes the bitmap as an RGB PNG. False when the file cannot be written. The file is made
// under a temporary name and renamed when whole, so a failure leaves an existing file as it
// was; a device or a pipe is written into, never replaced (fenwin/picture_output.h).
bool save_png(const Bitmap& bitmap, const std::string& path);

// Reads an 8-bit RGB or RGBA PNG into a new bitmap (alpha dropped); null when the file is
// missing, not a PNG, or too large for a Bitmap.
std::unique_ptr<Bitmap> load_png(const std::string& path);

} // namespace fenwin
#pragma GCC visibility pop
