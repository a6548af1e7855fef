#pragma once

// Window classes, windows, the message queue and painting.
//
// Windows: a top-level window (no WS_CHILD) owns a framebuffer bitmap that shows its whole
// area, the frame, caption and menu bar that fenwin draws, and its client area; a child
// window lives inside its parent's client area and draws into its top-level's framebuffer.
// Window coordinates: a top-level's x, y is its place on the desktop; a child's x, y is its
// place in the parent's client area. Sizes given to CreateWindow and MoveWindow are whole
// window sizes (frame included); GetClientRect gives (0, 0, client width, client height).
// The frame is 4 pixels on each side with WS_THICKFRAME, 3 with WS_DLGFRAME, 1 with only
// WS_BORDER (children: 1 with WS_BORDER); WS_CAPTION adds a 20-pixel caption and a menu a
// 20-pixel menu bar below it.
//
// Messages: one queue per program. SendMessage calls the window procedure at once (it is
// reentrant: a procedure may send further messages, or destroy windows, while a send is
// under way). PostMessage queues. GetMessage and PeekMessage take, in this order, posted
// messages, input (mouse and keys that a backend or a test delivered), then WM_PAINT for
// a visible window with an invalid region.
//
// All calls accept null and stale handles: they do nothing and return false, 0 or null.

#include <fenwin/color.h>
#include <fenwin/geometry.h>
#include <fenwin/handles.h>
#include <fenwin/messages.h>
#include <fenwin/region.h>
#include <fenwin/window_handles.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#pragma GCC visibility push(default)
namespace fenwin {

using WindowProc = LResult (*)(FwWindow window, std::uint32_t message, WParam wparam,
                               LParam lparam);

// Class styles.
constexpr std::uint32_t CS_VREDRAW = 0x0001;
constexpr std::uint32_t CS_HREDRAW = 0x0002;
constexpr std::uint32_t CS_DBLCLKS = 0x0008; // double clicks are reported
constexpr std::uint32_t CS_OWNDC = 0x0020;   // one device context for the window's life

// Window styles.
constexpr std::uint32_t WS_OVERLAPPED = 0x00000000;
constexpr std::uint32_t WS_POPUP = 0x80000000;
constexpr std::uint32_t WS_CHILD = 0x40000000;
constexpr std::uint32_t WS_MINIMIZE = 0x20000000;
constexpr std::uint32_t WS_VISIBLE = 0x10000000;
constexpr std::uint32_t WS_DISABLED = 0x08000000;
constexpr std::uint32_t WS_CLIPSIBLINGS = 0x04000000;
constexpr std::uint32_t WS_CLIPCHILDREN = 0x02000000;
constexpr std::uint32_t WS_MAXIMIZE = 0x01000000;
constexpr std::uint32_t WS_BORDER = 0x00800000;
constexpr std::uint32_t WS_DLGFRAME = 0x00400000;
constexpr std::uint32_t WS_CAPTION = 0x00C00000; // border and dialog frame
constexpr std::uint32_t WS_SYSMENU = 0x00080000;
constexpr std::uint32_t WS_THICKFRAME = 0x00040000;
constexpr std::uint32_t WS_MINIMIZEBOX = 0x00020000;
constexpr std::uint32_t WS_MAXIMIZEBOX = 0x00010000;
constexpr std::uint32_t WS_TABSTOP = 0x00010000; // controls of a dialog
constexpr std::uint32_t WS_OVERLAPPEDWINDOW =
    WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// Position or size for CreateWindow that fenwin chooses.
constexpr int CW_USEDEFAULT = -32768;

// ShowWindow commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_RESTORE = 9;

// Indices of GetWindowLong / SetWindowLong besides the extra words (0, 4, 8, ...).
constexpr int GWL_WNDPROC = -4;
constexpr int GWL_ID = -12;
constexpr int GWL_STYLE = -16;

// A window class, registered per module: a class name is looked up first in the module
// given to CreateWindow, then among the classes fenwin registers itself ("Button",
// "Static", "Edit"). Names are compared without regard to letter case.
struct WindowClass {
    std::uint32_t style = 0; // CS_ flags
    WindowProc procedure = nullptr;
    int class_extra = 0;
    // Bytes of extra words per window. Every 4 bytes give one slot at index 0, 4, 8, ...,
    // and each slot holds a pointer-sized value (so 4 bytes hold a pointer).
    int window_extra = 0;
    FwModule instance = nullptr; // null: the program's module
    FwIcon icon = nullptr;
    FwCursor cursor = nullptr;       // null: the window sets its cursor itself
    std::optional<Color> background; // none: the background is never erased
    std::string menu_name;           // menu resource of top-level windows, "" for none
    std::string class_name;
};

// Given to WM_CREATE as the second parameter.
struct CreateStruct {
    void* create_data = nullptr;
    FwModule instance = nullptr;
    FwMenu menu = nullptr;
    FwWindow parent = nullptr;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::uint32_t style = 0;
    std::string_view caption;
    std::string_view class_name;
};

// False for a missing name or procedure, or a name already registered in the module.
bool RegisterClass(const WindowClass& window_class);
bool UnregisterClass(std::string_view class_name, FwModule instance);

// Creates a window, sends WM_CREATE (a result of -1 destroys it again and gives null), then
// WM_SIZE and WM_MOVE, and shows it when WS_VISIBLE is set. A top-level window with a null
// `menu` gets its class's menu. `child_id` is a child's control number (GetDlgCtrlID).
FwWindow CreateWindow(std::string_view class_name, std::string_view caption, std::uint32_t style,
                      int x, int y, int width, int height, FwWindow parent, FwMenu menu,
                      FwModule instance, void* create_data, int child_id = 0);
// Destroys the children first (each gets WM_DESTROY), then the window itself gets
// WM_DESTROY while its extra words are still readable; afterwards the handle is stale.
bool DestroyWindow(FwWindow window);
bool IsWindow(FwWindow window);

// Returns whether the window was visible before.
bool ShowWindow(FwWindow window, int command);
bool IsWindowVisible(FwWindow window); // it and all its ancestors are shown
bool IsIconic(FwWindow window);        // a minimised top-level window
bool BringWindowToTop(FwWindow window);
bool MoveWindow(FwWindow window, int x, int y, int width, int height, bool repaint);
// The flag of MoveWindow by name: whether the window is invalidated at its new place.
enum class Repaint : bool { No = false, Yes = true };
inline bool MoveWindow(FwWindow window, int x, int y, int width, int height, Repaint repaint) {
    return MoveWindow(window, x, y, width, height, repaint == Repaint::Yes);
}
bool GetClientRect(FwWindow window, Rect* rect);
// The whole window: a child's relative to its parent's client area, a top-level's on the
// desktop.
bool GetWindowRect(FwWindow window, Rect* rect);
bool ClientToScreen(FwWindow window, Point* point);
bool ScreenToClient(FwWindow window, Point* point);
FwWindow GetParent(FwWindow window);
FwWindow GetTopLevel(FwWindow window);
// Extra words (index 0, 4, ...) and GWL_ID / GWL_STYLE / GWL_WNDPROC. SetWindowLong returns
// the value before; both give 0 for a bad handle or index.
std::intptr_t SetWindowLong(FwWindow window, int index, std::intptr_t value);
std::intptr_t GetWindowLong(FwWindow window, int index);
int GetDlgCtrlID(FwWindow window);
FwWindow GetDlgItem(FwWindow parent, int child_id);
bool SetWindowText(FwWindow window, std::string_view text);
std::string GetWindowText(FwWindow window);
std::string GetClassName(FwWindow window);
FwModule GetWindowInstance(FwWindow window);
bool EnableWindow(FwWindow window, bool enable); // returns whether it was disabled
// The flag of EnableWindow by name: whether the window takes mouse and keyboard input.
enum class Input : bool { Disabled = false, Enabled = true };
inline bool EnableWindow(FwWindow window, Input input) {
    return EnableWindow(window, input == Input::Enabled);
}
bool IsWindowEnabled(FwWindow window);
FwWindow SetFocus(FwWindow window); // returns the window that had the focus
FwWindow GetFocus();
// Where the pointer is, on the desktop, as the input so far says.
bool GetCursorPos(Point* desktop_point);
// Whether VK_SHIFT or VK_CONTROL is held now, as the input so far says (false for other keys).
bool key_held(int virtual_key);
FwWindow GetActiveWindow();
FwWindow SetCapture(FwWindow window); // returns the window that had captured the mouse
bool ReleaseCapture();
FwWindow GetCapture();
// The topmost visible window under a desktop point, children searched. Disabled windows
// count too; the children of a disabled child are not searched.
FwWindow WindowFromPoint(Point desktop_point);

// Messages.
struct Msg {
    FwWindow window = nullptr;
    std::uint32_t message = 0;
    WParam wparam = 0;
    LParam lparam = 0;
    std::uint32_t time = 0; // milliseconds of the input clock
    Point point;            // pointer position on the desktop
};

constexpr unsigned PM_NOREMOVE = 0;
constexpr unsigned PM_REMOVE = 1;

// A null window posts a message for the program itself (GetMessage hands it out with a
// null window). False for a stale window.
bool PostMessage(FwWindow window, std::uint32_t message, WParam wparam, LParam lparam);
LResult SendMessage(FwWindow window, std::uint32_t message, WParam wparam, LParam lparam);
// Waits for a message (first..last, 0..0 = all; a window filter takes its descendants).
// False for WM_QUIT. Headless, where nothing can arrive while the program waits, it also
// gives false (as a WM_QUIT with code 0) when nothing is queued, pending or invalid.
bool GetMessage(Msg* msg, FwWindow window, std::uint32_t first, std::uint32_t last);
bool PeekMessage(Msg* msg, FwWindow window, std::uint32_t first, std::uint32_t last,
                 unsigned remove);
// Characters come as input of their own (WM_CHAR, from typing on a display or
// inject_text), so this makes nothing; it reports whether `msg` is a key-down message.
bool TranslateMessage(const Msg* msg);
LResult DispatchMessage(const Msg* msg);
void PostQuitMessage(int exit_code);
// WM_CLOSE destroys, WM_PAINT validates, WM_ERASEBKGND fills with the class background,
// WM_SETCURSOR sets the class cursor; everything else gives 0.
LResult DefWindowProc(FwWindow window, std::uint32_t message, WParam wparam, LParam lparam);

// Painting. The paint record keeps the layout programs expect: 32 bytes, the update
// rectangle (client coordinates, right and bottom left out) as four 16-bit integers at
// offset 4.
struct PaintRecord {
    std::uint16_t dc_serial = 0; // which BeginPaint this was (low 16 bits of a counter)
    std::uint16_t erase = 0;     // the background still has to be erased
    std::int16_t left = 0;
    std::int16_t top = 0;
    std::int16_t right = 0;
    std::int16_t bottom = 0;
    std::uint16_t restore = 0;
    std::uint16_t incremental_update = 0;
    std::uint8_t reserved[16] = {};
};
static_assert(sizeof(PaintRecord) == 32);
static_assert(offsetof(PaintRecord, left) == 4 && offsetof(PaintRecord, bottom) == 10);

// Hands out the window's device context clipped to its invalid region (within its visible
// region), fills the record and validates the window. Null for a bad window.
FwDC BeginPaint(FwWindow window, PaintRecord* paint);
bool EndPaint(FwWindow window, const PaintRecord* paint);
// Client coordinates; null is the whole client area. A window without WS_CLIPCHILDREN
// passes the invalidation on to the children it covers.
bool InvalidateRect(FwWindow window, const Rect* rect, bool erase);
bool InvalidateRgn(FwWindow window, const Region* region, bool erase);
// The flag of InvalidateRect by name: whether the background is erased before the paint.
enum class Erase : bool { Keep = false, Background = true };
constexpr Erase erase_if(bool erase) {
    return erase ? Erase::Background : Erase::Keep;
}
inline bool InvalidateRect(FwWindow window, const Rect* rect, Erase erase) {
    return InvalidateRect(window, rect, erase == Erase::Background);
}
bool ValidateRect(FwWindow window, const Rect* rect);
bool GetUpdateRect(FwWindow window, Rect* rect, bool erase);
// Sends WM_PAINT at once when the window has an invalid region.
bool UpdateWindow(FwWindow window);
// A device context on the window's client area, clipped to its visible region (the parts
// of children left out with WS_CLIPCHILDREN, of higher siblings with WS_CLIPSIBLINGS, and
// whatever a menu pop-up covers). A CS_OWNDC class gives the same context every time, with
// its selected objects kept; otherwise each GetDC makes one that ReleaseDC deletes. A null
// window gives a context on the screen for colour and resolution queries.
FwDC GetDC(FwWindow window);
int ReleaseDC(FwWindow window, FwDC dc);

} // namespace fenwin
#pragma GCC visibility pop
