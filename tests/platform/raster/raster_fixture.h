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

} // namespace fenwin::test
