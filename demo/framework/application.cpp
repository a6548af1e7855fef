/*
 * Creates the main window and pumps its messages; start() has to succeed before run() has a window
 * to serve.
 */
#include "framework/application.h"

#include <fenwin/window_manager.h>

namespace fenshow {

Application::~Application() = default;

bool Application::start() {
    m_main_window = init_main_window();
    return m_main_window && m_main_window->create();
}

int Application::run() {
    if (!m_main_window || !m_main_window->handle()) return 1;
    fenwin::Msg msg;
    while (fenwin::GetMessage(&msg, nullptr, 0, 0)) {
        fenwin::TranslateMessage(&msg);
        fenwin::DispatchMessage(&msg);
        // Tested after each dispatch, because any message may have destroyed the window.
        // PeekMessage then fetches the quit code without waiting, and 0 stands in when none was
        // posted.
        if (!m_main_window->handle()) {
            // Closing the main window ends the program; its quit message carries the code.
            if (fenwin::PeekMessage(&msg, nullptr, fenwin::WM_QUIT, fenwin::WM_QUIT,
                                    fenwin::PM_REMOVE))
                return static_cast<int>(msg.wparam);
            return 0;
        }
    }
    return msg.message == fenwin::WM_QUIT ? static_cast<int>(msg.wparam) : 0;
}

} // namespace fenshow
