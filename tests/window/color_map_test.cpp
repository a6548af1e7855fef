// Colour maps: ends, middle, NaN, logarithmic ranges, maps from stops, refused input.

#include "window/color_map.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace fenplot::window {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// Checks each map through a range of -2 to 6, so that values pass through the scaling before they
// reach the table, then a few maps directly by position.
TEST(ColorMap, BuiltInMapsAtTheirEndsAndMiddle) {
    // The published tables' first, middle (entry 128 of 256 lies at 128/255) and last colours.
    struct Case {
        const char* name;
        fenwin::Color low, high;
    } cases[] = {
        {"viridis", fenwin::rgb(0x44, 0x01, 0x54), fenwin::rgb(0xfd, 0xe7, 0x25)},
        {"magma", fenwin::rgb(0x00, 0x00, 0x04), fenwin::rgb(0xfc, 0xfd, 0xbf)},
        {"inferno", fenwin::rgb(0x00, 0x00, 0x04), fenwin::rgb(0xfc, 0xff, 0xa4)},
        {"plasma", fenwin::rgb(0x0d, 0x08, 0x87), fenwin::rgb(0xf0, 0xf9, 0x21)},
        {"cividis", fenwin::rgb(0x00, 0x22, 0x4e), fenwin::rgb(0xfe, 0xe8, 0x38)},
        {"coolwarm", fenwin::rgb(0x3b, 0x4c, 0xc0), fenwin::rgb(0xb4, 0x04, 0x26)},
        {"Greys", fenwin::rgb(0, 0, 0), fenwin::rgb(255, 255, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto map = ColorMap::named(c.name);
        ASSERT_TRUE(map);
        ASSERT_TRUE(map->set_range(-2, 6, RangeScale::Linear));
        EXPECT_EQ(map->color(-2), c.low);
        EXPECT_EQ(map->color(6), c.high);
        // Infinities are treated like other values outside the range and take an end colour; only
        // NaN gets the separate bad colour.
        EXPECT_EQ(map->color(-100), c.low); // beyond the range: the end colours
        EXPECT_EQ(map->color(inf), c.high);
        EXPECT_EQ(map->color(-inf), c.low);
        map->set_bad(fenwin::rgb(1, 2, 3));
        EXPECT_EQ(map->color(nan), fenwin::rgb(1, 2, 3));
    }
    auto viridis = ColorMap::named("viridis");
    // The position falls exactly on a table entry, so the published colour must come back
    // unchanged by any blending.
    EXPECT_EQ(viridis->at(128.0 / 255), fenwin::rgb(0x21, 0x91, 0x8c));
    auto greys = ColorMap::named("greys");
    // Halfway from 0 to 255 is 127.5, which rounds up to 128. The name is lower case here and
    // capitalised in the table above, and both find the map.
    EXPECT_EQ(greys->at(0.5), fenwin::rgb(128, 128, 128));
    // The diverging map is light and neutral in its middle.
    auto coolwarm = ColorMap::named("coolwarm");
    const fenwin::Color mid = coolwarm->at(0.5);
    EXPECT_GT(fenwin::red(mid), 200);
    EXPECT_GT(fenwin::green(mid), 200);
    EXPECT_GT(fenwin::blue(mid), 200);
    EXPECT_FALSE(ColorMap::named("jet"));
    EXPECT_FALSE(ColorMap::named(""));
}

TEST(ColorMap, LogarithmicRange) {
    auto map = ColorMap::named("greys");
    // Positions go by the logarithm: the range spans four decades, so 100 is at 2/4 and 10 at 1/4.
    ASSERT_TRUE(map->set_range(1, 10000, RangeScale::Logarithmic));
    EXPECT_DOUBLE_EQ(map->position(100), 0.5);
    EXPECT_DOUBLE_EQ(map->position(10), 0.25);
    EXPECT_EQ(map->color(1), fenwin::rgb(0, 0, 0));
    EXPECT_EQ(map->color(10000), fenwin::rgb(255, 255, 255));
    // Values without a logarithm are bad.
    EXPECT_EQ(map->color(0), map->bad());
    EXPECT_EQ(map->color(-5), map->bad());
}

TEST(ColorMap, FromStops) {
    const fenwin::Color colors[] = {fenwin::rgb(255, 0, 0), fenwin::rgb(0, 0, 255),
                                    fenwin::rgb(0, 255, 0)};
    // Without positions the stops are spread evenly, so three colours lie at 0, 0.5 and 1.
    auto even = ColorMap::from_stops(colors);
    ASSERT_TRUE(even);
    EXPECT_EQ(even->at(0), colors[0]);
    EXPECT_EQ(even->at(0.5), colors[1]);
    EXPECT_EQ(even->at(1), colors[2]);
    // Halfway between red and blue: both channels come to 127.5 and round to 128.
    EXPECT_EQ(even->at(0.25), fenwin::rgb(128, 0, 128));
    // Two stops at one position make a sharp step; the later one holds from there.
    const fenwin::Color hard[] = {colors[0], colors[0], colors[2], colors[2]};
    const double hard_positions[] = {0, 0.5, 0.5, 1};
    auto stepped = ColorMap::from_stops(std::span(hard), std::span(hard_positions));
    ASSERT_TRUE(stepped);
    // Between the two red stops there is nothing to blend, so the colour stays pure right up to
    // the step.
    EXPECT_EQ(stepped->at(0.49), colors[0]);
    EXPECT_EQ(stepped->at(0.5), colors[2]);
    EXPECT_EQ(stepped->at(0.51), colors[2]);
}

TEST(ColorMap, RefusedInput) {
    const fenwin::Color colors[] = {1, 2, 3};
    // The count says how many of the three colours are passed, so a row can be wrong in its number
    // of stops or in its positions.
    struct Case {
        const char* name;
        std::size_t count;
        std::vector<double> positions;
    } cases[] = {
        {"no stop", 0, {}},
        {"one stop", 1, {}},
        {"positions unordered", 3, {0, 0.7, 0.5}},
        {"positions not from 0", 3, {0.1, 0.5, 1}},
        {"positions not to 1", 3, {0, 0.5, 0.9}},
        {"a NaN position", 3, {0, nan, 1}},
        {"counts differ", 3, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(ColorMap::from_stops(std::span(colors, c.count), c.positions));
    }
    auto map = ColorMap::named("viridis");
    // Besides NaN, infinite, empty and reversed ranges, a logarithmic range must start above 0. A
    // negative low end is refused for that scale only; the linear range from -2 above is accepted.
    struct Range {
        double low, high;
        RangeScale scale;
    } ranges[] = {{nan, 1, RangeScale::Linear},     {0, nan, RangeScale::Linear},
                  {1, 1, RangeScale::Linear},       {2, 1, RangeScale::Linear},
                  {-inf, 1, RangeScale::Linear},    {0, 10, RangeScale::Logarithmic},
                  {-1, 10, RangeScale::Logarithmic}};
    for (const Range& r : ranges) {
        EXPECT_FALSE(map->set_range(r.low, r.high, r.scale));
        // The same map goes through all rows, so a refused call must leave it without a range each
        // time.
        EXPECT_FALSE(map->has_range());
    }
}

} // namespace
} // namespace fenplot::window
