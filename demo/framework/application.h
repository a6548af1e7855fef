#pragma once

// The application object: owns the main window and runs the program's message loop until
// the main window is gone.

#include "framework/window_object.h"

#include <memory>
#include <string>

namespace fenshow {

class Application {
public:
    explicit Application(std::string name) : m_name(std::move(name)) {}
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    const std::string& name() const { return m_name; }

    // Makes the main window (init_main_window) and creates it. False when no window came,
    // or its set-up gave up.
    bool start();
    // The message loop: runs until the main window is closed (or, headless, until nothing
    // is left to do). Returns the exit code.
    int run();

    WindowObject* main_window() const { return m_main_window.get(); }

protected:
    virtual std::unique_ptr<WindowObject> init_main_window() = 0;

private:
    std::string m_name;
    std::unique_ptr<WindowObject> m_main_window;
};

} // namespace fenshow
