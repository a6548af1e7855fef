#pragma once

// Shared pieces of the C boundary tests: the extreme arguments every export is fed, odd
// texts, a live headless graph, and a marker in the last-error state that shows whether an
// export touched it.

#include "core/current_graph.h"
#include "core/last_error.h"

#include <fenplot.h>
#include <fenwin/fenwin.h>
#include <fenwin/heap.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace fenplot::abi {

// Modal boxes (debug box, about box) answered by the test responder so far.
int& boxes_shown();

// Integers at and around the ends of the 16-bit range.
inline constexpr std::int16_t extreme_ints[] = {0,      -1,    1,   -32768, 32767,
                                                -32767, 32766, 255, 256,    -1000};

inline constexpr double nan = std::numeric_limits<double>::quiet_NaN();
inline constexpr double inf = std::numeric_limits<double>::infinity();

inline constexpr double extreme_reals[] = {0.0,
                                           -0.0,
                                           1.0,
                                           -1.0,
                                           nan,
                                           inf,
                                           -inf,
                                           std::numeric_limits<double>::max(),
                                           -std::numeric_limits<double>::max(),
                                           std::numeric_limits<double>::denorm_min(),
                                           1e300,
                                           -1e-300,
                                           32767.5,
                                           -32768.5};

// Texts no caller should send and every export must take: empty, 1 MB, every byte 1-255,
// control characters, printf directives, deep nesting, unbalanced brackets.
inline const std::vector<std::string>& odd_texts() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> list;
        list.emplace_back("");
        list.emplace_back(std::size_t(1) << 20, 'x');
        std::string all_bytes;
        for (int c = 1; c < 256; ++c) all_bytes.push_back(char(c));
        list.push_back(all_bytes);
        list.emplace_back("\x01\x02\x03\t\n\r\x1b\x7f\x08\x0b\x0c");
        list.emplace_back("%s%n%x%p%%");
        list.emplace_back(std::size_t(1) << 20, '(');
        list.emplace_back(std::size_t(1) << 20, ')');
        list.emplace_back(std::size_t(1) << 20, '-');
        std::string sum;
        for (int i = 0; i < 100000; ++i) sum += "1+";
        sum += "1";
        list.push_back(sum);
        std::string tower;
        for (int i = 0; i < 200000; ++i) tower += "1^";
        tower += "1";
        list.push_back(tower);
        std::string calls;
        for (int i = 0; i < 100000; ++i) calls += "sin(";
        list.push_back(calls);
        list.emplace_back(std::string(255, 'a'));
        list.emplace_back(std::string(256, 'a'));
        list.emplace_back("\xff\xfe\xc3\x28\xe2\x82");
        return list;
    }();
    return texts;
}

// A printable label for a text in a trace: its length and first bytes.
inline std::string describe(const std::string& text) {
    std::string shown;
    for (char c : text.substr(0, 12)) shown += (c >= 32 && c < 127) ? c : '?';
    return std::to_string(text.size()) + " bytes \"" + shown + "\"";
}

// A length-prefixed text of the given characters (cut to 255).
inline VZPSTRING pstring(const std::string& text) {
    VZPSTRING result{};
    result.length = std::uint8_t(text.size() > 255 ? 255 : text.size());
    for (std::size_t i = 0; i < result.length; ++i) result.chars[i] = text[i];
    return result;
}

// A marker in the last-error state: exports that must do nothing leave it alone.
inline constexpr std::int16_t marker_code = 12345;
inline void set_marker() {
    core::RecordError(marker_code, "marker");
}
inline bool marker_kept() {
    return core::error_flag() && core::error_code() == marker_code &&
           core::error_text() == "marker";
}

// True when no exception escaped to the boundary since the last ClearError.
inline bool no_internal_failure() {
    return core::error_code() != core::internal_failure_code;
}

// A headless parent window with one live graph on it.
class LiveGraph : public ::testing::Test {
protected:
    void SetUp() override {
        fenwin::heap::reset_limits();
        SETDEBUGMODE(1); // misuse shows the debug box, which the test responder answers
        m_parent = fenwin_create_main_window("abi", 320, 240, procedure);
        ASSERT_NE(m_parent, nullptr);
        m_graph = VZOPENGRAPH(m_parent, 0, 0, 200, 150, 2);
        ASSERT_NE(m_graph, nullptr);
        fenwin_pump();
        core::ClearError();
    }
    void TearDown() override {
        if (m_graph) VZCLOSEGRAPH(m_graph);
        fenwin_destroy_window(m_parent);
        fenwin_pump();
        fenwin::heap::reset_limits();
        core::ClearError();
    }

    static std::intptr_t procedure(FwWindow window, std::uint32_t message, std::uintptr_t wparam,
                                   std::intptr_t lparam) {
        return fenwin_default_procedure(window, message, wparam, lparam);
    }

    FwWindow m_parent = nullptr;
    VZGRAPH m_graph = nullptr;
};

} // namespace fenplot::abi
