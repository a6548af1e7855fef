#pragma once

// The PNG writer itself, for savers that take care of the file's safety themselves.

#include "system/file_save.h"

#include <fenwin/bitmap.h>

#include <string>

namespace fenwin {

// Writes the bitmap as a PNG file at `path`, every write and the close checked.
files::Saved write_png_file(const Bitmap& bitmap, const std::string& path);

} // namespace fenwin
