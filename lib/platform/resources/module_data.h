#pragma once

// Modules and their resources, for the window manager's own use.

#include <fenwin/dialog.h>
#include <fenwin/menu.h>
#include <fenwin/module.h>

#include <map>
#include <string>
#include <string_view>

namespace fenwin::resources {

struct ModuleData {
    std::uint64_t id = 0;
    std::string name;
    std::map<std::string, MenuTemplate> menus; // keys in lower case
    std::map<std::string, DialogTemplate> dialogs;
    std::map<std::string, ResourceImage> cursors;
    std::map<std::string, ResourceImage> icons;
};

ModuleData* module(FwModule handle);
std::string lower(std::string_view text);
// Whether two names are the same without regard to letter case.
bool same_name(std::string_view a, std::string_view b);

} // namespace fenwin::resources
