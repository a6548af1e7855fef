#include "grap/misuse.h"

#include "core/debug_box.h"

#include <string>

namespace fenplot::grap {

namespace {
// The last misuse report of this unit.
struct MisuseLog {
    std::string last_text;
    unsigned count = 0;
};
MisuseLog g_misuse;
} // namespace

void report_misuse(std::string_view text) {
    g_misuse.last_text.assign(text);
    ++g_misuse.count;
    core::Debug(text);
}

std::string_view last_misuse_text() {
    return g_misuse.last_text;
}

unsigned misuse_count() {
    return g_misuse.count;
}

} // namespace fenplot::grap
