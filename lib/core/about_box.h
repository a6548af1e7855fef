#pragma once

// The library's about box: the dialog "ABOUTBOX" of the library's module and the dialog
// procedure that closes it.

#include <fenwin/dialog.h>
#include <fenwin/window_handles.h>

#include <string_view>

namespace fenplot::core {

constexpr std::string_view about_box_name = "ABOUTBOX";

// Control ids of the about box: the OK button and the credit text.
constexpr int about_ok_id = 1;
constexpr int about_credit_id = 3;

// The template of the library's about box, in dialog units. Icon controls show their icon
// from the control's top left corner and clip it to the control, so each gets the size
// that holds an icon of `icon_pixels` at the dialog's base units.
fenwin::DialogTemplate about_box_template(fenwin::Size icon_pixels = {32, 32});
// Adds "ABOUTBOX" to the module unless the module has it already, its icons sized for the
// module's "SKORP"; false for a bad module.
bool add_about_box_resource(FwModule module);

// Initialisation returns true (the dialog sets the focus); a command from OK or Cancel
// ends the dialog with result 1; everything else is left to the dialog.
bool about_box_procedure(FwWindow dialog, std::uint32_t message, fenwin::WParam wparam,
                         fenwin::LParam lparam);

// Shows the named dialog of `instance` (null: the library's module) as a modal dialog owned
// by the current graph's window, or by no window without a current graph; returns when it
// closes. The library's module gets its about box on first use. Returns the dialog's result,
// -1 when the module or the dialog does not exist.
std::intptr_t show_about_box(FwModule instance, std::string_view name);

} // namespace fenplot::core
