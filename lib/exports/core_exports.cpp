// Exports of the library frame: debug box, version, memory test, colours.

#include "core/debug_box.h"
#include "core/library_state.h"
#include "core/version.h"
#include "exports/guard.h"
#include "window/colors.h"

#include <fenplot.h>

#include <cstring>

using namespace fenplot;

extern "C" {

void DEBUG(const VZPSTRING* message) {
    // The public string is read in place through the cast, so VZPSTRING has to keep the layout of
    // core::PString.
    exports::guarded(
        [&] { core::Debug(core::view_of(reinterpret_cast<const core::PString*>(message))); });
}

void SETDEBUGMODE(uint16_t on) {
    // Just the low byte counts: 0x0001 turns the mode on, 0x0100 turns it off.
    core::set_debug_mode((on & 0xFF) != 0);
}

int16_t VZGETVERSION(void) {
    return core::library_version;
}

uint16_t VZLOWMEMORY(void) {
    // An exception gives 0, the same answer as enough memory.
    return exports::guarded(uint16_t(0), [] { return uint16_t(core::is_low_memory() ? 1 : 0); });
}

VZCOLOR VZRGB(int16_t red, int16_t green, int16_t blue, int16_t nearest) {
    return exports::guarded(VZCOLOR(0),
                            [&] { return window::make_rgb(red, green, blue, nearest); });
}

void VZGETCOLORSET(VZCOLOR* colors) {
    if (!colors) return;
    const auto& standard = core::library_state().standard_colors;
    // Copies the whole standard set, so the caller's array must have room for standard.size()
    // colours.
    std::memcpy(colors, standard.data(), sizeof(VZCOLOR) * standard.size());
}

} // extern "C"
