/*
 * Gives the program module its menu and icon, both built in code. The menu template is made by
 * walking the shared menu table, and the icon is computed pixel by pixel. add_program_resources()
 * looks each one up by name before adding it, so it can be called again without adding a second
 * copy.
 */
#include "menu_table.h"
#include "test_window.h"

#include <fenwin/menu.h>
#include <fenwin/module.h>

#include <cmath>
#include <string>

namespace fenshow {

namespace {

fenwin::MenuTemplate make_menu_template() {
    fenwin::MenuTemplate menu;
    for (const MenuPopup& popup : menu_popups()) {
        std::vector<fenwin::MenuItemTemplate> items;
        for (const MenuEntry& entry : popup.entries) {
            // The text goes in with its '&' marks, and as a string of its own, where the table
            // holds only views.
            if (entry.is_separator())
                items.push_back(fenwin::menu_separator());
            else
                items.push_back(fenwin::menu_item(entry.command, std::string(entry.text)));
        }
        menu.items.push_back(fenwin::menu_popup(std::string(popup.title), std::move(items)));
    }
    return menu;
}

// The program's icon, 32 by 32: a yellow ring with a red centre on a dark blue disc.
fenwin::ResourceImage make_icon() {
    fenwin::ResourceImage icon;
    icon.width = 32;
    icon.height = 32;
    // Starts fully transparent, because the loop writes only pixels less than 15.5 from the centre
    // and leaves the corners alone.
    icon.pixels.assign(32 * 32, fenwin::transparent_pixel);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // Columns and rows run from 0 to 31, so the centre lies at 15.5, between pixels. Pixel
            // (15, 15) is about 0.7 away and turns red; (0, 0) is about 21.9 away and stays
            // transparent.
            const double r = std::hypot(x - 15.5, y - 15.5);
            std::uint32_t& pixel = icon.pixels[static_cast<std::size_t>(y * 32 + x)];
            if (r < 5)
                pixel = fenwin::rgb(200, 30, 30);
            else if (r < 9)
                pixel = fenwin::rgb(0, 0, 128);
            else if (r < 12)
                pixel = fenwin::rgb(228, 228, 76);
            else if (r < 15.5)
                pixel = fenwin::rgb(0, 0, 128);
        }
    }
    return icon;
}

} // namespace

void add_program_resources() {
    FwModule module = fenwin::program_module();
    if (!fenwin::find_menu_resource(module, menu_resource_name))
        fenwin::add_menu_resource(module, menu_resource_name, make_menu_template());
    if (!fenwin::find_icon_resource(module, program_icon_name))
        fenwin::add_icon_resource(module, program_icon_name, make_icon());
}

} // namespace fenshow
