#pragma once

// The window manager's own state: windows, classes, the message queue, menu tracking and
// modal loops. One instance per program (fenwin is single-threaded, as its callers are).

#include <fenwin/window.h>

#include "backend.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace fenwin::wm {

struct ClassData {
    WindowClass info;
    FwModule module = nullptr;
};

// Per-window state of the built-in controls and of dialogs (controls.cpp, dialogs.cpp).
struct ControlState {
    virtual ~ControlState() = default;
};

struct WindowData {
    std::uint64_t id = 0;
    FwWindow handle = nullptr;
    std::shared_ptr<ClassData> window_class;
    WindowProc procedure = nullptr;
    std::string text;
    std::uint32_t style = 0;
    int child_id = 0;
    FwModule instance = nullptr;
    FwWindow parent = nullptr;      // children: the parent; top-level windows: the owner, if any
    std::vector<FwWindow> children; // bottom to top
    // Children: relative to the parent's client origin. Top-level windows: on the desktop.
    Rect rect;
    Rect restore_rect; // a top-level window's rect before minimising or maximising
    bool visible = false;
    bool enabled = true;
    bool minimized = false;
    bool maximized = false;
    bool destroying = false;
    std::vector<std::intptr_t> extra;
    FwMenu menu = nullptr;

    Region invalid; // client coordinates
    bool erase_pending = false;
    bool painting = false;
    std::uint64_t begin_paints = 0; // BeginPaint calls so far
    DeviceContext* paint_dc = nullptr;
    Region paint_region; // client coordinates
    std::unique_ptr<DeviceContext> own_dc;
    std::vector<std::unique_ptr<DeviceContext>> borrowed_dcs; // GetDC / BeginPaint of others

    // Top-level windows.
    std::unique_ptr<Bitmap> framebuffer;
    backend::NativeWindow* native = nullptr;
    std::uint64_t presented_count = ~std::uint64_t(0);
    bool active = false;
    // Headless, a top-level window's frame (border, caption, menu bar) is painted when its
    // pixels are first read, not each time it changes (paint_owed_frame).
    bool frame_owed = false;
    // Whole device pixels per window pixel the window is presented at, and the picture
    // presented when that is above 1 (device_picture.cpp).
    int scale = 1;
    std::unique_ptr<Bitmap> device_framebuffer;

    // A picture of the client area at its top-level's scale, and the window pixels it
    // stands for (set_window_device_picture).
    std::shared_ptr<const Bitmap> device_picture;
    std::shared_ptr<const Bitmap> device_key;
    // A smaller one over it at `overlay_origin` (set_window_device_overlay).
    std::shared_ptr<const Bitmap> overlay_picture;
    std::shared_ptr<const Bitmap> overlay_key;
    Point overlay_origin;

    std::unique_ptr<ControlState> control;

    bool is_child() const { return (style & WS_CHILD) != 0; }
};

// Raw input, as a display or a test delivers it; turned into messages when messages are
// next taken, in order.
struct InputEvent {
    enum class Kind : std::uint8_t {
        MouseMove,
        MouseButton,
        Key,
        Text,
        Resize,
        Minimize,
        Restore,
        Close,
        Expose,
        Move,
        Wheel
    };
    Kind kind = Kind::MouseMove;
    FwWindow top = nullptr;
    Point point; // window coordinates of `top`
    MouseButton button = MouseButton::Left;
    ButtonAction action = ButtonAction::Press;
    int key = 0;
    bool alt = false;
    unsigned keys = 0; // MK_SHIFT / MK_CONTROL held
    int wheel = 0;     // Wheel: the turn, wheel_delta per notch
    std::string text;
    Size size;
    std::uint32_t time = 0;
};

struct MenuItem {
    std::string text;
    std::uint16_t id = 0;
    unsigned flags = 0;
    FwMenu popup = nullptr;
};
struct MenuData {
    std::uint64_t id = 0;
    bool is_popup = false;
    std::vector<MenuItem> items;
};

// The menu being tracked: pop-ups of a window's menu bar that are open (the bar's pop-up
// first, then any pop-up opened from an item of the one before), or the menu bar selected
// from the keyboard.
struct OpenPopup {
    FwMenu menu = nullptr;
    Rect rect;                     // framebuffer coordinates
    int highlighted = -1;          // item under the pointer or the keyboard
    std::unique_ptr<Bitmap> saved; // the pixels under the pop-up
};
struct MenuTracking {
    FwWindow top = nullptr;
    int bar_item = -1; // the bar item selected
    std::vector<OpenPopup> popups;
    bool open() const { return !popups.empty(); }
};

struct State {
    std::unordered_map<std::uint64_t, std::shared_ptr<WindowData>> windows;
    std::uint64_t next_window_id = 1;
    std::vector<FwWindow> top_levels; // bottom to top
    std::map<std::pair<FwModule, std::string>, std::shared_ptr<ClassData>> classes;

    std::unordered_map<std::uint64_t, std::unique_ptr<MenuData>> menus;
    std::uint64_t next_menu_id = 1;

    std::deque<Msg> posted;
    std::deque<InputEvent> input;
    bool quit_posted = false;
    int quit_code = 0;

    FwWindow focus = nullptr;
    FwWindow active = nullptr;
    FwWindow capture = nullptr;
    FwCursor cursor = nullptr;

    // Pointer and keys.
    Point pointer;          // desktop
    unsigned buttons = 0;   // MK_ buttons held
    unsigned modifiers = 0; // MK_SHIFT / MK_CONTROL held
    bool alt_alone = false; // Alt pressed with nothing else since
    // The last button press, for double clicks.
    FwWindow last_press_window = nullptr;
    MouseButton last_press_button = MouseButton::Left;
    std::uint32_t last_press_time = 0;
    Point last_press_point;
    bool last_press_valid = false;

    MenuTracking menu;
    int send_depth = 0;
    std::uint16_t paint_serial = 0;

    std::unique_ptr<Bitmap> screen_bitmap; // GetDC(null)
    std::vector<std::unique_ptr<DeviceContext>> screen_dcs;
};

State& state();

// Handles.
WindowData* window(FwWindow handle);
std::shared_ptr<WindowData> window_ref(FwWindow handle);
MenuData* menu(FwMenu handle);
enum class MenuKind { Bar, Popup };
FwMenu new_menu(MenuKind kind);

// Geometry (windows.cpp).
struct Frame {
    int border = 0;  // frame thickness on every side
    int caption = 0; // caption height below the top frame
    int menu_bar = 0;
};
Frame frame_of(const WindowData& w);
// Client area in the window's own coordinates (0, 0 its top left corner).
Rect client_in_window(const WindowData& w);
Size client_size(const WindowData& w);
// Top-left of the client area in its top-level's framebuffer.
Point client_origin_in_framebuffer(const WindowData& w);
// The whole window in its top-level's framebuffer.
Rect window_in_framebuffer(const WindowData& w);
WindowData* top_level_of(WindowData& w);
bool is_shown(const WindowData& w); // it and its ancestors shown, its top-level not minimised
bool is_in_subtree(FwWindow window, FwWindow root);
FwWindow deepest_child_at(WindowData& top, Point framebuffer_point);
Rect desktop_rect();
// Drops the classes a module registered, for a module being destroyed; windows already
// made keep their class.
void unregister_module_classes(FwModule module);

// Painting (painting.cpp).
Region visible_region(const WindowData& w); // framebuffer coordinates, client area
void refresh_dcs(WindowData& top);
// The whole client areas of the window and its visible descendants, background erased.
void invalidate_subtree(WindowData& w);
// Whether an invalidation passes on to the children the region covers: it does for a parent
// without WS_CLIPCHILDREN.
enum class Children { Left, Covered };
Children children_of(const WindowData& w);
void invalidate_client(WindowData& w, const Region& client_region, Erase erase, Children children);
void invalidate_parent_area(WindowData& w);
FwWindow find_window_to_paint(FwWindow filter);
void draw_nonclient(WindowData& top);
// Paints the frame a headless window still owes, before anything reads or draws over it.
void paint_owed_frame(WindowData& top);
enum class CaptionButton : std::uint8_t { None, Close, Maximize, Minimize };
CaptionButton caption_button_at(const WindowData& top, Point window_point);
Rect caption_button_rect(const WindowData& top, CaptionButton button);
void draw_child_border(WindowData& w);
void release_dcs(WindowData& w);
// Shows a changed framebuffer: Now at once (after the display's next refresh), WhenDue only
// when a refresh is due (see Backend::present).
enum class Presenting { WhenDue, Now };
void present_if_changed(WindowData& top, Presenting presenting);
void present_all_due();
bool presents_pending(); // a changed framebuffer waits to be shown

// The scale a new top-level window is presented at (device_picture.cpp).
int scale_for_new_window(backend::NativeWindow* native);
// The picture presented for a top-level window: its framebuffer at scale 1, else the
// framebuffer scaled up with the device pictures of its windows over it. Null when out of
// memory.
const Bitmap* device_framebuffer(WindowData& top);
FwWindow window_of_dc(const DeviceContext* dc);

// Messages (messages.cpp).
LResult send(WindowData& w, std::uint32_t message, WParam wparam, LParam lparam);
// Takes the next message, off the queue or left on it; Wait::Block waits (on a display)
// until one comes. False when none.
enum class Removal { Keep, Remove };
enum class Wait { Return, Block };
bool fetch(Msg* msg, FwWindow filter, std::uint32_t first, std::uint32_t last, Removal removal,
           Wait wait);
void remove_messages_for(FwWindow window);
void post_input(InputEvent event);
// Set from a signal handler (fenwin_run's): waiting for messages stops, as if nothing could
// come any more, until clear_interruption.
void interrupt_waiting();
void clear_interruption();
bool waiting_interrupted();
// While set (fenwin_run's signal handlers are in place), a wait for display events returns
// now and then, so that an interruption is seen soon.
void set_waiting_interruptible(bool on);
bool waiting_interruptible();

// Input (input.cpp): one raw event into messages.
void process_input(const InputEvent& event);
void set_active(FwWindow top);

// Menus (menu_tracking.cpp).
int menu_bar_hit(WindowData& top, Point window_point);
void menu_bar_layout(WindowData& top, std::vector<Rect>& items);
void draw_menu_bar(WindowData& top);
// A pop-up opened from the keyboard starts with its first item highlighted.
enum class OpenedBy { Pointer, Keyboard };
bool menu_open_popup(WindowData& top, int bar_item, OpenedBy opened_by);
void menu_close();
bool menu_handle_mouse(const InputEvent& event, WindowData& top);
// Whether Alt is held with the key (then letters and digits open the bar's pop-ups).
enum class Alt { Up, Held };
bool menu_handle_key(int key, Alt alt, WindowData& top);

// Interface drawing shared by the non-client area, menus and controls (nonclient.cpp).
namespace ui {
constexpr Color face = rgb(192, 192, 192);
constexpr Color shadow = rgb(128, 128, 128);
constexpr Color light = rgb(255, 255, 255);
constexpr Color text = rgb(0, 0, 0);
constexpr Color grey_text = rgb(128, 128, 128);
constexpr Color caption_active = rgb(0, 0, 128);
constexpr Color caption_inactive = rgb(128, 128, 128);
constexpr Color highlight = rgb(0, 0, 128);
constexpr Color highlight_text = rgb(255, 255, 255);
constexpr Color window_background = rgb(255, 255, 255);
constexpr Color dialog_background = rgb(255, 255, 255);
Font& font();
Font& bold_font();
// The text of dialog controls; dialog units are laid out for it.
Font& dialog_font();
// Whether a '&' in a text marks the next letter as its mnemonic (dropped, the letter
// underlined) or stands for itself.
enum class Mnemonics { Literal, Underlined };
int text_width(std::string_view text, Mnemonics mnemonics, const Font& font);
// Draws text, the cell's top left at `at`.
void draw_text(DeviceContext& dc, Point at, std::string_view text, Color color, Mnemonics mnemonics,
               Font& font);
// Lines of `text` broken at spaces to fit `width`.
std::vector<std::string> wrap(std::string_view text, int width, const Font& font);
char mnemonic_of(std::string_view text);
void frame_rect(DeviceContext& dc, Rect r, Color color, int thickness = 1);
void raised_box(DeviceContext& dc, Rect r);
void sunken_box(DeviceContext& dc, Rect r);
} // namespace ui

// System classes (controls.cpp), registered on first use.
void register_system_classes();
FwModule system_module();

} // namespace fenwin::wm
