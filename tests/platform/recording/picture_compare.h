#pragma once

// Comparing a picture written as SVG, PDF or anti-aliased PNG with the exact pixels: the
// outside tools that read SVG (rsvg-convert) and PDF (pdftoppm) turn the files back into
// pixels at 96 per inch, and the pixels are compared with a tolerance for the soft edges
// of anti-aliasing.

#include <fenwin/bitmap.h>
#include <fenwin/png.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace fenwin::test {

// A pixel disagrees when one of its channels differs by more than this (of 255): an edge
// pixel that anti-aliasing half covers stays within it, a pixel of the wrong colour or a
// shape in the wrong place does not.
constexpr int channel_tolerance = 96;

struct Agreement {
    std::int64_t disagreeing = 0;
    std::int64_t total = 0;
    double fraction() const { return total ? double(disagreeing) / double(total) : 1.0; }
};

inline Agreement compare_pictures(const Bitmap& a, const Bitmap& b) {
    Agreement result;
    if (a.size() != b.size()) {
        result.disagreeing = result.total = 1;
        return result;
    }
    for (std::int32_t y = 0; y < a.height(); ++y)
        for (std::int32_t x = 0; x < a.width(); ++x) {
            const Color p = a.pixel(x, y), q = b.pixel(x, y);
            ++result.total;
            for (int shift = 0; shift < 24; shift += 8) {
                const int d = int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF);
                if (std::abs(d) > channel_tolerance) {
                    ++result.disagreeing;
                    break;
                }
            }
        }
    return result;
}

inline std::string quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

// The SVG file as rsvg-convert draws it at its own size; null when that fails.
inline std::unique_ptr<Bitmap> rasterise_svg(const std::filesystem::path& svg) {
    const std::filesystem::path png = svg.string() + ".rsvg.png";
    const std::string command = "rsvg-convert -b black -o " + quoted(png) + " " + quoted(svg);
    if (std::system(command.c_str()) != 0) return nullptr;
    return load_png(png.string());
}

// The SVG file as a browser (chromium, headless) shows it in a window of `size`; null when
// that fails. Kept off the network and off the user's profile; root needs --no-sandbox.
inline std::unique_ptr<Bitmap> browse_svg(const std::filesystem::path& svg, Size size) {
    const std::filesystem::path png = svg.string() + ".browser.png";
    const std::filesystem::path profile = svg.string() + ".profile";
    const std::string command =
        "chromium --headless --disable-gpu --no-first-run --disable-background-networking "
        "--disable-component-update --disable-sync --user-data-dir=" +
        quoted(profile) + (::geteuid() == 0 ? " --no-sandbox" : "") +
        " --screenshot=" + quoted(png) + " --window-size=" + std::to_string(size.width) + "," +
        std::to_string(size.height) + " " + quoted(svg) + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    std::error_code ignored;
    std::filesystem::remove_all(profile, ignored);
    if (status != 0) return nullptr;
    auto pixels = load_png(png.string());
    std::filesystem::remove(png, ignored);
    return pixels;
}

inline bool browser_installed() {
    return std::system("command -v chromium >/dev/null 2>&1") == 0;
}

// The PDF's first page as pdftoppm draws it at 96 dots per inch.
inline std::unique_ptr<Bitmap> rasterise_pdf(const std::filesystem::path& pdf) {
    const std::filesystem::path stem = pdf.string() + ".ppm";
    const std::string command =
        "pdftoppm -png -singlefile -r 96 " + quoted(pdf) + " " + quoted(stem);
    if (std::system(command.c_str()) != 0) return nullptr;
    return load_png(stem.string() + ".png");
}

} // namespace fenwin::test
