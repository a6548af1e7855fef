#pragma once

// The program's application object, "Test App", whose main window is a TestWindow.

#include "framework/application.h"
#include "test_window.h"

namespace fenshow {

class TestApp final : public Application {
public:
    explicit TestApp(int width = 600, int height = 400)
        : Application("Test App"), m_width(width), m_height(height) {}

    TestWindow* test_window() const { return static_cast<TestWindow*>(main_window()); }

protected:
    std::unique_ptr<WindowObject> init_main_window() override {
        return std::make_unique<TestWindow>(m_width, m_height);
    }

private:
    int m_width;
    int m_height;
};

} // namespace fenshow
