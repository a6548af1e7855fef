#pragma once

// Modules: a program, the library, or any other unit that owns window classes and named
// resources (menus, dialog templates, cursors, icons). Resource names are compared without
// regard to letter case ("AboutBox" finds "ABOUTBOX").

#include <fenwin/color.h>
#include <fenwin/window_handles.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#pragma GCC visibility push(default)
namespace fenwin {

struct MenuTemplate;
struct DialogTemplate;

// Pixels of a cursor or icon resource: colours (0x00BBGGRR), rows top to bottom, with
// `transparent_pixel` where the picture lets the background through.
constexpr std::uint32_t transparent_pixel = 0xFF000000u;
struct ResourceImage {
    int width = 0;
    int height = 0;
    int hot_x = 0; // cursors: the point that is the pointer position
    int hot_y = 0;
    std::vector<std::uint32_t> pixels;
};

// The program's own module, made on first use (what a null instance means to
// CreateWindow and RegisterClass).
FwModule program_module();
// A new, empty module; null for an empty name or a name already in use.
FwModule create_module(std::string_view name);
// Destroys a module, its classes and resources; the program's module and the library's
// own stay. Windows already made of its classes keep them.
bool destroy_module(FwModule module);
FwModule find_module(std::string_view name);
std::string module_name(FwModule module);
bool is_module(FwModule module);

// Adding a resource replaces one of the same kind and name. False for a bad module, an
// empty name or an image without pixels.
bool add_menu_resource(FwModule module, std::string_view name, const MenuTemplate& menu);
bool add_dialog_resource(FwModule module, std::string_view name, const DialogTemplate& dialog);
bool add_cursor_resource(FwModule module, std::string_view name, const ResourceImage& image);
bool add_icon_resource(FwModule module, std::string_view name, const ResourceImage& image);

// Null when missing. The pointers stay valid until the resource is replaced or the module
// destroyed.
const MenuTemplate* find_menu_resource(FwModule module, std::string_view name);
const DialogTemplate* find_dialog_resource(FwModule module, std::string_view name);
const ResourceImage* find_cursor_resource(FwModule module, std::string_view name);
const ResourceImage* find_icon_resource(FwModule module, std::string_view name);

// The library's own pictures: the icon "SKORP" and the cursors "VzHand", "VZARROW" and
// "VZGHOST", added to `module` (the library calls it on its module at start-up).
bool add_library_resources(FwModule module);

} // namespace fenwin
#pragma GCC visibility pop
