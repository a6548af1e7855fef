// Misuse reports in these tests are expected: they are counted (grap/misuse.h) while the
// debug box stays closed, so no test waits for an answer.

#include "core/debug_box.h"

#include <gtest/gtest.h>

namespace {

class QuietDebugBox : public testing::Environment {
public:
    void SetUp() override { fenplot::core::set_debug_mode(false); }
};

const testing::Environment* const quiet_debug_box =
    testing::AddGlobalTestEnvironment(new QuietDebugBox);

} // namespace
