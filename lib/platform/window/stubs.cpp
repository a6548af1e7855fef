// Placeholder bodies until the window manager lands: every call fails cleanly.
#include <fenwin/fenwin.h>
#include <fenwin/window.h>

namespace fenwin {
// windows.cpp defines this function with the same signature, and a program may hold only one
// definition, so the two files cannot be linked together.
bool RegisterClass(const WindowClass&) {
    return false;
}
bool UnregisterClass(std::string_view, FwModule) {
    return false;
}
// A null handle tells the caller that no window exists; no WM_CREATE is sent and create_data is
// not looked at.
FwWindow CreateWindow(std::string_view, std::string_view, std::uint32_t, int, int, int, int,
                      FwWindow, FwMenu, FwModule, void*, int) {
    return nullptr;
}
bool DestroyWindow(FwWindow) {
    return false;
}
bool IsWindow(FwWindow) {
    return false;
}
bool ShowWindow(FwWindow, int) {
    return false;
}
bool IsWindowVisible(FwWindow) {
    return false;
}
bool IsIconic(FwWindow) {
    return false;
}
bool BringWindowToTop(FwWindow) {
    return false;
}
bool MoveWindow(FwWindow, int, int, int, int, bool) {
    return false;
}
// The rectangle is left unwritten, so callers have to test the result before reading it.
bool GetClientRect(FwWindow, Rect*) {
    return false;
}
bool GetWindowRect(FwWindow, Rect*) {
    return false;
}
bool ClientToScreen(FwWindow, Point*) {
    return false;
}
bool ScreenToClient(FwWindow, Point*) {
    return false;
}
FwWindow GetParent(FwWindow) {
    return nullptr;
}
FwWindow GetTopLevel(FwWindow) {
    return nullptr;
}
// Zero can also be a genuine old value, so a caller cannot tell failure from it here.
std::intptr_t SetWindowLong(FwWindow, int, std::intptr_t) {
    return 0;
}
std::intptr_t GetWindowLong(FwWindow, int) {
    return 0;
}
int GetDlgCtrlID(FwWindow) {
    return 0;
}
FwWindow GetDlgItem(FwWindow, int) {
    return nullptr;
}
bool SetWindowText(FwWindow, std::string_view) {
    return false;
}
// An empty string is also what a window without text would give.
std::string GetWindowText(FwWindow) {
    return {};
}
std::string GetClassName(FwWindow) {
    return {};
}
FwModule GetWindowInstance(FwWindow) {
    return nullptr;
}
bool EnableWindow(FwWindow, bool) {
    return false;
}
bool IsWindowEnabled(FwWindow) {
    return false;
}
FwWindow SetFocus(FwWindow) {
    return nullptr;
}
FwWindow GetFocus() {
    return nullptr;
}
FwWindow GetActiveWindow() {
    return nullptr;
}
FwWindow SetCapture(FwWindow) {
    return nullptr;
}
bool ReleaseCapture() {
    return false;
}
FwWindow GetCapture() {
    return nullptr;
}
FwWindow WindowFromPoint(Point) {
    return nullptr;
}
bool PostMessage(FwWindow, std::uint32_t, WParam, LParam) {
    return false;
}
// No procedure runs, and 0 is also an ordinary message result.
LResult SendMessage(FwWindow, std::uint32_t, WParam, LParam) {
    return 0;
}
// False is what ends a message loop of the form while (GetMessage(...)), so a program leaves its
// loop at once instead of spinning. The message structure is not filled in.
bool GetMessage(Msg*, FwWindow, std::uint32_t, std::uint32_t) {
    return false;
}
// Looks like an empty queue to a caller that polls.
bool PeekMessage(Msg*, FwWindow, std::uint32_t, std::uint32_t, unsigned) {
    return false;
}
bool TranslateMessage(const Msg*) {
    return false;
}
LResult DispatchMessage(const Msg*) {
    return 0;
}
// There is nothing to record, since GetMessage already returns false without it.
void PostQuitMessage(int) {}
LResult DefWindowProc(FwWindow, std::uint32_t, WParam, LParam) {
    return 0;
}
// The paint record stays unwritten along with the null context, so neither may be used.
FwDC BeginPaint(FwWindow, PaintRecord*) {
    return nullptr;
}
bool EndPaint(FwWindow, const PaintRecord*) {
    return false;
}
bool InvalidateRect(FwWindow, const Rect*, bool) {
    return false;
}
bool InvalidateRgn(FwWindow, const Region*, bool) {
    return false;
}
bool ValidateRect(FwWindow, const Rect*) {
    return false;
}
// The same answer as for a window with nothing to repaint; the rectangle is not touched.
bool GetUpdateRect(FwWindow, Rect*, bool) {
    return false;
}
bool UpdateWindow(FwWindow) {
    return false;
}
FwDC GetDC(FwWindow) {
    return nullptr;
}
// Zero means nothing was released, which agrees with GetDC handing out no context.
int ReleaseDC(FwWindow, FwDC) {
    return 0;
}

FwMenu CreateMenu() {
    return nullptr;
}
FwMenu CreatePopupMenu() {
    return nullptr;
}
bool DestroyMenu(FwMenu) {
    return false;
}
bool IsMenu(FwMenu) {
    return false;
}
FwMenu LoadMenu(FwModule, std::string_view) {
    return nullptr;
}
FwMenu LoadMenuIndirect(const MenuTemplate&) {
    return nullptr;
}
FwMenu GetMenu(FwWindow) {
    return nullptr;
}
bool SetMenu(FwWindow, FwMenu) {
    return false;
}
void DrawMenuBar(FwWindow) {}
FwMenu GetSubMenu(FwMenu, int) {
    return nullptr;
}
// Returns -1 because 0 would read as a valid menu that happens to be empty.
int GetMenuItemCount(FwMenu) {
    return -1;
}
// Returns -1 because 0 could be the identifier of a real item.
int GetMenuItemID(FwMenu, int) {
    return -1;
}
// The earlier state of an item may be 0 when no flag is set, so failure is reported as -1.
// EnableMenuItem and GetMenuState follow the same rule.
int CheckMenuItem(FwMenu, unsigned, unsigned) {
    return -1;
}
int EnableMenuItem(FwMenu, unsigned, unsigned) {
    return -1;
}
int GetMenuState(FwMenu, unsigned, unsigned) {
    return -1;
}
std::string GetMenuString(FwMenu, unsigned, unsigned) {
    return {};
}
bool AppendMenu(FwMenu, unsigned, std::uintptr_t, std::string_view) {
    return false;
}
bool InsertMenu(FwMenu, unsigned, unsigned, std::uintptr_t, std::string_view) {
    return false;
}
bool ModifyMenu(FwMenu, unsigned, unsigned, std::uintptr_t, std::string_view) {
    return false;
}
bool DeleteMenu(FwMenu, unsigned, unsigned) {
    return false;
}
bool RemoveMenu(FwMenu, unsigned, unsigned) {
    return false;
}
bool OpenMenuPopup(FwWindow, int) {
    return false;
}
// Positions count from zero, so -1 cannot be mistaken for the first menu.
int OpenMenuPosition(FwWindow) {
    return -1;
}

// Null here agrees with is_module, which accepts no handle.
FwModule program_module() {
    return nullptr;
}
FwModule create_module(std::string_view) {
    return nullptr;
}
bool destroy_module(FwModule) {
    return false;
}
FwModule find_module(std::string_view) {
    return nullptr;
}
std::string module_name(FwModule) {
    return {};
}
bool is_module(FwModule) {
    return false;
}
bool add_menu_resource(FwModule, std::string_view, const MenuTemplate&) {
    return false;
}
bool add_dialog_resource(FwModule, std::string_view, const DialogTemplate&) {
    return false;
}
bool add_cursor_resource(FwModule, std::string_view, const ResourceImage&) {
    return false;
}
bool add_icon_resource(FwModule, std::string_view, const ResourceImage&) {
    return false;
}
// The resource lookups return pointers, so callers must test for null before they read the
// template or image.
const MenuTemplate* find_menu_resource(FwModule, std::string_view) {
    return nullptr;
}
const DialogTemplate* find_dialog_resource(FwModule, std::string_view) {
    return nullptr;
}
const ResourceImage* find_cursor_resource(FwModule, std::string_view) {
    return nullptr;
}
const ResourceImage* find_icon_resource(FwModule, std::string_view) {
    return nullptr;
}
bool add_library_resources(FwModule) {
    return false;
}

FwCursor LoadCursor(FwModule, SystemCursor) {
    return nullptr;
}
FwCursor LoadCursor(FwModule, std::string_view) {
    return nullptr;
}
// Null reads as if no cursor had been set before; the one passed in is not remembered, and
// GetCursor stays null.
FwCursor SetCursor(FwCursor) {
    return nullptr;
}
FwCursor GetCursor() {
    return nullptr;
}
// The output parameter is not written, so its earlier content remains.
bool cursor_is_system(FwCursor, SystemCursor*) {
    return false;
}
const ResourceImage* cursor_image(FwCursor) {
    return nullptr;
}
FwIcon LoadIcon(FwModule, std::string_view) {
    return nullptr;
}
const ResourceImage* icon_image(FwIcon) {
    return nullptr;
}
bool DrawIcon(FwDC, int, int, FwIcon) {
    return false;
}

// Gives a usable non-zero size instead of a failure value, so layout code that scales or divides
// by it still gets sensible numbers.
Size dialog_base_units() {
    return {6, 13};
}
// Hands back the very pointer it was given, so the result can be called directly. This is why
// FreeProcInstance has nothing to release.
DialogProc MakeProcInstance(DialogProc procedure, FwModule) {
    return procedure;
}
void FreeProcInstance(DialogProc) {}
// Returns -1 because 0 could be a result that a dialog passed to EndDialog.
std::intptr_t DialogBox(FwModule, std::string_view, FwWindow, DialogProc) {
    return -1;
}
std::intptr_t DialogBoxParam(FwModule, std::string_view, FwWindow, DialogProc, LParam) {
    return -1;
}
std::intptr_t DialogBoxIndirect(const DialogTemplate&, FwModule, FwWindow, DialogProc, LParam) {
    return -1;
}
bool EndDialog(FwWindow, std::intptr_t) {
    return false;
}
bool SetDlgItemText(FwWindow, int, std::string_view) {
    return false;
}
std::string GetDlgItemText(FwWindow, int) {
    return {};
}
bool set_edit_limit(FwWindow, std::size_t) {
    return false;
}
// Answers at once as though the user had pressed OK, without showing anything. Code that waits for
// an acknowledgement goes on; code that asks a question gets IDOK too.
int MessageBox(FwWindow, std::string_view, std::string_view, unsigned) {
    return IDOK;
}
// False reads like a cancelled dialog, and the caller's string keeps its content.
bool InputDialog(FwWindow, std::string_view, std::string_view, std::string&, std::size_t) {
    return false;
}
// The responder is dropped without being called, since no dialog is run here.
void set_modal_responder(ModalResponder) {}

std::size_t GetFreeSpace(unsigned) {
    return 0;
}
std::size_t GlobalCompact(std::size_t) {
    return 0;
}
TimeOfDay time_of_day() {
    return {};
}
std::int32_t hundredths_since_midnight() {
    return 0;
}
// The source is discarded, so time_of_day goes on returning its value-initialised result.
void set_time_of_day_source(std::function<TimeOfDay()>) {}
// The count stands still, so the difference between two readings is 0.
std::uint32_t GetTickCount() {
    return 0;
}

// Refuses each name, including the one that backend_name reports.
bool use_backend(std::string_view) {
    return false;
}
// The view refers to a string literal, which lives as long as the program, so callers may keep it.
std::string_view backend_name() {
    return "headless";
}
bool backend_presents() {
    return false;
}
bool inject_mouse_move(FwWindow, int, int, unsigned, std::uint32_t) {
    return false;
}
bool inject_mouse_button(FwWindow, MouseButton, ButtonAction, int, int, unsigned, std::uint32_t) {
    return false;
}
bool inject_click(FwWindow, int, int, MouseButton) {
    return false;
}
bool inject_window_mouse(FwWindow, int, int, int, std::uint32_t) {
    return false;
}
bool inject_key(int, ButtonAction, bool) {
    return false;
}
bool inject_key_press(int, bool) {
    return false;
}
bool inject_text(std::string_view) {
    return false;
}
bool inject_resize(FwWindow, int, int) {
    return false;
}
bool inject_minimize(FwWindow) {
    return false;
}
bool inject_restore(FwWindow) {
    return false;
}
bool inject_close(FwWindow) {
    return false;
}
int pump_messages() {
    return 0;
}
// Callers own the bitmap through the pointer and must test it for null first.
std::unique_ptr<Bitmap> read_window_pixels(FwWindow, Area) {
    return nullptr;
}
bool save_window_png(FwWindow, const std::string&, Area) {
    return false;
}
void present_window_now(FwWindow) {}
void present_dc_now(FwDC) {}
} // namespace fenwin

extern "C" {
int fenwin_use_headless(void) {
    return 0;
}
// The text is a literal with static lifetime: C callers may keep the pointer and must not free it.
const char* fenwin_backend_name(void) {
    return "headless";
}
FwWindow fenwin_create_main_window(const char*, int, int, fenwin_procedure) {
    return nullptr;
}
int fenwin_destroy_window(FwWindow) {
    return 0;
}
int fenwin_is_window(FwWindow) {
    return 0;
}
intptr_t fenwin_default_procedure(FwWindow, uint32_t, uintptr_t, intptr_t) {
    return 0;
}
intptr_t fenwin_send_message(FwWindow, uint32_t, uintptr_t, intptr_t) {
    return 0;
}
int fenwin_post_message(FwWindow, uint32_t, uintptr_t, intptr_t) {
    return 0;
}
void fenwin_post_quit(int) {}
// Returns immediately instead of waiting for messages.
int fenwin_run(void) {
    return 0;
}
int fenwin_pump(void) {
    return 0;
}
int fenwin_inject_mouse_move(FwWindow, int, int) {
    return 0;
}
int fenwin_inject_mouse_button(FwWindow, int, int, int, int) {
    return 0;
}
int fenwin_inject_click(FwWindow, int, int) {
    return 0;
}
int fenwin_inject_key(int, int) {
    return 0;
}
int fenwin_inject_text(const char*) {
    return 0;
}
int fenwin_inject_client_size(FwWindow, int, int) {
    return 0;
}
int fenwin_inject_close(FwWindow) {
    return 0;
}
// Neither output is written, so C callers have to check the result before reading the sizes.
int fenwin_client_size(FwWindow, int*, int*) {
    return 0;
}
// The caller's buffer is left as it was.
int fenwin_read_pixels(FwWindow, uint32_t*, int, int) {
    return 0;
}
// All bits are set, which keeps this result apart from a pixel value of 0.
uint32_t fenwin_pixel(FwWindow, int, int) {
    return 0xFFFFFFFFu;
}
int fenwin_save_png(FwWindow, const char*) {
    return 0;
}
int fenwin_invalidate(FwWindow) {
    return 0;
}
}
