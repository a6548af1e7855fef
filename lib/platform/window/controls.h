#pragma once

// The built-in controls and the dialog window class, shared by controls.cpp and
// dialogs.cpp.

#include "window/wm.h"

#include "resources/module_data.h"

namespace fenwin::wm {

// Low bits of a control's style.
constexpr unsigned button_style_push = 0;
constexpr unsigned button_style_default = 1;
constexpr unsigned static_style_left = 0;
constexpr unsigned static_style_center = 1;
constexpr unsigned static_style_right = 2;
constexpr unsigned static_style_icon = 3;
constexpr unsigned static_style_black_rect = 4;
constexpr unsigned static_style_gray_rect = 5;
constexpr unsigned static_style_black_frame = 7;
constexpr unsigned static_style_gray_frame = 8;
// A text static that shows '&' as it is rather than as a mnemonic mark.
constexpr unsigned static_style_no_prefix = 0x80;

constexpr const char* dialog_class_name = "FenwinDialog";
// Extra words of a dialog window: index 8 is free for the dialog procedure's own use.
constexpr int dialog_extra_bytes = 12;

constexpr const char* box_icon_stop = "#stop";
constexpr const char* box_icon_question = "#question";
constexpr const char* box_icon_exclamation = "#exclamation";
constexpr const char* box_icon_information = "#information";

LResult dialog_window_procedure(FwWindow handle, std::uint32_t message, WParam wparam,
                                LParam lparam);
bool edit_set_limit(FwWindow edit, std::size_t limit);
bool is_class(FwWindow handle, std::string_view name);

} // namespace fenwin::wm
