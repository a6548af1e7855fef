#pragma once

// A length-prefixed text: one length byte and up to 255 characters, 256 bytes in all. The
// same layout as VZPSTRING at the C boundary, so a caller's record can be read in place.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace fenplot::core {

struct PString {
    static constexpr std::size_t capacity = 255;

    std::uint8_t length = 0;
    char chars[capacity] = {};

    // A text cut to its first 255 characters.
    static PString from(std::string_view text) {
        PString result;
        result.assign(text);
        return result;
    }

    void assign(std::string_view text) {
        length = std::uint8_t(std::min(text.size(), capacity));
        if (length != 0) std::memcpy(chars, text.data(), length);
    }

    // Only the first `length` characters are ever read.
    std::string_view view() const { return {chars, length}; }
};

static_assert(sizeof(PString) == 256);
static_assert(alignof(PString) == 1);

// The text of a caller's record; a null record reads as the empty text.
inline std::string_view view_of(const PString* text) {
    return text ? text->view() : std::string_view();
}

} // namespace fenplot::core
