#pragma once

// Shared set-up of the window tests: the headless backend, a message log, and windows that
// are destroyed after each test.

#include <fenwin/window.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fenwin::testing {

struct LoggedMessage {
    FwWindow window;
    std::uint32_t message;
    WParam wparam;
    LParam lparam;
};

// Every message that reached a logging procedure, in order.
std::vector<LoggedMessage>& message_log();
// The messages of the log as numbers, for one window (or all).
std::vector<std::uint32_t> logged_numbers(FwWindow window = nullptr);
LResult logging_procedure(FwWindow window, std::uint32_t message, WParam wparam, LParam lparam);

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A top-level window of the logging class with a caption and a frame.
    FwWindow make_top(int width = 200, int height = 150, std::uint32_t extra_style = WS_VISIBLE);
    FwWindow make_child(FwWindow parent, Rect rect, std::uint32_t extra_style = WS_VISIBLE,
                        const char* class_name = "LogWindow");
    // The colour of one client pixel as shown.
    Color shown_pixel(FwWindow window, int x, int y);

    std::vector<FwWindow> m_windows;
};

} // namespace fenwin::testing
