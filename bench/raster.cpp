// Rasteriser hot paths beside the memory-bandwidth limit: rectangle fills against memset,
// copy transfers against memcpy over the same rows, xor transfers, lines and text.
// The "*VsLimit" benchmarks time both in one run and report rate_ratio = our rate / limit.

#include <fenwin/raster.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <random>

using namespace fenwin;

namespace {

// A bitmap with a memory context drawing into it. The context is handed a bare pointer to the
// bitmap, while ownership stays here, so the bitmap has to outlive the context.
struct Canvas {
    std::unique_ptr<Bitmap> bitmap;
    std::unique_ptr<DeviceContext> dc;
    Canvas(int width, int height)
        : bitmap(Bitmap::create(width, height)), dc(DeviceContext::create_memory()) {
        dc->select(bitmap.get());
    }
    // Drops the context first, while the bitmap selected into it is still alive.
    ~Canvas() { dc.reset(); }
};

// Four bytes per pixel, so 600 x 400 gives 960,000 bytes. The cast comes first so that the whole
// product is computed in size_t.
std::size_t surface_bytes(const Bitmap& bitmap) {
    return std::size_t(bitmap.width()) * bitmap.height() * 4;
}

// Runs both pieces of work once per iteration and times each with its own clock readings, because
// the benchmark's own time covers the two together. Both callables must touch the same number of
// bytes, or the ratio of times would not be a ratio of rates.
template <typename Ours, typename Limit>
void versus(benchmark::State& state, const Bitmap& bitmap, Ours ours, Limit limit) {
    using clock = std::chrono::steady_clock;
    double ours_seconds = 0, limit_seconds = 0;
    bool flip = false;
    for (auto _ : state) {
        // Alternate which goes first, so that neither always finds the other's cache state.
        auto t0 = clock::now();
        if (flip)
            limit();
        else
            ours();
        auto t1 = clock::now();
        if (flip)
            ours();
        else
            limit();
        auto t2 = clock::now();
        double first = std::chrono::duration<double>(t1 - t0).count();
        double second = std::chrono::duration<double>(t2 - t1).count();
        // When flip is set the limit ran first, so the second span belongs to ours.
        ours_seconds += flip ? second : first;
        limit_seconds += flip ? first : second;
        flip = !flip;
        // Makes the compiler assume that memory is read here, so that it cannot drop the writes of
        // either side.
        benchmark::ClobberMemory();
    }
    // For equal bytes the rates are the inverse of the times, hence limit over ours: 1.0 ms for
    // the limit and 1.25 ms for ours give 0.8, or 80 percent of the limit's speed.
    state.counters["rate_ratio"] = limit_seconds / ours_seconds;
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(surface_bytes(bitmap)));
}

void FillVsMemset(benchmark::State& state) {
    Canvas canvas(int(state.range(0)), int(state.range(1)));
    Bitmap& b = *canvas.bitmap;
    Color color = rgb(1, 2, 3);
    versus(
        state, b,
        [&] {
            canvas.dc->fill_rect(b.bounds(), color, RasterMode::Copy);
            // Flips the lowest bit of three bytes, so successive fills alternate between two
            // colours and each one really changes the pixels.
            color ^= 0x010101;
        },
        [&] {
            // Goes through row(y) for each line, so nothing is assumed about how the rows follow
            // one another in memory.
            for (int y = 0; y < b.height(); ++y)
                std::memset(b.row(y), 0x55, std::size_t(b.width()) * 4);
        });
}

// A whole-surface transfer with `op` beside memcpy of the same rows.
void BltVsMemcpy(benchmark::State& state, BlitOp op) {
    Canvas to(int(state.range(0)), int(state.range(1))),
        from(int(state.range(0)), int(state.range(1)));
    Bitmap& d = *to.bitmap;
    const Bitmap& s = *from.bitmap;
    versus(
        state, d,
        [&] {
            to.dc->bit_blt({0, 0}, d.size(), *from.dc, {0, 0}, op);
        },
        [&] {
            for (int y = 0; y < d.height(); ++y)
                std::memcpy(d.row(y), s.row(y), std::size_t(d.width()) * 4);
        });
}

void CopyVsMemcpy(benchmark::State& state) {
    BltVsMemcpy(state, SRCCOPY);
}

// SRCINVERT xors the source into the destination and so has to read the destination as well, while
// the limit beside it remains a plain copy.
void XorBltVsMemcpy(benchmark::State& state) {
    BltVsMemcpy(state, SRCINVERT);
}

void XorFill(benchmark::State& state) {
    Canvas canvas(int(state.range(0)), int(state.range(1)));
    // Xor with all 24 colour bits inverts the surface, and the next iteration inverts it back.
    for (auto _ : state) canvas.dc->fill_rect(canvas.bitmap->bounds(), 0x00FFFFFF, RasterMode::Xor);
    state.SetBytesProcessed(std::int64_t(state.iterations()) *
                            std::int64_t(surface_bytes(*canvas.bitmap)));
}

// Random lines across the surface (a fifth of them partly outside it); items = pixels.
void Lines(benchmark::State& state) {
    const int width = int(state.range(0)), height = int(state.range(1));
    Canvas canvas(width, height);
    // The fixed seed gives the same lines in every run, so that runs can be compared.
    std::mt19937 random(1);
    // The range reaches a tenth beyond each edge, for a width of 600 from -60 to 660, so that
    // clipping is exercised too.
    std::uniform_int_distribution<int> x(-width / 10, width + width / 10),
        y(-height / 10, height + height / 10);
    std::vector<Point> points(4096);
    std::int64_t pixels = 0;
    for (std::size_t k = 0; k < points.size(); ++k) {
        points[k] = {x(random), y(random)};
        // The first point has no predecessor. A line takes one pixel per step along its longer
        // axis, so one from (0, 0) to (30, -10) counts as 30.
        if (k)
            pixels += std::max(std::abs(points[k].x - points[k - 1].x),
                               std::abs(points[k].y - points[k - 1].y));
    }
    auto pen = Pen::create(PenStyle::Solid, 1, rgb(200, 0, 0));
    canvas.dc->select(pen.get());
    for (auto _ : state) canvas.dc->polyline(points);
    state.SetItemsProcessed(std::int64_t(state.iterations()) * pixels);
    // The pen is destroyed before the canvas, being declared later, so the context must let go of
    // it first. TextOut does the same with its font.
    canvas.dc->select(&DeviceContext::stock_black_pen());
}

// A line of 60 characters in a 12-point face (cached glyphs); items = characters.
void TextOut(benchmark::State& state) {
    Canvas canvas(600, 400);
    LogicalFont logical;
    // 12 points at 96 dots per inch are 12 * 96 / 72 = 16 pixels. By the Windows convention a
    // negative height means the characters themselves, not the line cell.
    logical.height = -16;
    logical.face_name = "Helvetica";
    // In tenths of a degree by the same convention, so the registered arguments 0 and 900 are
    // level text and text turned by 90 degrees.
    logical.escapement = int(state.range(0));
    auto font = Font::create(logical);
    canvas.dc->select(font.get());
    canvas.dc->set_background_mode(BackgroundMode::Transparent);
    const std::string text = "The quick brown fox jumps over the lazy dog 0123456789 +-*/";
    for (auto _ : state) canvas.dc->text_out({300, 200}, text);
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
    canvas.dc->select(&DeviceContext::stock_font());
}

// Two surface sizes, about 0.96 and 8.3 million bytes, show how the results change as the surface
// grows.
void sizes(benchmark::internal::Benchmark* b) {
    b->Args({600, 400})->Args({1920, 1080});
}

} // namespace

BENCHMARK(FillVsMemset)->Apply(sizes);
BENCHMARK(CopyVsMemcpy)->Apply(sizes);
BENCHMARK(XorBltVsMemcpy)->Apply(sizes);
BENCHMARK(XorFill)->Apply(sizes);
BENCHMARK(Lines)->Apply(sizes);
BENCHMARK(TextOut)->Arg(0)->Arg(900);
