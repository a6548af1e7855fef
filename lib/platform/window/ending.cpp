// The program's end: the libraries' exit steps, then the windows, then the backend.
#include "window/wm.h"

#include <algorithm>
#include <vector>

namespace fenwin::wm {

namespace {

std::vector<void (*)()>& exit_steps() {
    // Never destroyed: the ending runs from atexit, after statics made later are gone.
    static auto& steps = *new std::vector<void (*)()>;
    return steps;
}

bool g_ended = false;

// Destroys every window left, topmost first, with no procedure called: at exit the
// program's procedures may stand on data that is already destroyed. A window whose
// destruction was under way when the program called exit() is only taken apart.
void destroy_all_windows() {
    auto& s = state();
    for (auto& [id, w] : s.windows) w->procedure = nullptr;
    while (!s.top_levels.empty()) {
        FwWindow top = s.top_levels.back();
        auto* w = window(top);
        if (!w || w->destroying) {
            std::erase(s.top_levels, top);
            continue;
        }
        DestroyWindow(top);
    }
    auto& b = backend::current();
    for (auto& [id, w] : s.windows) {
        release_dcs(*w);
        w->own_dc.reset();
        if (w->native && b.destroy_window) b.destroy_window(w->native);
        w->native = nullptr;
        w->framebuffer.reset();
        w->control.reset();
    }
    s.windows.clear();
    s.focus = s.active = s.capture = nullptr;
    s.posted.clear();
    s.input.clear();
    s.menus.clear();
    s.screen_dcs.clear();
    s.screen_bitmap.reset();
}

} // namespace

} // namespace fenwin::wm

namespace fenwin {

void add_exit_step(void (*step)()) {
    if (!step) return;
    auto& steps = wm::exit_steps();
    if (std::find(steps.begin(), steps.end(), step) == steps.end()) steps.push_back(step);
}

void remove_exit_step(void (*step)()) {
    std::erase(wm::exit_steps(), step);
}

} // namespace fenwin

namespace fenwin::backend {

void end_program() {
    if (wm::g_ended) return;
    wm::g_ended = true;
    // Nothing is drawn or activated any more, and no window procedure hears of focus,
    // activation or menus while windows go.
    auto& s = wm::state();
    s.menu.popups.clear();
    s.menu.top = nullptr;
    s.menu.bar_item = -1;
    s.focus = s.active = s.capture = nullptr;
    // Each step takes itself out if it wants to; one that fails does not stop the others.
    auto& steps = wm::exit_steps();
    while (!steps.empty()) {
        auto step = steps.back();
        steps.pop_back();
        try {
            step();
        } catch (...) {}
    }
    try {
        wm::destroy_all_windows();
    } catch (...) {}
    shut_down();
}

} // namespace fenwin::backend
