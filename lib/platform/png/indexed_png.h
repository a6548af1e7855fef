#pragma once

// PNG files of palette pictures written without libpng: the rows of indices packed by a
// deflate coder that sees only runs (of one index, and of a row equal to the row above),
// with Huffman codes made for the picture. Plots are long runs of few colours, so the work goes by
// runs instead of by bytes, and the files stay within a few per cent of zlib's.

#include "png/png_file.h"

#include <cstdint>
#include <cstdio>

namespace fenwin {

struct Rgb {
    std::uint8_t red, green, blue;
};

enum class IndexedPng { Written, TooManyColors, Failed };

// Writes the pixels as a PNG with a palette when it has 1 to 256 colours; TooManyColors
// (nothing written) when it has more or is empty, Failed when writing fails.
IndexedPng write_indexed_png(std::FILE* file, const PixelRows& bitmap);

} // namespace fenwin
