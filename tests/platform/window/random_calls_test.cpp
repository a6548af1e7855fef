// Seeded random sequences of window-manager calls on live, stale and null handles: every
// call must end cleanly (run under the sanitizers, this finds lifetime faults).
#include "window/window_fixture.h"

#include <random>

namespace fenwin::testing {
namespace {

using RandomWindowCalls = WindowTest;

// Destroys windows from inside their own messages now and then.
LResult unruly(FwWindow window, std::uint32_t message, WParam wparam, LParam lparam) {
    // The message still goes on to DefWindowProc below, now with the handle of a destroyed window.
    if (message == WM_USER + 7) DestroyWindow(window);
    // Bit 0 of the extra bytes is set at random when the window is made. Windows with the bit
    // paint themselves, the others leave WM_PAINT to DefWindowProc.
    if (message == WM_PAINT && (GetWindowLong(window, 0) & 1)) {
        PaintRecord record;
        FwDC dc = BeginPaint(window, &record);
        if (dc) dc->fill_rect({0, 0, 1000, 1000}, rgb(1, 2, 3), RasterMode::Copy);
        EndPaint(window, &record);
        return 0;
    }
    return DefWindowProc(window, message, wparam, lparam);
}

TEST_F(RandomWindowCalls, SeededRunsEndCleanly) {
    WindowClass c;
    c.class_name = "Unruly";
    c.procedure = unruly;
    // Room for the one long at offset 0 that unruly reads. Both classes get it, since c is reused
    // for the second.
    c.window_extra = 4;
    c.style = CS_DBLCLKS;
    RegisterClass(c); // an earlier test in this process may have registered it
    c.class_name = "UnrulyOwn";
    c.style = CS_OWNDC;
    RegisterClass(c);
    // Answers every modal request with a default answer, so the MessageBox calls below need no
    // user.
    set_modal_responder([](const ModalRequest&) { return ModalAnswer{}; });
    MenuTemplate menu{
        {menu_popup("&A", {menu_item(1, "&One"), menu_separator(), menu_item(2, "&Two")}),
         menu_popup("&B", {menu_item(3, "&Three")})}};
    for (unsigned seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        // The generator starts afresh for each seed, so a failing seed, named by the trace, can be
        // replayed with the same build.
        std::mt19937 rng(seed);
        // Gives 0 to n - 1; n must be above zero.
        auto pick = [&](int n) { return int(rng() % unsigned(n)); };
        // The null entry is never removed and neither are destroyed windows, so later steps pick
        // null, live and stale handles alike.
        std::vector<FwWindow> handles{nullptr};
        for (int step = 0; step < 3000; ++step) {
            FwWindow w = handles[std::size_t(pick(int(handles.size())))];
            int x = pick(300) - 50, y = pick(300) - 50;
            // Making windows has two of the sixteen values. Only 15 reaches the default, so
            // messages pile up for about sixteen steps between pumps.
            switch (pick(16)) {
            case 0:
            case 1: {
                // A child needs a non-null parent, though that parent may already be destroyed.
                // Widths and heights below may be 0.
                bool child = w && pick(3) != 0;
                std::uint32_t style = (pick(2) ? WS_VISIBLE : 0) | (pick(2) ? WS_CLIPCHILDREN : 0) |
                                      (pick(2) ? WS_CLIPSIBLINGS : 0) | (pick(2) ? WS_BORDER : 0);
                FwWindow made =
                    child ? CreateWindow(pick(2) ? "Unruly" : "UnrulyOwn", "", WS_CHILD | style, x,
                                         y, pick(200), pick(200), w, nullptr, nullptr, nullptr)
                          : CreateWindow("Unruly", "t", WS_OVERLAPPEDWINDOW | style, x, y,
                                         pick(400), pick(300), nullptr,
                                         pick(2) ? LoadMenuIndirect(menu) : nullptr, nullptr,
                                         nullptr);
                if (made) {
                    handles.push_back(made);
                    m_windows.push_back(made);
                    SetWindowLong(made, 0, pick(2));
                }
                break;
            }
            case 2:
                DestroyWindow(w);
                break;
            case 3:
                ShowWindow(w, pick(10));
                break;
            case 4:
                // Sizes run from -20 to 479, so negative and zero ones occur.
                MoveWindow(w, x, y, pick(500) - 20, pick(500) - 20, pick(2));
                break;
            case 5: {
                // The rectangle is empty when either pick gives 0, and may lie partly or wholly
                // outside the window.
                Rect r{x, y, x + pick(100), y + pick(100)};
                InvalidateRect(w, pick(2) ? &r : nullptr, pick(2));
                break;
            }
            case 6:
                inject_click(w, x, y, MouseButton(pick(3)));
                break;
            case 7:
                inject_key_press(pick(2) ? 'A' + pick(3) : VK_DOWN + pick(2), pick(2));
                break;
            case 8:
                // Posted, so the window is destroyed later, during some pump, when other steps may
                // have changed or destroyed it.
                PostMessage(w, WM_USER + 7, 0, 0);
                break;
            case 9:
                // Sent, so when pick gives 7 the window is destroyed before SendMessage returns.
                SendMessage(w, WM_USER + pick(8), 0, 0);
                break;
            case 10: {
                FwDC dc = GetDC(w);
                if (dc) dc->fill_rect({0, 0, 50, 50}, rgb(9, 9, 9), RasterMode::Copy);
                // Reached with a null context too, when GetDC gave none.
                ReleaseDC(w, dc);
                break;
            }
            case 11:
                BringWindowToTop(w);
                SetFocus(w);
                if (pick(4) == 0) SetCapture(w);
                if (pick(4) == 0) ReleaseCapture();
                break;
            case 12:
                OpenMenuPopup(w, pick(3) - 1);
                break;
            case 13:
                if (pick(8) == 0) MessageBox(w, "random", "box", MB_YESNO);
                break;
            case 14:
                inject_resize(w, pick(400), pick(400));
                if (pick(3) == 0) inject_minimize(w);
                if (pick(3) == 0) inject_restore(w);
                break;
            default:
                pump_messages();
                (void)read_window_pixels(w, pick(2) ? Area::Client : Area::Window);
                break;
            }
        }
        pump_messages();
        // Goes from the oldest to the newest, so parents often take their children along and the
        // later handles are stale by the time they are reached.
        for (FwWindow h : handles) DestroyWindow(h);
        pump_messages();
    }
}

} // namespace
} // namespace fenwin::testing
