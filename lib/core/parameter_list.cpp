#include "core/parameter_list.h"

#include <algorithm>
#include <cstring>

namespace fenplot::eval {

namespace {

// The name as a length-prefixed text would hold it (at most 255 characters), without its
// leading and trailing blanks. Only the space character counts as a blank.
std::string_view trimmed_name(std::string_view name) {
    name = name.substr(0, std::min<std::size_t>(name.size(), 255));
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    return name;
}

} // namespace

std::int16_t ParameterList::add(std::string_view name, double value) {
    if (count < 0) count = 0;
    if (count >= capacity) return 0;
    std::string_view stored = trimmed_name(name);
    stored = stored.substr(0, std::min(stored.size(), ParameterName::capacity));
    ParameterName& entry = names[count];
    entry.length = std::uint8_t(stored.size());
    if (!stored.empty()) std::memcpy(entry.chars, stored.data(), stored.size());
    values[count] = value;
    return ++count;
}

std::int16_t ParameterList::set_value(std::string_view name, double value) {
    std::string_view wanted = trimmed_name(name);
    for (int i = std::min<int>(count, capacity); i >= 1; --i) {
        if (names[i - 1].view() == wanted) {
            values[i - 1] = value;
            return std::int16_t(i);
        }
    }
    return 0;
}

} // namespace fenplot::eval
