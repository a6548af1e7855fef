// SVG, PDF and PNG output of random recordings: a random sequence of pixel and user-space
// drawing (lines, polygons, circles, fills, texts of any bytes, pens, fonts, colours, write
// and drawing modes, images) on a cleared graph, then saved in a random format and scale.

#include "fuzz_input.h"

#include <fenplot_output.h>

#include <unistd.h>

namespace {

// Turns the input's bytes into up to 48 drawing calls on the process's one graph, saves the result
// to a file and deletes it. The graph outlives the run, so each run resets and clears it first;
// pens, fonts, modes and scales set by one step stay in force for later ones. The path holds the
// process id, so fuzzers running side by side write separate files, and it is built once for both
// the save and the unlink.
const std::string& out_path() {
    static const std::string path = "/tmp/fenplot_fuzz_output_" + std::to_string(getpid());
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Input in(data, size);
    VZGRAPH g = fuzzing::fresh_graph();
    // The reset in fresh_graph does not clear the window, so without this the previous input's
    // drawing would remain.
    VZCLEARWINDOW(g);
    std::int16_t points[16];
    for (int step = 0; step < 48 && !in.empty(); ++step) {
        const auto i16 = [&] { return in.take<std::int16_t>(); };
        // Remainders 0 to 17 have labels and 18 takes the default; byte 255 gives 8, the write
        // mode.
        switch (in.take<std::uint8_t>() % 19) {
        case 0:
            VZGPLINE(g, i16(), i16(), i16(), i16());
            break;
        case 1:
            VZGPRECTANGLE(g, i16(), i16(), i16(), i16(), in.take<std::uint8_t>());
            break;
        case 2:
            VZGPCIRCLE(g, i16(), i16(), i16(), in.take<std::uint8_t>());
            break;
        case 3: {
            // n is 1 to 8, so at most 16 coordinates are written, just what points holds.
            const int n = 1 + in.take<std::uint8_t>() % 8;
            for (int k = 0; k < 2 * n; ++k) points[k] = i16();
            VZGPPOLY(g, std::int16_t(n), points, in.take<std::uint8_t>());
            break;
        }
        case 4:
            VZGPFILL(g, i16(), i16(), i16(), i16(), in.take<std::uint32_t>(), i16());
            break;
        case 5: {
            // Locals fix the reading order, x, y, then the text; the evaluation order of call
            // arguments is unspecified.
            const std::int16_t x = i16(), y = i16();
            VZGPTEXT(g, x, y, in.text(300).c_str());
            break;
        }
        case 6:
            VZPEN(g, in.take<std::uint32_t>(), i16(), i16());
            break;
        case 7:
            VZFONT2(g, i16(), i16(), i16(), i16());
            break;
        case 8:
            VZWRITEMODE(g, i16());
            break;
        case 9:
            VZTEXTCOLOR(g, in.take<std::uint32_t>());
            VZBACKCOLOR(g, in.take<std::uint32_t>());
            break;
        case 10:
            VZDRAWABS(g, in.real(), in.real());
            break;
        case 11: {
            const double x = in.real(), y = in.real();
            VZGRAPHLABEL(g, x, y, in.text(300).c_str());
            break;
        }
        case 12: {
            // Remainders keep their sign, so corners lie in -63..63; an inverted rectangle gives
            // NULL, which the next two calls ignore.
            VZIMAGE image = VZGETIMAGE(g, i16() % 64, i16() % 64, i16() % 64, i16() % 64);
            VZPUTIMAGE(g, i16(), i16(), image, i16());
            VZCLEARIMAGE(image);
            break;
        }
        // Geometry in user coordinates, recorded at the real points the projection gives.
        case 13:
            VZMOVEABS(g, in.real(), in.real());
            break;
        case 14: {
            const double x = in.real(), y = in.real();
            VZPLOTSYMBOL(g, x, y, std::int16_t(in.take<std::uint8_t>() % 10));
            break;
        }
        case 15: {
            const double x = in.real(), y = in.real(), dx = in.real(), dy = in.real();
            VZERRORBAR(g, x, y, dx, dy, std::int16_t(in.take<std::uint8_t>() % 10));
            break;
        }
        case 16: {
            const double x0 = in.real(), x1 = in.real(), y0 = in.real(), y1 = in.real();
            VZSETRANGES(g, x0, x1, y0, y1);
            // VZSETRANGES only stores the ranges; the axes see them after this call.
            VZSETSCALES(g);
            VZDRAWAXES(g);
            break;
        }
        case 17: {
            const int n = 1 + in.take<std::uint8_t>() % 8;
            VZARRAY xs = VZNEWARRAY1(std::int16_t(n)), ys = VZNEWARRAY1(std::int16_t(n));
            for (int k = 1; k <= n; ++k) {
                VZSETARRAY1(xs, std::int16_t(k), in.real());
                VZSETARRAY1(ys, std::int16_t(k), in.real());
            }
            if (in.take<std::uint8_t>() % 2)
                VZFILLPOLYGON(g, xs, ys, std::int16_t(n));
            else
                VZDRAWPOLYGON(g, xs, ys, std::int16_t(n));
            VZDISPOSEARRAY(xs);
            VZDISPOSEARRAY(ys);
            break;
        }
        default:
            VZGPCOLORPIXEL(g, i16(), i16(), in.take<std::uint32_t>());
            break;
        }
    }
    // If the loop stopped because the input ran out, both bytes read as zero: format 1, scale
    // 0.25. Otherwise the scale reaches 2.0, as for byte 7.
    const int format = 1 + in.take<std::uint8_t>() % 4;
    const double scale = (in.take<std::uint8_t>() % 8 + 1) * 0.25;
    const int result = fenplot_save_graph_scaled(g, out_path().c_str(), format, scale);
    // A reported failure is a valid outcome; only a code outside the known range stops the fuzzer.
    if (result < FENPLOT_OUTPUT_FAILED || result > FENPLOT_OUTPUT_UNRECORDED) std::abort();
    unlink(out_path().c_str());
    return 0;
}
