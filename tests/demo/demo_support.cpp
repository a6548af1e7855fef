/*
 * Sets up the demo tests to run without a display and gives them a program they can drive and
 * pictures they can judge. RunningProgram starts the application, answers its modal boxes while
 * recording them in m_boxes, and pumps messages until idle, so that a picture taken afterwards
 * shows the finished state.
 */
#include "demo_support.h"

#include "exports/startup.h"

#include <gtest/gtest.h>

namespace fenshow::testing {

namespace {

// Every test of this binary runs headless, whatever display the machine has. The library
// is linked statically here, so its load-time start-up is called by hand.
class HeadlessEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // Comes before the start-up call; a failure here ends SetUp, and neither start-up nor
        // palette follows.
        ASSERT_TRUE(fenwin::use_backend("headless"));
        fenplot::exports::startup();
        compute_palette();
    }
};

// Initializing this constant registers the environment before main runs the tests; googletest then
// owns the object and deletes it.
[[maybe_unused]] const auto* const headless_environment =
    ::testing::AddGlobalTestEnvironment(new HeadlessEnvironment);

} // namespace

RunningProgram::RunningProgram(int width, int height) : m_app(width, height) {
    drain_queue(); // nothing left over from an earlier test
    // Installed before start(), so boxes raised during start-up are recorded as well.
    fenwin::set_modal_responder([this](const fenwin::ModalRequest& request) {
        m_boxes.push_back({request.kind, request.caption, request.text});
        return fenwin::ModalAnswer{};
    });
    m_started = m_app.start();
    pump_until_idle();
}

RunningProgram::~RunningProgram() {
    // The window goes first, while boxes can still be answered; then the responder, which points
    // to this object, is removed.
    if (m_app.test_window()) m_app.test_window()->destroy();
    fenwin::set_modal_responder({});
    drain_queue();
}

void RunningProgram::choose(std::uint16_t command) {
    fenwin::PostMessage(main(), fenwin::WM_COMMAND, command, 0);
    pump_until_idle();
}

std::unique_ptr<fenwin::Bitmap> RunningProgram::picture() const {
    return fenwin::read_window_pixels(VZGETGRAPHHWND(graph()), fenwin::Area::Client);
}

int count_pixels(const fenwin::Bitmap& picture, fenwin::Rect rect,
                 const std::function<bool(fenwin::Color)>& test) {
    // Clipping keeps the reads inside the picture; a rectangle wholly outside counts 0.
    rect = rect.intersected(picture.bounds());
    int count = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            if (test(picture.pixel(x, y))) ++count;
    return count;
}

int count_color(const fenwin::Bitmap& picture, fenwin::Rect rect, fenwin::Color color) {
    return count_pixels(picture, rect, [color](fenwin::Color c) { return c == color; });
}

bool same_pixels(const fenwin::Bitmap& a, const fenwin::Bitmap& b) {
    // Equal sizes are needed before the loop, which reads b at a's coordinates.
    if (a.size() != b.size()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) return false;
    return true;
}

} // namespace fenshow::testing
