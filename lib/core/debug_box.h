#pragma once

// The debug box through which the library reports misuse that it detects (an index or a
// type out of range). The user may stop the program from it.

#include <string_view>

namespace fenplot::core {

constexpr std::string_view debug_caption = "debugging ... Continue?";

// While debug mode is on, shows the message in a box with the stop icon and Yes and No;
// No ends the program with exit code 255 after the library's exit procedures. Yes, or
// debug mode off, returns at once.
void Debug(std::string_view message);

// Debug mode (on at load).
void set_debug_mode(bool on);

} // namespace fenplot::core
