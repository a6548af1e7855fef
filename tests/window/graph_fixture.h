#pragma once

// A headless parent window for graphs, recording the notifications its graphs send, and
// helpers that read back what a graph window shows and what its memory bitmaps hold.

#include "core/graph_record.h"
#include "exports/startup.h"
#include "window/graph_window.h"

#include <fenplot.h>
#include <fenwin/fenwin.h>
#include <fenwin/heap.h>
#include <fenwin/window.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace fenplot::testing {

struct Notification {
    FwWindow receiver = nullptr;
    std::uint32_t message = 0;
    std::uintptr_t wparam = 0;
    std::intptr_t lparam = 0;
};

// Notifications seen by the parent and route windows of the running test.
inline std::vector<Notification>& notifications() {
    static std::vector<Notification> list;
    return list;
}

inline bool is_notification(std::uint32_t message) {
    return message == 1039 || message == fenwin::WM_PAINT || (message >= 512 && message <= 521) ||
           (message >= 1536 && message <= 1545);
}

inline std::intptr_t recording_procedure(FwWindow window, std::uint32_t message,
                                         std::uintptr_t wparam, std::intptr_t lparam) {
    if (is_notification(message)) notifications().push_back({window, message, wparam, lparam});
    return fenwin_default_procedure(window, message, wparam, lparam);
}

class GraphTest : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        fenwin::use_backend("headless");
        exports::startup();
    }

    void SetUp() override {
        fenwin::heap::reset_limits();
        m_parent = fenwin_create_main_window("graphs", 640, 480, recording_procedure);
        ASSERT_NE(m_parent, nullptr);
        fenwin_pump();
        notifications().clear();
    }

    void TearDown() override {
        fenwin_destroy_window(m_parent);
        fenwin::heap::reset_limits();
        notifications().clear();
    }

    FwWindow parent() const { return m_parent; }

    VZGRAPH open(int width, int height, std::uint16_t flags, int x = 0, int y = 0) {
        VZGRAPH graph = VZOPENGRAPH(m_parent, std::int16_t(x), std::int16_t(y), std::int16_t(width),
                                    std::int16_t(height), flags);
        fenwin_pump();
        return graph;
    }

    static core::GraphRecord& record(VZGRAPH graph) {
        return *reinterpret_cast<core::GraphRecord*>(graph);
    }

    // What the graph window shows at (x, y) of its client area.
    static fenwin::Color shown(VZGRAPH graph, int x, int y) {
        auto pixels = fenwin::read_window_pixels(VZGETGRAPHHWND(graph));
        return pixels ? pixels->pixel(x, y) : fenwin::invalid_color;
    }

    // What memory surface 1 (drawing bitmap) or 2 (screen copy) holds at (x, y).
    static fenwin::Color held(VZGRAPH graph, int surface, int x, int y) {
        const auto& bitmap = record(graph).bitmaps[std::size_t(surface)];
        return bitmap ? bitmap->pixel(x, y) : fenwin::invalid_color;
    }

    // Number of pixels of the window (or of a memory surface) in a colour within a box.
    static int count_shown(VZGRAPH graph, fenwin::Color color, int width, int height) {
        auto pixels = fenwin::read_window_pixels(VZGETGRAPHHWND(graph));
        int count = 0;
        for (int y = 0; pixels && y < height; ++y)
            for (int x = 0; x < width; ++x) count += pixels->pixel(x, y) == color;
        return count;
    }

    static int count_held(VZGRAPH graph, int surface, fenwin::Color color, int width, int height) {
        int count = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) count += held(graph, surface, x, y) == color;
        return count;
    }

    // Makes the graph window repaint itself (as when it is uncovered).
    static void repaint(VZGRAPH graph) {
        fenwin::InvalidateRect(VZGETGRAPHHWND(graph), nullptr, false);
        fenwin_pump();
    }

private:
    FwWindow m_parent = nullptr;
};

constexpr fenwin::Color black = 0x000000;
constexpr fenwin::Color white = 0xFFFFFF;
constexpr fenwin::Color red = 0x0000FF;

} // namespace fenplot::testing
