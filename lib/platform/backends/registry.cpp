#include "backend.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace fenwin::backend {

namespace {

// In order of preference; the first that can run is used unless the program or the
// environment names one.
constexpr BackendEntry entries[] = {
#ifdef FENWIN_HAVE_SDL
    {"sdl", create_sdl},
#endif
    {"headless", create_headless},
};

Backend* chosen = nullptr;

// The ending runs once, at exit (or when fenwin is unloaded), whichever backend started.
void arm_ending() {
    static bool armed = false;
    if (armed) return;
    armed = true;
    std::atexit(end_program);
}

Backend* start(std::string_view name) {
    for (const auto& entry : entries) {
        if (name == entry.name) return entry.create();
    }
    return nullptr;
}

} // namespace

bool is_started() {
    return chosen != nullptr;
}

bool choose(std::string_view name) {
    if (chosen) return name == chosen->name;
    chosen = start(name);
    if (chosen) arm_ending();
    return chosen != nullptr;
}

Backend& current() {
    if (chosen) return *chosen;
    if (const char* wanted = std::getenv("FENWIN_BACKEND"); wanted && *wanted) {
        chosen = start(wanted);
        if (!chosen)
            std::fprintf(stderr, "fenwin: backend \"%s\" cannot run here; using another\n", wanted);
    }
    for (const auto& entry : entries) {
        if (chosen) break;
        chosen = entry.create();
    }
    arm_ending();
    return *chosen;
}

void shut_down() {
    if (!chosen) return;
    Backend* ending = chosen;
    chosen = create_headless();
    if (ending != chosen && ending->shutdown) ending->shutdown();
}

} // namespace fenwin::backend
