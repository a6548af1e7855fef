#include "core/about_box.h"

#include "core/current_graph.h"
#include "core/graph_record.h"
#include "window/graph_window.h"

#include <fenwin/messages.h>
#include <fenwin/module.h>
#include <fenwin/window_manager.h>

namespace fenplot::core {

fenwin::DialogTemplate about_box_template() {
    using fenwin::ControlType;
    fenwin::DialogTemplate dialog;
    dialog.caption = "About Vizbench ...";
    dialog.x = 28;
    dialog.y = 30;
    dialog.width = 168;
    dialog.height = 115;
    dialog.style = fenwin::WS_CAPTION | fenwin::WS_SYSMENU;
    dialog.controls = {
        {ControlType::CenteredText, -1, 4, 7, 83, 9, "Vizbench for Skorp"},
        {ControlType::CenteredText, -1, 6, 16, 81, 9, "by the fenplot team, 2026"},
        {ControlType::CenteredText, -1, 13, 29, 65, 8, "Version 1.30"},
        {ControlType::Icon, -1, 141, 23, 0, 0, "SKORP"},
        {ControlType::Icon, -1, 102, 14, 0, 0, "SKORP"},
        {ControlType::Icon, -1, 120, 6, 0, 0, "SKORP"},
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
    if (fenwin::find_dialog_resource(module, about_box_name)) return true;
    return fenwin::add_dialog_resource(module, about_box_name, about_box_template());
}

bool about_box_procedure(FwWindow dialog, std::uint32_t message, fenwin::WParam wparam,
                         fenwin::LParam) {
    switch (message) {
    case fenwin::WM_INITDIALOG:
        return true;
    case fenwin::WM_COMMAND: {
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
    if (!instance) add_about_box_resource(module);
    GraphRecord* graph = current_graph();
    FwWindow owner = graph ? graph->window : nullptr;
    fenwin::DialogProc procedure = fenwin::MakeProcInstance(&about_box_procedure, module);
    std::intptr_t result = fenwin::DialogBox(module, name, owner, procedure);
    fenwin::FreeProcInstance(procedure);
    return result;
}

} // namespace fenplot::core
