/*
 * Keeps the whole menu as compile-time tables, one array per pop-up, and answers questions about
 * it by walking them. The popups array ties the item arrays together in menu order, and both the
 * command list and the text lookup read from it. The command list is collected once, on first use,
 * and then kept, while a text lookup searches afresh each time. File stems come from chaining the
 * lookup, the removal of mnemonic marks and a pass that joins the words with dashes.
 */
#include "menu_table.h"

#include <array>
#include <cctype>
#include <vector>

namespace fenshow {

namespace {

// A default entry has command 0, which is what is_separator() tests, so no real item may be
// numbered 0.
constexpr MenuEntry separator{};

constexpr std::array window_entries{
    MenuEntry{203, "&Foreground mode (1)"},
    MenuEntry{204, "&AutoRedraw mode (2)"},
    MenuEntry{205, "&Background mode (3)"},
    MenuEntry{206, "&DelayRedraw mode (4)"},
    separator,
    MenuEntry{207, "Registry settings (0)"},
    MenuEntry{208, "Skorp&Light settings (1)"},
    MenuEntry{209, "&SkorpDark settings (2)"},
    MenuEntry{210, "&OldIBM settings (3)"},
    separator,
    MenuEntry{201, "Clear window"},
    MenuEntry{217, "S&mooth rendering"},
};

// The order here is the order shown, listed and rendered; numbers need not ascend, as 214 standing
// last shows.
constexpr std::array prim_entries{
    MenuEntry{211, "&Lines"},
    MenuEntry{212, "&Bitmap"},
    MenuEntry{213, "&Font (True type)"},
    MenuEntry{215, "Font &Size Variation"},
    MenuEntry{216, "Font &Orientation"},
    MenuEntry{214, "&Scroll Rectangle"},
};

constexpr std::array grap_entries{
    MenuEntry{114, "&Open axes 2D"},
    MenuEntry{115, "&Corner axes 2D (Auto Margins)"},
    MenuEntry{116, "&Boxed axes 2D (user-defined gridlines)"},
    MenuEntry{117, "Boxed axes &3D"},
    separator,
    MenuEntry{118, "No &margin "},
    MenuEntry{119, "No secondary &pips"},
    MenuEntry{120, "No &nice values"},
    separator,
    MenuEntry{122, "&Symbols and error bars"},
    MenuEntry{123, "&Titles"},
    MenuEntry{111, "&Fractal curve"},
    MenuEntry{112, "Random &view angle"},
    MenuEntry{121, "Random view angle &2"},
    MenuEntry{113, "&Animate cube"},
    MenuEntry{124, "&Log-Log graph"},
};

constexpr std::array draw_entries{
    MenuEntry{141, "&2D Curves"},
    MenuEntry{131, "&Normal Distribution"},
    MenuEntry{132, "&3D Curve"},
    separator,
    MenuEntry{133, "&Revolution"},
    MenuEntry{134, "&Contours"},
    MenuEntry{135, "&Wire Frame"},
    MenuEntry{136, "&Surface"},
    separator,
    MenuEntry{137, "&Histogram 2D"},
    MenuEntry{138, "&Fractal"},
};

constexpr std::array eval_entries{
    MenuEntry{142, "&User-defined function"},
};

constexpr std::array color_entries{
    MenuEntry{151, "&Filled contours"}, MenuEntry{152, "&Labelled contours"},
    MenuEntry{153, "&Heat map"},        MenuEntry{154, "L&egend"},
    MenuEntry{155, "&Shaded surface"},  MenuEntry{156, "&1000 x 1000 grid"},
};

constexpr std::array help_entries{
    MenuEntry{101, "&Testing Instruction"},
    MenuEntry{103, "&Brief Guide"},
    separator,
    MenuEntry{102, "&About"},
};

// Each pop-up holds only a span over its array above, which stays valid because those arrays have
// static storage. A new array of items takes effect only once it is listed here.
constexpr std::array popups{
    MenuPopup{"&Window", window_entries}, MenuPopup{"Vz&Prim", prim_entries},
    MenuPopup{"Vz&Grap", grap_entries},   MenuPopup{"Vz&Draw", draw_entries},
    MenuPopup{"Vz&Eval", eval_entries},   MenuPopup{"&Help", help_entries},
    MenuPopup{"&Colour", color_entries},
};

std::vector<std::uint16_t> collect_commands() {
    std::vector<std::uint16_t> commands;
    for (const MenuPopup& popup : popups)
        for (const MenuEntry& entry : popup.entries)
            if (!entry.is_separator()) commands.push_back(entry.command);
    return commands;
}

} // namespace

std::span<const MenuPopup> menu_popups() {
    return popups;
}

std::span<const std::uint16_t> menu_commands() {
    // Built on the first call and not changed afterwards, so the returned span stays valid for
    // callers that keep it.
    static const std::vector<std::uint16_t> commands = collect_commands();
    return commands;
}

std::string_view menu_text(std::uint16_t command) {
    // Zero would match the first separator, whose text is empty as well, so this only spares the
    // search.
    if (command == 0) return {};
    // The first match wins, so numbers must be unique across all pop-ups for each item to be
    // reachable by its number.
    for (const MenuPopup& popup : popups)
        for (const MenuEntry& entry : popup.entries)
            if (entry.command == command) return entry.text;
    return {};
}

// Mnemonic marks go first, then trailing blanks: "No &margin " becomes "No margin".
std::string plain_menu_text(std::string_view text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // "&&" stands for a literal ampersand; a single '&' marks the mnemonic.
        if (text[i] == '&') {
            // Stepping i onto the second ampersand keeps it from being read as a mark of its own,
            // so "A&&B" gives "A&B". A lone ampersand at the very end is dropped.
            if (i + 1 < text.size() && text[i + 1] == '&') plain += text[++i];
            continue;
        }
        plain += text[i];
    }
    while (!plain.empty() && plain.back() == ' ') plain.pop_back();
    return plain;
}

std::string command_file_stem(std::uint16_t command) {
    std::string stem = std::to_string(command);
    // Starts out true so that a dash parts the number from the first word. Dashes are written only
    // ahead of a kept character, so runs collapse and none trails: 203, "&Foreground mode (1)",
    // gives "203-foreground-mode-1". A number without a menu text gives just its digits.
    bool pending_dash = true;
    for (char c : plain_menu_text(menu_text(command))) {
        // isalnum and tolower are undefined for negative values, which a plain char may hold.
        auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u)) {
            if (pending_dash) stem += '-';
            stem += static_cast<char>(std::tolower(u));
            pending_dash = false;
        } else {
            pending_dash = true;
        }
    }
    return stem;
}

} // namespace fenshow
