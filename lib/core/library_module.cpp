/*
 * Looks up or creates the module once and returns that same handle afterwards.
 */
#include "core/library_module.h"

#include <fenwin/module.h>

namespace fenplot::core {

FwModule library_module() {
    // A null result is kept too, so failure is not retried.
    static FwModule module = [] {
        FwModule made = fenwin::find_module("fenplot");
        if (!made) made = fenwin::create_module("fenplot");
        if (made) fenwin::add_library_resources(made);
        return made;
    }();
    return module;
}

} // namespace fenplot::core
