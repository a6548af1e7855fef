#pragma once

// The program's menu bar as data: the pop-ups in order, each with its items and separators.
// The menu resource, the command list (--list) and the gallery are all made from this table,
// so they can never disagree about a command's number or text.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace fenshow {

// A menu item; command 0 marks a separator.
struct MenuEntry {
    std::uint16_t command = 0;
    std::string_view text;
    bool is_separator() const { return command == 0; }
};

struct MenuPopup {
    std::string_view title;
    std::span<const MenuEntry> entries;
};

// Name of the menu resource of the program.
inline constexpr std::string_view menu_resource_name = "VzTestMenu";

std::span<const MenuPopup> menu_popups();

// The menu text of a command, or an empty view when no item has that number.
std::string_view menu_text(std::uint16_t command);

// Every command of the menu, in menu order.
std::span<const std::uint16_t> menu_commands();

// A menu text without its mnemonic marks and trailing blanks: "&Lines" -> "Lines".
std::string plain_menu_text(std::string_view text);

// A file-name form of a command: "211-lines" for "&Lines"; letters and digits kept
// (lower-cased), every other run of characters one '-'.
std::string command_file_stem(std::uint16_t command);

} // namespace fenshow
