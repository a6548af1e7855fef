// Any double in any width: VZFORMATREAL writes at most `width` characters and a zero, or
// nothing with an error code; REALTOSTR keeps to its 255 characters.

#include "fuzz_input.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Input in(data, size);
    const double x = in.real();
    const std::int16_t width = in.take<std::int16_t>();
    const std::int16_t decimals = in.take<std::int16_t>();

    // Exactly 256 bytes on the heap, so that ASan sees a write past them.
    char* text = new char[256];
    std::memset(text, 0x55, 256);
    const std::int16_t code = VZFORMATREAL(x, width, text);
    if (code != 0 && code != 1 && code != 10201 && code != 10202) std::abort();
    if (code == 0) {
        // width characters at most and a zero, nothing written after them.
        const std::size_t field = width > 0 ? std::size_t(width) : 0;
        if (strnlen(text, 256) > field) std::abort();
        for (std::size_t i = field + 1; i < 256; ++i)
            if (text[i] != 0x55) std::abort();
    } else {
        for (std::size_t i = 0; i < 256; ++i)
            if (text[i] != 0x55) std::abort(); // untouched on error
    }
    delete[] text;

    const VZPSTRING s = REALTOSTR(x, decimals);
    if (s.length > 255) std::abort();
    return 0;
}
