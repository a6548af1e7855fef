/*
 * Builds the about dialog, attaches it to a module as a resource and runs it modally. Showing it
 * resolves the module, adds the resource if that module is the library's own, and hands control to
 * the dialog until its procedure ends it. Icon sizes are worked out in dialog units from the
 * icon's pixels, so the layout follows the base units in force when the resource is added.
 */
#include "core/about_box.h"

#include "core/current_graph.h"
#include "core/graph_record.h"
#include "core/library_module.h"

#include <fenwin/messages.h>
#include <fenwin/module.h>
#include <fenwin/window_manager.h>

namespace fenplot::core {

namespace {

// Dialog units that hold `pixels` at `base` pixels per `units` dialog units, rounded up.
int units_holding(int pixels, int base, int units) {
    if (base <= 0 || pixels <= 0) return 0;
    return (pixels * units + base - 1) / base;
}

} // namespace

fenwin::DialogTemplate about_box_template(fenwin::Size icon_pixels) {
    using fenwin::ControlType;
    // A horizontal dialog unit is a quarter of the base width and a vertical one an eighth of the
    // base height, hence the 4 and 8 below.
    fenwin::Size base = fenwin::dialog_base_units();
    int icon_width = units_holding(icon_pixels.width, base.width, 4);
    int icon_height = units_holding(icon_pixels.height, base.height, 8);
    fenwin::DialogTemplate dialog;
    dialog.caption = "About Vizbench ...";
    dialog.x = 28;
    dialog.y = 30;
    dialog.width = 168;
    dialog.height = 115;
    dialog.style = fenwin::WS_CAPTION | fenwin::WS_SYSMENU;
    dialog.controls = {
        {ControlType::CenteredText, -1, 4, 7, 83, 9, "Vizbench for Skorp"},
        {ControlType::CenteredText, -1, 6, 16, 81, 9, "fenplot team, 2026"},
        {ControlType::CenteredText, -1, 13, 29, 65, 8, "Version 1.30"},
        {ControlType::Icon, -1, 141, 23, icon_width, icon_height, "SKORP"},
        {ControlType::Icon, -1, 102, 14, icon_width, icon_height, "SKORP"},
        {ControlType::Icon, -1, 120, 6, icon_width, icon_height, "SKORP"},
        {ControlType::GrayRect, -1, 0, 44, 168, 1, ""},
        {ControlType::LeftText, about_credit_id, 7, 50, 152, 29,
         "Grown from earlier plotting and numerics routines; our thanks go to everyone who "
         "wrote and tested them."},
        {ControlType::GrayRect, -1, 1, 84, 168, 1, ""},
        {ControlType::DefPushButton, about_ok_id, 62, 92, 48, 17, "OK", fenwin::WS_TABSTOP},
    };
    return dialog;
}

bool add_about_box_resource(FwModule module) {
    if (!fenwin::is_module(module)) return false;
    // An existing resource is kept as it is, which lets every showing call this function without
    // adding a duplicate.
    if (fenwin::find_dialog_resource(module, about_box_name)) return true;
    // These dimensions stand when the module has no such icon.
    fenwin::Size icon_pixels{32, 32};
    if (const fenwin::ResourceImage* icon = fenwin::find_icon_resource(module, "SKORP"))
        icon_pixels = {icon->width, icon->height};
    return fenwin::add_dialog_resource(module, about_box_name, about_box_template(icon_pixels));
}

bool about_box_procedure(FwWindow dialog, std::uint32_t message, fenwin::WParam wparam,
                         fenwin::LParam) {
    switch (message) {
    case fenwin::WM_INITDIALOG:
        return true;
    case fenwin::WM_COMMAND: {
        // The low 16 bits of wparam carry the control id; the bits above them are masked off
        // before comparing.
        auto id = int(wparam & 0xFFFF);
        if (id == fenwin::IDOK || id == fenwin::IDCANCEL) {
            fenwin::EndDialog(dialog, 1);
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

std::intptr_t show_about_box(FwModule instance, std::string_view name) {
    FwModule module = instance ? instance : library_module();
    if (!fenwin::is_module(module)) return -1;
    // The library's module gets its about box on first use, also when a caller names that
    // module instead of passing null.
    if (module == library_module()) add_about_box_resource(module);
    // The owner is read from the current graph at the moment of the call, so whichever graph was
    // made current last decides it.
    GraphRecord* graph = current_graph();
    FwWindow owner = graph ? graph->window : nullptr;
    fenwin::DialogProc procedure = fenwin::MakeProcInstance(&about_box_procedure, module);
    std::intptr_t result = fenwin::DialogBox(module, name, owner, procedure);
    // DialogBox is modal and calls the procedure until it closes, so the instance can be released
    // only after it returns.
    fenwin::FreeProcInstance(procedure);
    return result;
}

} // namespace fenplot::core
