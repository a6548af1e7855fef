/*
 * Turns numbers into colours in two steps: position() scales a value onto 0..1 by the range, and
 * at() blends the stops around that position. NaN carries a bad value from the first step to the
 * second, which answers with the bad colour. Maps are built only by named() and from_stops(),
 * which both give at least two stops, and at() relies on that. Until set_range() succeeds the
 * range is linear from 0 to 1.
 */
#include "window/color_map.h"

#include "window/color_map_tables.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace fenplot::window {

namespace {

constexpr std::array<std::string_view, 7> map_names = {"viridis", "magma",    "inferno", "plasma",
                                                       "cividis", "coolwarm", "greys"};

// Lowers `a` alone, and just its ASCII letters, so `b` must be lower case already, as map_names
// is.
bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k) {
        char c = a[k];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != b[k]) return false;
    }
    return true;
}

fenwin::Color from_hex(std::uint32_t rrggbb) {
    return fenwin::rgb(std::uint8_t(rrggbb >> 16), std::uint8_t(rrggbb >> 8), std::uint8_t(rrggbb));
}

std::uint8_t mix(std::uint8_t a, std::uint8_t b, double t) {
    // Rounds to nearest: halfway from 0 to 255 gives 128, where a plain cast would give 127.
    return std::uint8_t(std::lround(a + (double(b) - double(a)) * t));
}

fenwin::Color mix(fenwin::Color a, fenwin::Color b, double t) {
    return fenwin::rgb(mix(fenwin::red(a), fenwin::red(b), t),
                       mix(fenwin::green(a), fenwin::green(b), t),
                       mix(fenwin::blue(a), fenwin::blue(b), t));
}

} // namespace

std::span<const std::string_view> ColorMap::names() {
    return map_names;
}

std::optional<ColorMap> ColorMap::named(std::string_view name) {
    static const std::array<const std::array<std::uint32_t, 256>*, 6> tables = {
        &viridis_table, &magma_table,   &inferno_table,
        &plasma_table,  &cividis_table, &coolwarm_table};
    for (std::size_t k = 0; k < map_names.size(); ++k) {
        if (!same_name(name, map_names[k])) continue;
        ColorMap map;
        // The tables and map_names share an index, so their orders must match; the last name,
        // index 6, has no table and gets two stops.
        if (k < tables.size()) {
            map.m_colors.reserve(256);
            for (std::uint32_t c : *tables[k]) map.m_colors.push_back(from_hex(c));
        } else {
            map.m_colors = {fenwin::rgb(0, 0, 0), fenwin::rgb(255, 255, 255)};
        }
        return map;
    }
    return std::nullopt;
}

std::optional<ColorMap> ColorMap::from_stops(std::span<const fenwin::Color> colors,
                                             std::span<const double> positions) {
    if (colors.size() < 2 || colors.size() > max_stops) return std::nullopt;
    if (!positions.empty()) {
        if (positions.size() != colors.size()) return std::nullopt;
        if (positions.front() != 0 || positions.back() != 1) return std::nullopt;
        // Negated, the comparison also refuses NaN; equal neighbours pass.
        for (std::size_t k = 1; k < positions.size(); ++k)
            if (!(positions[k] >= positions[k - 1]) || !std::isfinite(positions[k]))
                return std::nullopt;
    }
    ColorMap map;
    map.m_colors.reserve(colors.size());
    for (fenwin::Color c : colors) map.m_colors.push_back(c & fenwin::color_mask);
    map.m_positions.assign(positions.begin(), positions.end());
    return map;
}

bool ColorMap::set_range(double low, double high, RangeScale scale) {
    if (!std::isfinite(low) || !std::isfinite(high) || !(low < high)) return false;
    if (scale == RangeScale::Logarithmic && !(low > 0)) return false;
    m_low = low;
    m_high = high;
    m_scale = scale;
    m_has_range = true;
    return true;
}

double ColorMap::position(double value) const {
    if (std::isnan(value)) return NAN;
    double t;
    if (m_scale == RangeScale::Logarithmic) {
        if (!(value > 0)) return NAN;
        // Equal ratios take equal steps: on a range of 1 to 1000, the value 10 lands at 1/3.
        t = (std::log(value) - std::log(m_low)) / (std::log(m_high) - std::log(m_low));
    } else {
        t = (value - m_low) / (m_high - m_low);
    }
    // An infinite value lies at its end; the division above cannot make a NaN otherwise.
    if (std::isnan(t)) t = value > m_high ? 1 : 0;
    return std::clamp(t, 0.0, 1.0);
}

fenwin::Color ColorMap::at(double position) const {
    if (std::isnan(position)) return m_bad;
    const double t = std::clamp(position, 0.0, 1.0);
    const std::size_t n = m_colors.size();
    if (m_positions.empty()) {
        const double f = t * double(n - 1);
        // The cap keeps k + 1 inside the list at t = 1: with 5 stops f is 4, k becomes 3 and the
        // fraction 1 gives the last colour. At t = 0.6, f is 2.4, so stops 2 and 3 mix at 0.4.
        const std::size_t k = std::min(std::size_t(f), n - 2);
        return mix(m_colors[k], m_colors[k + 1], f - double(k));
    }
    // The last stop at or below t; equal positions make a sharp step, the later stop wins.
    const auto upper = std::upper_bound(m_positions.begin(), m_positions.end(), t);
    if (upper == m_positions.end()) return m_colors[n - 1];
    // The first position is 0 and t is not below it, so the subtraction cannot wrap. With
    // positions 0, 0.5, 0.5, 1 and t = 0.5, upper is at index 3 and k is 2.
    const std::size_t k = std::size_t(upper - m_positions.begin()) - 1;
    const double width = m_positions[k + 1] - m_positions[k];
    return mix(m_colors[k], m_colors[k + 1], width > 0 ? (t - m_positions[k]) / width : 1);
}

} // namespace fenplot::window
