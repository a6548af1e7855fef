/*
 * Keeps one process-wide table of modules, each owning its named menus, dialogs, cursors and
 * icons. Callers hold handles made from ids, and every access turns the handle back into an id and
 * looks it up, so a destroyed module is reported as missing. Names are lowered both when stored
 * and when searched, which makes lookups ignore case. Resources are copied in, and the find
 * functions return pointers into the table that last until the module is destroyed.
 */
#include "resources/module_data.h"

#include "handle_tokens.h"
#include "window/wm.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <unordered_map>

namespace fenwin::resources {

namespace {

struct Registry {
    std::unordered_map<std::uint64_t, std::unique_ptr<ModuleData>> modules;
    // Counts upwards and is not reset, so the id of a destroyed module is not given out again; 0
    // is never issued.
    std::uint64_t next_id = 1;
    FwModule program = nullptr;
};

Registry& registry() {
    static Registry r;
    return r;
}

template <typename T>
const T* find_in(const std::map<std::string, T>& table, std::string_view name) {
    auto it = table.find(lower(name));
    return it == table.end() ? nullptr : &it->second;
}

// The sides are checked to be positive before they are cast to an unsigned type. A 32 by 32 image
// needs exactly 1024 pixels.
bool usable_image(const ResourceImage& image) {
    return image.width > 0 && image.height > 0 && image.width <= 256 && image.height <= 256 &&
           image.pixels.size() == std::size_t(image.width) * std::size_t(image.height);
}

} // namespace

std::string lower(std::string_view text) {
    std::string out(text);
    // The cast matters: std::tolower is undefined for negative values, which a plain char can
    // hold.
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool same_name(std::string_view a, std::string_view b) {
    // Comparing the sizes first avoids two string copies when the names cannot match.
    return a.size() == b.size() && lower(a) == lower(b);
}

ModuleData* module(FwModule handle) {
    if (!handle) return nullptr;
    auto& modules = registry().modules;
    auto it = modules.find(id_from_handle(handle));
    return it == modules.end() ? nullptr : it->second.get();
}

} // namespace fenwin::resources

namespace fenwin {

using resources::lower;
using resources::module;

// Returns null for an empty name or one already in use in any letter case, so names stay unique.
FwModule create_module(std::string_view name) {
    if (name.empty() || find_module(name)) return nullptr;
    auto& r = resources::registry();
    auto data = std::make_unique<resources::ModuleData>();
    data->id = r.next_id++;
    data->name = std::string(name);
    FwModule handle = handle_from_id<FwModule>(data->id);
    r.modules.emplace(data->id, std::move(data));
    return handle;
}

// The program's module is made on first request and then kept for good, since destroy_module
// refuses it.
FwModule program_module() {
    auto& r = resources::registry();
    if (!r.program) r.program = create_module("program");
    return r.program;
}

bool destroy_module(FwModule handle) {
    auto& r = resources::registry();
    // The library's own module stays too: its classes are the built-in controls.
    if (!module(handle) || handle == r.program || handle == wm::system_module()) return false;
    // The classes go first, while the module's entry still exists.
    wm::unregister_module_classes(handle);
    r.modules.erase(id_from_handle(handle));
    return true;
}

FwModule find_module(std::string_view name) {
    // The table has no useful order, but unique names mean at most one entry matches.
    for (auto& [id, data] : resources::registry().modules) {
        if (resources::same_name(data->name, name)) return handle_from_id<FwModule>(id);
    }
    return nullptr;
}

std::string module_name(FwModule handle) {
    auto* m = module(handle);
    return m ? m->name : std::string();
}

bool is_module(FwModule handle) {
    return module(handle) != nullptr;
}

bool add_menu_resource(FwModule handle, std::string_view name, const MenuTemplate& menu) {
    auto* m = module(handle);
    if (!m || name.empty()) return false;
    // Adding under an existing name replaces the old resource in place, so pointers found earlier
    // now see the new contents.
    m->menus[lower(name)] = menu;
    return true;
}

bool add_dialog_resource(FwModule handle, std::string_view name, const DialogTemplate& dialog) {
    auto* m = module(handle);
    if (!m || name.empty()) return false;
    m->dialogs[lower(name)] = dialog;
    return true;
}

bool add_cursor_resource(FwModule handle, std::string_view name, const ResourceImage& image) {
    auto* m = module(handle);
    if (!m || name.empty() || !resources::usable_image(image)) return false;
    m->cursors[lower(name)] = image;
    return true;
}

bool add_icon_resource(FwModule handle, std::string_view name, const ResourceImage& image) {
    auto* m = module(handle);
    if (!m || name.empty() || !resources::usable_image(image)) return false;
    m->icons[lower(name)] = image;
    return true;
}

const MenuTemplate* find_menu_resource(FwModule handle, std::string_view name) {
    auto* m = module(handle);
    return m ? resources::find_in(m->menus, name) : nullptr;
}

const DialogTemplate* find_dialog_resource(FwModule handle, std::string_view name) {
    auto* m = module(handle);
    return m ? resources::find_in(m->dialogs, name) : nullptr;
}

const ResourceImage* find_cursor_resource(FwModule handle, std::string_view name) {
    auto* m = module(handle);
    return m ? resources::find_in(m->cursors, name) : nullptr;
}

const ResourceImage* find_icon_resource(FwModule handle, std::string_view name) {
    auto* m = module(handle);
    return m ? resources::find_in(m->icons, name) : nullptr;
}

} // namespace fenwin
