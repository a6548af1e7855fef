// Cursors and icons: system cursors, resource cursors and icons loaded from modules (kept
// for the program's life, so their handles never dangle), and the cursor shown.
#include "window/wm.h"

#include "resources/module_data.h"

#include <map>

namespace fenwin::wm {

namespace {

// Hands out cursor and icon handles that are really the addresses of objects owned by one
// program-wide table. A load finds or creates the object in a map and also enters it in a flat
// list; later uses of a handle search that list by address, so an unknown handle is recognised
// without being dereferenced. SetCursor keeps the shown cursor in the shared window state and
// passes changes to the backend, while DrawIcon paints an icon's pixels straight onto a device
// context.
struct CursorObject {
    bool system = false;
    SystemCursor which = SystemCursor::Arrow;
    ResourceImage image;
};
struct IconObject {
    ResourceImage image;
};

// The maps own the objects and the two vectors list the same pointers for handle checks. Each
// object sits behind a unique_ptr, so its address stays put as the containers grow.
struct Loaded {
    std::map<SystemCursor, std::unique_ptr<CursorObject>> system;
    std::map<std::pair<FwModule, std::string>, std::unique_ptr<CursorObject>> cursors;
    std::map<std::pair<FwModule, std::string>, std::unique_ptr<IconObject>> icons;
    std::vector<const CursorObject*> all_cursors;
    std::vector<const IconObject*> all_icons;
};

Loaded& loaded() {
    static Loaded l;
    return l;
}

const CursorObject* cursor_object(FwCursor handle) {
    for (const CursorObject* c : loaded().all_cursors) {
        if (reinterpret_cast<FwCursor>(const_cast<CursorObject*>(c)) == handle) return c;
    }
    return nullptr;
}

const IconObject* icon_object(FwIcon handle) {
    for (const IconObject* i : loaded().all_icons) {
        if (reinterpret_cast<FwIcon>(const_cast<IconObject*>(i)) == handle) return i;
    }
    return nullptr;
}

// Guards against integers cast to the enum, which would otherwise add entries to the system map.
bool is_system_cursor(SystemCursor c) {
    switch (c) {
    case SystemCursor::Arrow:
    case SystemCursor::IBeam:
    case SystemCursor::Wait:
    case SystemCursor::Cross:
        return true;
    }
    return false;
}

} // namespace

} // namespace fenwin::wm

namespace fenwin {

using namespace wm;

FwCursor LoadCursor(FwModule, SystemCursor cursor) {
    if (!is_system_cursor(cursor)) return nullptr;
    auto& l = loaded();
    auto& slot = l.system[cursor];
    if (!slot) {
        slot = std::make_unique<CursorObject>();
        slot->system = true;
        slot->which = cursor;
        l.all_cursors.push_back(slot.get());
    }
    return reinterpret_cast<FwCursor>(slot.get());
}

FwCursor LoadCursor(FwModule instance, std::string_view name) {
    FwModule module = instance ? instance : program_module();
    // Looked up before the map is touched, so an unknown name leaves no empty slot behind.
    const ResourceImage* image = find_cursor_resource(module, name);
    if (!image) return nullptr;
    auto& l = loaded();
    // The name is lowered for the key, so "Hand" and "HAND" give the same handle. The image is
    // copied on the first load only.
    auto& slot = l.cursors[{module, resources::lower(name)}];
    if (!slot) {
        slot = std::make_unique<CursorObject>();
        slot->image = *image;
        l.all_cursors.push_back(slot.get());
    }
    return reinterpret_cast<FwCursor>(slot.get());
}

FwCursor SetCursor(FwCursor cursor) {
    auto& s = state();
    FwCursor old = s.cursor;
    // An unknown handle changes nothing, but null is accepted and reaches the backend.
    if (cursor && !cursor_object(cursor)) return old;
    if (cursor == old) return old;
    s.cursor = cursor;
    auto& b = backend::current();
    if (b.set_cursor) b.set_cursor(cursor);
    return old;
}

FwCursor GetCursor() {
    return state().cursor;
}

bool cursor_is_system(FwCursor cursor, SystemCursor* which) {
    const CursorObject* c = cursor_object(cursor);
    if (!c || !c->system) return false;
    if (which) *which = c->which;
    return true;
}

// Null means either an unknown handle or a system cursor; cursor_is_system tells them apart.
const ResourceImage* cursor_image(FwCursor cursor) {
    const CursorObject* c = cursor_object(cursor);
    return c && !c->system ? &c->image : nullptr;
}

FwIcon LoadIcon(FwModule instance, std::string_view name) {
    FwModule module = instance ? instance : program_module();
    const ResourceImage* image = find_icon_resource(module, name);
    if (!image) return nullptr;
    auto& l = loaded();
    auto& slot = l.icons[{module, resources::lower(name)}];
    if (!slot) {
        slot = std::make_unique<IconObject>();
        slot->image = *image;
        l.all_icons.push_back(slot.get());
    }
    return reinterpret_cast<FwIcon>(slot.get());
}

const ResourceImage* icon_image(FwIcon icon) {
    const IconObject* i = icon_object(icon);
    return i ? &i->image : nullptr;
}

bool DrawIcon(FwDC dc, int x, int y, FwIcon icon) {
    const ResourceImage* image = icon_image(icon);
    if (!dc || !image) return false;
    for (int row = 0; row < image->height; ++row) {
        for (int col = 0; col < image->width; ++col) {
            // Pixels are stored row by row: at width 32, row 2 and column 5 give index 69.
            std::uint32_t p =
                image->pixels[std::size_t(row) * std::size_t(image->width) + std::size_t(col)];
            // Skipped pixels leave what is already on the device context showing through.
            if (p == transparent_pixel) continue;
            dc->set_pixel({x + col, y + row}, p & color_mask);
        }
    }
    return true;
}

} // namespace fenwin
