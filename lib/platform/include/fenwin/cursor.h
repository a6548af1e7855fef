#pragma once

// Cursors and icons. System cursors come from LoadCursor with a null instance; resource
// cursors and icons from a module. Loaded cursors and icons live as long as the program
// (nothing frees them), so their handles stay valid.

#include <fenwin/handles.h>
#include <fenwin/module.h>
#include <fenwin/window_handles.h>

#include <cstdint>
#include <string_view>

#pragma GCC visibility push(default)
namespace fenwin {

enum class SystemCursor : std::uint16_t {
    Arrow = 32512,
    IBeam = 32513,
    Wait = 32514, // the hourglass
    Cross = 32515,
};
constexpr SystemCursor IDC_ARROW = SystemCursor::Arrow;
constexpr SystemCursor IDC_IBEAM = SystemCursor::IBeam;
constexpr SystemCursor IDC_WAIT = SystemCursor::Wait;
constexpr SystemCursor IDC_CROSS = SystemCursor::Cross;

FwCursor LoadCursor(FwModule instance, SystemCursor cursor);
// A module's cursor resource; null when missing.
FwCursor LoadCursor(FwModule instance, std::string_view name);
// Makes the cursor the one shown (null hides it); returns the one before.
FwCursor SetCursor(FwCursor cursor);
FwCursor GetCursor();
// Which system cursor a handle is, if it is one, and its picture otherwise.
bool cursor_is_system(FwCursor cursor, SystemCursor* which);
const ResourceImage* cursor_image(FwCursor cursor);

FwIcon LoadIcon(FwModule instance, std::string_view name);
const ResourceImage* icon_image(FwIcon icon);
// Draws the icon with its top left at x, y (transparent pixels left alone).
bool DrawIcon(FwDC dc, int x, int y, FwIcon icon);

} // namespace fenwin
#pragma GCC visibility pop
