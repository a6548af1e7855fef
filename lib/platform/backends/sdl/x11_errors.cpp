// On X11, SDL wakes its own wait by sending an event to one of the program's windows
// through a second connection to the server. Requests on two connections are not ordered:
// when that window is destroyed just after (the user closed it), the server may see the
// destroy first and answer the wake-up with BadWindow, and Xlib's default handler would
// end the program. While the video runs on X11 a handler ignores BadWindow and BadDrawable
// about windows already destroyed here, and hands every other error to the one before it.
// libX11 is SDL's, already loaded: nothing more is linked.
//
// The handler is set before SDL's video starts: SDL keeps the handler it finds and puts it
// back when it quits, before it closes its connections, which is when a late error is read.
#include "x11_errors.h"

#include <SDL_syswm.h>

#include <dlfcn.h>

#include <mutex>
#include <set>
#include <string>

namespace fenwin::backend::x11_errors {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler);

void* library = nullptr;
SetErrorHandler set_error_handler = nullptr;
ErrorHandler previous = nullptr;
std::mutex destroyed_lock;
std::set<unsigned long> destroyed;

int on_error(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow || error->error_code == BadDrawable) {
        std::lock_guard<std::mutex> hold(destroyed_lock);
        if (destroyed.count(error->resourceid)) return 0;
    }
    return previous ? previous(display, error) : 0;
}

} // namespace

void install() {
    if (set_error_handler) return;
    library = dlopen("libX11.so.6", RTLD_NOLOAD | RTLD_NOW);
    if (!library) return;
    set_error_handler = reinterpret_cast<SetErrorHandler>(dlsym(library, "XSetErrorHandler"));
    if (!set_error_handler) {
        dlclose(library);
        library = nullptr;
        return;
    }
    previous = set_error_handler(on_error);
}

void destroying(SDL_Window* window) {
    if (!set_error_handler || !window) return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        std::lock_guard<std::mutex> hold(destroyed_lock);
        destroyed.insert(info.info.x11.window);
    }
}

void started() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::string(driver) != "x11") uninstall();
}

// After SDL_Quit closed the connections (no error can come any more), or when the video
// does not run on X11. A handler someone else set in the meantime stays.
void uninstall() {
    if (!set_error_handler) return;
    const ErrorHandler current = set_error_handler(previous);
    if (current != on_error) set_error_handler(current);
    set_error_handler = nullptr;
    dlclose(library);
    library = nullptr;
    std::lock_guard<std::mutex> hold(destroyed_lock);
    destroyed.clear();
}

#else

void install() {}
void started() {}
void destroying(SDL_Window*) {}
void uninstall() {}

#endif

} // namespace fenwin::backend::x11_errors
