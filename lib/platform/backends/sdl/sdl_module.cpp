// The display module's side of the module table: the window-manager calls the SDL backend
// makes, forwarded to the fenwin that loaded the module, and the one exported entry.
#include "backends/module_host.h"

namespace fenwin {

namespace {
const backend::ModuleHost* host = nullptr;
} // namespace

bool cursor_is_system(FwCursor cursor, SystemCursor* which) {
    return host->cursor_is_system(cursor, which);
}

const ResourceImage* cursor_image(FwCursor cursor) {
    return host->cursor_image(cursor);
}

int screen_scale_setting() {
    return host->screen_scale_setting();
}

namespace wm {
void post_input(InputEvent event) {
    host->post_input(std::move(event));
}
bool waiting_interruptible() {
    return host->waiting_interruptible();
}
} // namespace wm

namespace backend {
HitArea hit_test(FwWindow top_level, Point window_point) {
    return host->hit_test(top_level, window_point);
}
} // namespace backend

} // namespace fenwin

extern "C" __attribute__((visibility("default"))) fenwin::backend::Backend*
fenwin_backend_module_start(const fenwin::backend::ModuleHost* host) {
    if (!fenwin::backend::host_matches(host)) return nullptr;
    fenwin::host = host;
    return fenwin::backend::create_sdl();
}
