#pragma once

// A backend built as a module of its own (a shared object beside libfenwin, loaded only when
// it is used): what fenwin hands the module when it starts it, in place of linking. The
// module's own copies of the few window-manager calls it makes forward through this table
// (backends/sdl/sdl_module.cpp), so the backend's code reads as if it lay inside fenwin.
//
// fenwin and its modules are built and installed together; the version and the sizes tell a
// module from another build, which then refuses to start.

#include "backend.h"
#include "window/wm.h"

#include <fenwin/cursor.h>
#include <fenwin/display.h>

#include <cstddef>

namespace fenwin::backend {

struct ModuleHost {
    int version;
    std::size_t host_size;
    std::size_t backend_size;
    std::size_t input_event_size;
    HitArea (*hit_test)(FwWindow top_level, Point window_point);
    void (*post_input)(wm::InputEvent event);
    bool (*waiting_interruptible)();
    bool (*cursor_is_system)(FwCursor cursor, SystemCursor* which);
    const ResourceImage* (*cursor_image)(FwCursor cursor);
    // The screen scale the program set (display.h), which the backend sizes windows by.
    int (*screen_scale_setting)();
};

constexpr int module_host_version = 1;

// What a module exports (its only exported name): the backend, or null when it cannot run
// here or `host` is not the one it was built for.
using ModuleEntry = Backend* (*)(const ModuleHost* host);
constexpr const char* module_entry_name = "fenwin_backend_module_start";

// The display module's file, in the folder libfenwin lies in.
constexpr const char* sdl_module_file = "libfenwin-sdl.so";

inline bool host_matches(const ModuleHost* host) {
    return host && host->version == module_host_version && host->host_size == sizeof(ModuleHost) &&
           host->backend_size == sizeof(Backend) &&
           host->input_event_size == sizeof(wm::InputEvent);
}

} // namespace fenwin::backend
