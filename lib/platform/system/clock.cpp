/*
 * Reports free memory from the library's heap, the time of day and a millisecond tick count. The
 * time of day comes from a replaceable source when one is set, and from the system clock
 * otherwise.
 */
#include <fenwin/heap.h>
#include <fenwin/system.h>

#include <chrono>
#include <ctime>

namespace fenwin {

namespace {

std::function<TimeOfDay()>& time_source() {
    static std::function<TimeOfDay()> source;
    return source;
}

} // namespace

std::size_t GetFreeSpace(unsigned) {
    return heap::free_memory();
}

// Moves nothing; the requested size is ignored.
std::size_t GlobalCompact(std::size_t) {
    return heap::largest_free_block();
}

TimeOfDay time_of_day() {
    if (time_source()) return time_source()();
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    auto since_second = now - std::chrono::system_clock::from_time_t(seconds);
    auto hundredths =
        std::chrono::duration_cast<std::chrono::milliseconds>(since_second).count() / 10;
    // to_time_t may round up instead of down, which would make the remainder negative; the clamp
    // keeps it in 0 to 99.
    if (hundredths < 0) hundredths = 0;
    if (hundredths > 99) hundredths = 99;
    return {local.tm_hour, local.tm_min, local.tm_sec, int(hundredths)};
}

std::int32_t hundredths_since_midnight() {
    TimeOfDay t = time_of_day();
    // 01:02:03.04 gives 372304.
    return ((std::int32_t(t.hours) * 60 + t.minutes) * 60 + t.seconds) * 100 + t.hundredths;
}

// An empty function brings the system clock back.
void set_time_of_day_source(std::function<TimeOfDay()> source) {
    time_source() = std::move(source);
}

std::uint32_t GetTickCount() {
    // Counting starts at the first call.
    static const auto start = std::chrono::steady_clock::now();
    auto elapsed = std::chrono::steady_clock::now() - start;
    // Starts above 0 so that a time of 0 can mean "now" in injected input.
    return 1000u +
           std::uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

} // namespace fenwin
