// Every test of this binary runs headless with the library started, whatever display the
// machine has. The library is linked statically here, so its load-time start-up is called
// by hand. Boxes that would wait for a user are answered and counted.

#include "abi_support.h"

#include "exports/startup.h"

#include <fenwin/dialog.h>
#include <fenwin/fenwin.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace fenplot::abi {

int& boxes_shown() {
    static int count = 0;
    return count;
}

namespace {

class HeadlessEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        setenv("FENWIN_BACKEND", "headless", 1);
        ASSERT_EQ(fenwin_use_headless(), 1);
        fenplot::exports::startup();
        // The debug box asks "Continue?": always continue, so misuse never ends the run.
        fenwin::set_modal_responder([](const fenwin::ModalRequest& request) {
            ++boxes_shown();
            fenwin::ModalAnswer answer;
            for (int id : request.buttons)
                if (id == fenwin::IDYES) answer.button = id;
            return answer;
        });
    }
    void TearDown() override { fenwin::set_modal_responder({}); }
};

[[maybe_unused]] const auto* const headless_environment =
    ::testing::AddGlobalTestEnvironment(new HeadlessEnvironment);

} // namespace

} // namespace fenplot::abi
