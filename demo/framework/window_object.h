#pragma once

// Window objects: a C++ object per window whose handler tables route message numbers and
// menu command numbers to its methods. The class library's window procedure finds the
// object through the window's first extra word and looks the message up in the tables;
// messages without an entry get the default window procedure. A window still open when its
// object is destroyed is closed without the object's handlers; a derived class that wants
// its WM_DESTROY handler calls destroy() in its own destructor.

#include <fenwin/messages.h>
#include <fenwin/window_handles.h>

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

namespace fenshow {

// A message as the handlers see it. A handler that sets `result` and returns decides the
// value the window procedure gives back.
struct Message {
    FwWindow window = nullptr;
    std::uint32_t number = 0;
    fenwin::WParam wparam = 0;
    fenwin::LParam lparam = 0;
    fenwin::LResult result = 0;
};

struct WindowAttributes {
    std::string caption;
    std::string menu_name;   // menu resource of the program's module, "" for none
    std::string icon_name;   // icon resource of the program's module, "" for none
    std::uint32_t style = 0; // added to the default top-level style
    int x = 30;
    int y = 30;
    int width = 600;
    int height = 400;
};

class WindowObject {
public:
    WindowObject(std::string class_name, WindowAttributes attributes);
    virtual ~WindowObject();
    WindowObject(const WindowObject&) = delete;
    WindowObject& operator=(const WindowObject&) = delete;

    // Registers the class (once per class name), creates the window hidden, runs
    // setup_window() and shows it unless setup destroyed it. False when no window came.
    bool create();

    FwWindow handle() const { return m_handle; }
    const std::string& class_name() const { return m_class_name; }

    // The default window procedure's treatment, for handlers that want it first.
    fenwin::LResult default_handler(Message& message);

    // What the handler tables do with one message (also what sending it to the window does).
    fenwin::LResult dispatch(Message& message);

    // Destroys the window; the object stays and handle() is null afterwards.
    void destroy();

protected:
    using Handler = std::function<void(Message&)>;

    // Routes `number` to a method: on_message(WM_SIZE, &TestWindow::wm_size).
    template <typename Derived>
    void on_message(std::uint32_t number, void (Derived::*method)(Message&)) {
        m_message_table[number] = [this, method](Message& m) {
            (static_cast<Derived*>(this)->*method)(m);
        };
    }
    // Routes the WM_COMMAND with `command` as its first parameter to a method.
    template <typename Derived>
    void on_command(std::uint16_t command, void (Derived::*method)(Message&)) {
        m_command_table[command] = [this, method](Message& m) {
            (static_cast<Derived*>(this)->*method)(m);
        };
    }
    void on_command(std::uint16_t command, Handler handler) {
        m_command_table[command] = std::move(handler);
    }

    bool has_command(std::uint16_t command) const { return m_command_table.contains(command); }

    // Runs once the window exists and before it is first shown.
    virtual void setup_window() {}

private:
    static fenwin::LResult window_procedure(FwWindow window, std::uint32_t message,
                                            fenwin::WParam wparam, fenwin::LParam lparam);

    std::string m_class_name;
    WindowAttributes m_attributes;
    FwWindow m_handle = nullptr;
    std::unordered_map<std::uint32_t, Handler> m_message_table;
    std::unordered_map<std::uint16_t, Handler> m_command_table;
};

} // namespace fenshow
