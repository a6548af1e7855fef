#pragma once

// A small memory surface to draw on and read back, for the raster tests.

#include <fenwin/raster.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <utility>

namespace fenwin::test {

constexpr Color paper = rgb(255, 255, 255);
constexpr Color ink = rgb(0, 0, 0);

struct Surface {
    std::unique_ptr<Bitmap> bitmap;
    std::unique_ptr<DeviceContext> dc;
    std::unique_ptr<Pen> pen;
    std::unique_ptr<Brush> brush;

    Surface(int width, int height, Color background = paper)
        : bitmap(Bitmap::create(width, height)), dc(DeviceContext::create_memory()) {
        dc->select(bitmap.get());
        bitmap->fill(background);
    }
    ~Surface() {
        dc.reset(); // deselects the objects before they go
    }

    void use_pen(PenStyle style, int width, Color color) {
        auto next = Pen::create(style, width, color);
        dc->select(next.get());
        pen = std::move(next);
    }
    void use_brush(Color color) {
        auto next = Brush::create_solid(color);
        dc->select(next.get());
        brush = std::move(next);
    }

    Color at(int x, int y) const { return bitmap->pixel(x, y); }

    // Pixels that are not `background`, as (x, y) pairs.
    std::set<std::pair<int, int>> marked(Color background = paper) const {
        std::set<std::pair<int, int>> out;
        for (int y = 0; y < bitmap->height(); ++y)
            for (int x = 0; x < bitmap->width(); ++x)
                if (bitmap->pixel(x, y) != background) out.insert({x, y});
        return out;
    }

    Rect marked_bounds(Color background = paper) const {
        Rect box;
        for (auto [x, y] : marked(background)) box = box.united({x, y, x + 1, y + 1});
        return box;
    }
};

// Draws with `draw(surface)` once in copy mode and once in xor mode, each over
// `background`, and calls check(x, y, copied, xored) for every pixel.
template <typename Draw, typename Check>
void copy_and_xor(int width, int height, Color background, Draw draw, Check check) {
    Surface copied(width, height, background), xored(width, height, background);
    copied.dc->set_raster_mode(RasterMode::Copy);
    xored.dc->set_raster_mode(RasterMode::Xor);
    draw(copied);
    draw(xored);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) check(x, y, copied.at(x, y), xored.at(x, y));
}

// One xor pass shows the figure exactly: every pixel copy mode colours is combined once,
// with the colour copy mode gives it, and no other pixel changes. The figure's colours
// must differ from the background.
template <typename Draw>
void expect_one_xor_pass_shows_the_copy(int width, int height, Color background, Draw draw) {
    std::size_t changed = 0, wrong = 0;
    copy_and_xor(width, height, background, draw, [&](int x, int y, Color copied, Color xored) {
        const Color expected = copied == background ? background : background ^ copied;
        if (xored != expected && wrong++ == 0)
            ADD_FAILURE() << "pixel " << x << "," << y << ": copy " << std::hex << copied
                          << ", xor " << xored << ", expected " << expected;
        changed += xored != background;
    });
    EXPECT_EQ(wrong, 0u);
    EXPECT_GT(changed, 0u);
}

} // namespace fenwin::test
