// Runs the library's start-up once when libfenplot.so is loaded and its exit procedure
// when it is unloaded. Programs that link the static libraries call
// fenplot::exports::startup() themselves (nothing here is referenced, so this object stays
// out of their links).

#include "exports/startup.h"

namespace {

[[gnu::constructor]] void load_library() {
    fenplot::exports::startup();
}

[[gnu::destructor]] void unload_library() {
    fenplot::exports::shutdown();
}

} // namespace
