// Starts the SDL backend from its module (libfenwin-sdl.so beside libfenwin), so that only a
// program that shows windows on a display maps SDL and the many libraries behind it. The
// module is looked for in libfenwin's own folder only (never through the environment or the
// current directory) and stays loaded to the program's end: the ending shuts it down last.
#include "backend.h"
#include "backends/module_host.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace fenwin::backend {

namespace {

const ModuleHost host = {
    module_host_version,       sizeof(ModuleHost), sizeof(Backend),
    sizeof(wm::InputEvent),    hit_test,           wm::post_input,
    wm::waiting_interruptible, cursor_is_system,   cursor_image,
    screen_scale_setting,
};

bool has_display() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

// The file this library was mapped from, as the kernel names it (an absolute path; the
// loader's own name for it may be relative to a directory the program has left since).
std::string mapped_file_of(const void* address) {
    std::ifstream maps("/proc/self/maps");
    const auto where = reinterpret_cast<std::uintptr_t>(address);
    for (std::string line; std::getline(maps, line);) {
        std::istringstream fields(line);
        std::string range, permissions, offset, device, inode, path;
        fields >> range >> permissions >> offset >> device >> inode >> path;
        const auto dash = range.find('-');
        if (dash == std::string::npos || path.empty() || path[0] != '/') continue;
        const auto low = std::stoull(range.substr(0, dash), nullptr, 16);
        const auto high = std::stoull(range.substr(dash + 1), nullptr, 16);
        if (where >= low && where < high) return path;
    }
    return {};
}

std::string own_folder() {
    const void* address = reinterpret_cast<const void*>(&create_sdl);
    Dl_info info{};
    std::string file;
    if (dladdr(address, &info) != 0 && info.dli_fname && info.dli_fname[0] == '/')
        file = info.dli_fname;
    else
        file = mapped_file_of(address);
    const auto slash = file.rfind('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

ModuleEntry load_module() {
    static ModuleEntry entry = []() -> ModuleEntry {
        const std::string folder = own_folder();
        if (folder.empty()) return nullptr;
        const std::string path = folder + sdl_module_file;
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            const char* why = dlerror();
            std::fprintf(stderr,
                         "fenwin: the display backend cannot be loaded (%s); windows stay "
                         "off the screen\n",
                         why ? why : path.c_str());
            return nullptr;
        }
        return reinterpret_cast<ModuleEntry>(dlsym(module, module_entry_name));
    }();
    return entry;
}

} // namespace

Backend* create_sdl() {
    if (!has_display()) return nullptr; // no display: SDL is never mapped
    ModuleEntry entry = load_module();
    return entry ? entry(&host) : nullptr;
}

} // namespace fenwin::backend
