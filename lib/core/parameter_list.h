#pragma once

// A graph's named parameters: the constants its expressions may use by name. Kept in the
// graph record (count, then the 12 names, then the 12 values) and emptied when the graph
// is opened. Plain data with its own small edits, so that the record in core can hold it;
// lib/eval compiles it.

#include <cstdint>
#include <string_view>

namespace fenplot::eval {

// A length-prefixed name of up to 8 characters.
struct ParameterName {
    static constexpr std::size_t capacity = 8;

    std::uint8_t length = 0;
    char chars[capacity] = {};

    std::string_view view() const { return {chars, length}; }
};

struct ParameterList {
    static constexpr int capacity = 12;

    std::int16_t count = 0;
    ParameterName names[capacity];
    double values[capacity] = {};

    // Empties the list.
    void clear() { count = 0; }

    // Appends an entry: the name has its leading and trailing blanks removed and is cut to
    // 8 characters. Returns the number of the new entry (1 to 12), or 0 when the list is
    // full. Repeated names are not refused here; compiling the list reports them.
    std::int16_t add(std::string_view name, double value);

    // Gives the last entry whose name equals the trimmed name exactly (letter case counts)
    // the value; returns its number, or 0 when no entry matches.
    std::int16_t set_value(std::string_view name, double value);

    // Entry i (1 to count).
    std::string_view name(int i) const { return names[i - 1].view(); }
    double value(int i) const { return values[i - 1]; }
};

} // namespace fenplot::eval
