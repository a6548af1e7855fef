#pragma once

// A headless run of the program for tests: the main window made as the program makes it,
// commands posted as the menu posts them, and pictures of what the graph window shows.

#include "palette.h"
#include "render.h"
#include "test_app.h"

#include <fenwin/bitmap.h>
#include <fenwin/dialog.h>
#include <fenwin/display.h>
#include <fenwin/window_manager.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fenshow::testing {

// What a modal box asked when the responder answered it.
struct SeenBox {
    fenwin::ModalKind kind;
    std::string caption;
    std::string text;
};

class RunningProgram {
public:
    explicit RunningProgram(int width = 600, int height = 400);
    ~RunningProgram();

    bool started() const { return m_started; }
    TestWindow& window() const { return *m_app.test_window(); }
    FwWindow main() const { return m_app.test_window()->handle(); }
    VZGRAPH graph() const { return m_app.test_window()->graph(); }
    const std::vector<SeenBox>& boxes() const { return m_boxes; }

    // Posts the command as a menu choice and lets it run.
    void choose(std::uint16_t command);
    std::unique_ptr<fenwin::Bitmap> picture() const;

private:
    TestApp m_app;
    bool m_started = false;
    std::vector<SeenBox> m_boxes;
};

using fenshow::pump_until_idle;

// Pixels of `rect` (clipped to the picture) for which `test` holds.
int count_pixels(const fenwin::Bitmap& picture, fenwin::Rect rect,
                 const std::function<bool(fenwin::Color)>& test);
int count_color(const fenwin::Bitmap& picture, fenwin::Rect rect, fenwin::Color color);
bool same_pixels(const fenwin::Bitmap& a, const fenwin::Bitmap& b);

} // namespace fenshow::testing
