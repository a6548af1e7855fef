#pragma once

// The library-wide last-error state. Exports that report errors clear it at entry and
// return its code at the end (0 = success); every subsystem records its own codes.

#include "core/pstring.h"

#include <cstdint>
#include <string_view>

namespace fenplot::core {

// Code and text of the heap-shortage report, shared by every subsystem.
constexpr std::int16_t heap_shortage_code = 1;
constexpr std::string_view heap_shortage_text = "Not enough memory on heap";

// Code for a failure inside the library that has no code of its own (an exception caught
// at the C boundary).
constexpr std::int16_t internal_failure_code = -1;

struct LastError {
    bool flag = false;
    std::int16_t code = 0;
    PString message;
};

// Sets the error flag, stores the code and keeps up to 255 characters of the text.
void RecordError(std::int16_t code, std::string_view text);
// Clears flag and code and empties the text.
void ClearError();
// Clears only the flag; code and text stay, so a caller can still read the last failure.
void ClearErrorFlag();
bool error_flag();
std::int16_t error_code();
std::string_view error_text();
// RecordError(1, "Not enough memory on heap").
void RecordHeapShortage();

} // namespace fenplot::core
