#pragma once

// Misuse that VzGrap detects (an unknown index or scale type, a degenerate range) goes to
// the library's debug box, where the user may stop the program.

#include <string_view>

namespace fenplot::grap {

void report_misuse(std::string_view text);

// The last text reported and how many reports there were, so that tests can see a report
// even while debug mode keeps the box from showing.
std::string_view last_misuse_text();
unsigned misuse_count();

} // namespace fenplot::grap
