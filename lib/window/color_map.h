#pragma once

// Colour maps: a value in a range turns into a colour. A map is a list of colour stops at
// positions 0..1 with linear interpolation between them; the range (linear or logarithmic)
// places a value on 0..1, values beyond the ends take the end colours, and NaN (or, on a
// logarithmic range, a value not above 0) takes the map's "bad" colour.

#include <fenwin/color.h>

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace fenplot::window {

enum class RangeScale { Linear, Logarithmic };

class ColorMap {
public:
    static constexpr std::size_t max_stops = 65536;

    // A built-in map: "viridis", "magma", "inferno", "plasma", "cividis", "coolwarm"
    // (diverging, blue through light grey to red), "greys" (black to white); letter case is
    // ignored. Nothing for another name.
    static std::optional<ColorMap> named(std::string_view name);
    // The names above, in that order.
    static std::span<const std::string_view> names();
    // A map through `colors` at `positions` (empty positions: evenly spaced). Nothing when
    // there are fewer than two stops, more than max_stops, the counts differ, or positions
    // are not finite, not non-decreasing, or do not run from 0 to 1.
    static std::optional<ColorMap> from_stops(std::span<const fenwin::Color> colors,
                                              std::span<const double> positions = {});

    // False (range kept) when low or high is not finite, low >= high, or the scale is
    // logarithmic and low is not above 0.
    bool set_range(double low, double high, RangeScale scale);
    // Whether set_range was called; a plot gives a map without a range the data's own.
    bool has_range() const { return m_has_range; }
    double low() const { return m_low; }
    double high() const { return m_high; }
    RangeScale scale() const { return m_scale; }
    void set_bad(fenwin::Color color) { m_bad = color & fenwin::color_mask; }
    fenwin::Color bad() const { return m_bad; }

    // Where the value lies on the range, 0..1 clamped; NaN for a bad value.
    double position(double value) const;
    // The colour at a position 0..1 (clamped); NaN gives the bad colour.
    fenwin::Color at(double position) const;
    // at(position(value)).
    fenwin::Color color(double value) const { return at(position(value)); }

private:
    ColorMap() = default;
    std::vector<fenwin::Color> m_colors;
    std::vector<double> m_positions; // empty: evenly spaced
    double m_low = 0;
    double m_high = 1;
    RangeScale m_scale = RangeScale::Linear;
    bool m_has_range = false;
    fenwin::Color m_bad = fenwin::rgb(255, 0, 255);
};

} // namespace fenplot::window
