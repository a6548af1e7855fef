/*
 * Ties C++ objects to windows and routes their messages. create() passes the object through
 * CreateWindow, and WM_CREATE stores it in the window; from then on the static procedure recovers
 * it for each message and calls dispatch(). That tries the command table, then the message table,
 * then the default procedure. WM_DESTROY cuts the tie on both sides, so a null m_handle means
 * there is no live window. Handlers for messages sent during creation must be registered before
 * create().
 */
#include "framework/window_object.h"

#include <fenwin/cursor.h>
#include <fenwin/menu.h>
#include <fenwin/module.h>
#include <fenwin/window_manager.h>

namespace fenshow {

namespace {

// The object of a window lives in its first extra word.
constexpr int object_slot = 0;

WindowObject* object_of(FwWindow window) {
    return reinterpret_cast<WindowObject*>(fenwin::GetWindowLong(window, object_slot));
}

} // namespace

WindowObject::WindowObject(std::string class_name, WindowAttributes attributes)
    : m_class_name(std::move(class_name)), m_attributes(std::move(attributes)) {}

WindowObject::~WindowObject() {
    // A derived object is gone by now, so its handlers must not run for the last
    // messages: the window is detached first and gets the default treatment only.
    if (m_handle) {
        fenwin::SetWindowLong(m_handle, object_slot, 0);
        fenwin::DestroyWindow(m_handle);
        m_handle = nullptr;
    }
}

bool WindowObject::create() {
    // Calling again while the window is open changes nothing and reports success.
    if (m_handle) return true;
    FwModule module = fenwin::program_module();
    fenwin::WindowClass window_class;
    window_class.style = fenwin::CS_VREDRAW | fenwin::CS_HREDRAW;
    window_class.procedure = &WindowObject::window_procedure;
    window_class.window_extra = 4;
    window_class.instance = module;
    if (!m_attributes.icon_name.empty())
        window_class.icon = fenwin::LoadIcon(module, m_attributes.icon_name);
    window_class.cursor = fenwin::LoadCursor(nullptr, fenwin::IDC_ARROW);
    window_class.background = fenwin::rgb(255, 255, 255);
    window_class.class_name = m_class_name;
    // A second object of the same class finds it registered already; that is fine.
    fenwin::RegisterClass(window_class);

    FwMenu menu = nullptr;
    if (!m_attributes.menu_name.empty()) menu = fenwin::LoadMenu(module, m_attributes.menu_name);
    const std::uint32_t style = fenwin::WS_OVERLAPPEDWINDOW | m_attributes.style;
    FwWindow window = fenwin::CreateWindow(m_class_name, m_attributes.caption, style,
                                           m_attributes.x, m_attributes.y, m_attributes.width,
                                           m_attributes.height, nullptr, menu, module, this);
    // A menu belongs to the window only once the window exists, so after a failure it must be
    // freed here.
    if (!window) {
        if (menu) fenwin::DestroyMenu(menu);
        return false;
    }
    // WM_CREATE has stored the object and the handle already.
    setup_window();
    if (!m_handle) return false; // set-up gave up and destroyed the window
    fenwin::ShowWindow(m_handle, fenwin::SW_SHOWNORMAL);
    fenwin::UpdateWindow(m_handle);
    return true;
}

fenwin::LResult WindowObject::default_handler(Message& message) {
    return fenwin::DefWindowProc(message.window, message.number, message.wparam, message.lparam);
}

fenwin::LResult WindowObject::dispatch(Message& message) {
    if (message.number == fenwin::WM_COMMAND) {
        // Only the low 16 bits carry the command number: a wparam of 0x00010065 looks up 0x65,
        // which is 101. A command without an entry falls through to a general WM_COMMAND handler,
        // if one is registered.
        auto found = m_command_table.find(static_cast<std::uint16_t>(message.wparam & 0xFFFF));
        if (found != m_command_table.end()) {
            found->second(message);
            return message.result;
        }
    }
    auto found = m_message_table.find(message.number);
    if (found != m_message_table.end()) {
        found->second(message);
        // The result starts at 0, so a handler that leaves it alone answers 0.
        return message.result;
    }
    return default_handler(message);
}

void WindowObject::destroy() {
    if (m_handle) fenwin::DestroyWindow(m_handle); // WM_DESTROY clears m_handle
    m_handle = nullptr;
}

fenwin::LResult WindowObject::window_procedure(FwWindow window, std::uint32_t number,
                                               fenwin::WParam wparam, fenwin::LParam lparam) {
    if (number == fenwin::WM_CREATE) {
        auto* create = reinterpret_cast<const fenwin::CreateStruct*>(lparam);
        auto* object = create ? static_cast<WindowObject*>(create->create_data) : nullptr;
        if (object) {
            // Stored before the dispatch below, so that a WM_CREATE handler already runs on the
            // object and can use handle().
            fenwin::SetWindowLong(window, object_slot, reinterpret_cast<std::intptr_t>(object));
            object->m_handle = window;
        }
    }
    WindowObject* object = object_of(window);
    // Messages sent before WM_CREATE or after WM_DESTROY find no object and get the default
    // treatment.
    if (!object) return fenwin::DefWindowProc(window, number, wparam, lparam);
    Message message{window, number, wparam, lparam, 0};
    fenwin::LResult result = object->dispatch(message);
    // Cleared only after the dispatch, so a WM_DESTROY handler still sees a valid handle(). The
    // object is used here once its handler has returned, so a handler must not delete its own
    // object.
    if (number == fenwin::WM_DESTROY) {
        fenwin::SetWindowLong(window, object_slot, 0);
        object->m_handle = nullptr;
    }
    return result;
}

} // namespace fenshow
