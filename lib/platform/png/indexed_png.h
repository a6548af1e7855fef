#pragma once

// PNG files written without libpng: the rows packed by a deflate coder that sees only runs
// (of one pixel, and of a row equal to the row above), with Huffman codes made for the
// picture. Plots are long runs of few colours, so the work goes by runs instead of by bytes,
// and the files stay within a few per cent of zlib's.

#include "png/png_file.h"

#include <cstdint>
#include <cstdio>

namespace fenwin {

struct Rgb {
    std::uint8_t red, green, blue;
};

// Writes the pixels as a PNG: with a palette when they have 1 to 256 colors, else as RGB
// rows. False when the picture is empty or writing fails.
bool write_png_rows(std::FILE* file, const PixelRows& bitmap);

} // namespace fenwin
