#pragma once

// System services: the library heap's free memory and the clock.

#include <cstddef>
#include <cstdint>
#include <functional>

#pragma GCC visibility push(default)
namespace fenwin {

// Bytes the library heap can still give (fenwin::heap::free_memory).
std::size_t GetFreeSpace(unsigned flags);
// The largest block the library heap can give now (fenwin::heap::largest_free_block).
std::size_t GlobalCompact(std::size_t minimum_free);

struct TimeOfDay {
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    int hundredths = 0;
};

// The local time of day from the system clock (or the test clock below).
TimeOfDay time_of_day();
// Hundredths of a second since midnight: ((h * 60 + m) * 60 + s) * 100 + c.
std::int32_t hundredths_since_midnight();
// Replaces the clock (tests); an empty function restores the system clock.
void set_time_of_day_source(std::function<TimeOfDay()> source);

// Milliseconds of the input clock (monotonic, from the first use).
std::uint32_t GetTickCount();

} // namespace fenwin
#pragma GCC visibility pop
