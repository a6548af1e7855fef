// Mouse routing, capture, double clicks and key flags; synchronous and reentrant sends;
// the order in which messages are taken.
#include "window/window_fixture.h"

#include <climits>

namespace fenwin::testing {
namespace {

using InputTest = WindowTest;

// Keeps the log's order, so callers can read the result as a sequence by index, and holds copies,
// so it stays valid after message_log().clear().
std::vector<LoggedMessage> mouse_messages(FwWindow window) {
    std::vector<LoggedMessage> out;
    for (const auto& m : message_log()) {
        if (m.window == window && m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST)
            out.push_back(m);
    }
    return out;
}

// Both lower and upper cover (60, 70), and the later-created upper takes the press. The release at
// (20, 30) lies outside upper and goes to lower: a plain press does not tie the release to the
// pressed window.
TEST_F(InputTest, MouseGoesToTheTopmostVisibleWindowInClientCoordinates) {
    FwWindow top = make_top(300, 200);
    FwWindow lower = make_child(top, {10, 10, 110, 110});
    FwWindow upper = make_child(top, {50, 50, 150, 150});
    // Style 0 leaves out WS_VISIBLE. Created last and covering both test points, this window would
    // be picked by a hit test that ignored visibility.
    FwWindow hidden = make_child(top, {0, 0, 200, 200}, 0);
    pump_messages();
    message_log().clear();

    inject_mouse_button(top, MouseButton::Left, ButtonAction::Press, 60, 70, MK_SHIFT);
    pump_messages();
    auto got = mouse_messages(upper);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].message, WM_LBUTTONDOWN);
    // The injected flags hold MK_SHIFT alone; the pressed button's own flag is added on the way.
    EXPECT_EQ(got[0].wparam, MK_LBUTTON | MK_SHIFT);
    // upper starts at (50, 50), so (60, 70) in top becomes (10, 20).
    EXPECT_EQ(LOWORD(got[0].lparam), 10);
    EXPECT_EQ(HIWORD(got[0].lparam), 20);
    EXPECT_TRUE(mouse_messages(lower).empty());
    EXPECT_TRUE(mouse_messages(hidden).empty());

    message_log().clear();
    inject_mouse_button(top, MouseButton::Left, ButtonAction::Release, 20, 30);
    pump_messages();
    got = mouse_messages(lower);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].message, WM_LBUTTONUP);
    EXPECT_EQ(got[0].wparam, WParam(0));
    EXPECT_EQ(LOWORD(got[0].lparam), 10);
}

TEST_F(InputTest, CaptureTakesTheMouseEvenOutside) {
    FwWindow top = make_top(300, 200);
    FwWindow child = make_child(top, {100, 100, 150, 150});
    FwWindow other = make_child(top, {0, 0, 50, 50});
    pump_messages();
    SetCapture(child);
    message_log().clear();
    inject_mouse_move(top, 10, 20);
    pump_messages();
    auto got = mouse_messages(child);
    ASSERT_EQ(got.size(), 1u);
    // child starts at (100, 100), so (10, 20) becomes (-90, -80). The comparison relies on LOWORD
    // and HIWORD giving signed values.
    EXPECT_EQ(LOWORD(got[0].lparam), -90);
    EXPECT_EQ(HIWORD(got[0].lparam), -80);
    EXPECT_TRUE(mouse_messages(other).empty());
    ReleaseCapture();
    message_log().clear();
    // The same point again: with the capture gone, ordinary hit testing finds other.
    inject_mouse_move(top, 10, 20);
    pump_messages();
    EXPECT_EQ(mouse_messages(other).size(), 1u);
}

// Positions to the ends of int: the captured window gets them held at the 16-bit ends
// (never wrapped back into its client area); without capture nothing is hit.
TEST_F(InputTest, PositionsAtTheEndsOfIntAreHeldNotWrapped) {
    FwWindow top = make_top(300, 200);
    FwWindow child = make_child(top, {100, 100, 150, 150});
    pump_messages();
    struct Case {
        int x, y;
        int low, high;
    };
    const Case cases[] = {
        {INT_MAX, INT_MIN, 32767, -32768},
        {INT_MIN, INT_MAX, -32768, 32767},
        {65536 + 10, 65536 + 20, 32767, 32767}, // would wrap to (10, 20)
        {-32769, 100, -32768, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
        message_log().clear();
        inject_mouse_move(top, c.x, c.y);
        inject_mouse_button(top, MouseButton::Left, ButtonAction::Press, c.x, c.y);
        inject_mouse_button(top, MouseButton::Left, ButtonAction::Release, c.x, c.y);
        pump_messages();
        // The uncaptured events are pumped and checked before SetCapture, so that the capture
        // cannot claim them. The log is not cleared in between, so the count of 1 below also
        // relies on child having received nothing here.
        EXPECT_TRUE(mouse_messages(child).empty());
        SetCapture(child);
        // Injected into child instead of top, so the position is already in child's coordinates: y
        // = 100 arrives as 100, where going through top would take off child's offset and give 0.
        inject_mouse_move(child, c.x, c.y);
        pump_messages();
        // Released before the assertion, which leaves the test when it fails, and before the next
        // case, whose first events must run without capture.
        ReleaseCapture();
        auto got = mouse_messages(child);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(LOWORD(got[0].lparam), c.low);
        EXPECT_EQ(HIWORD(got[0].lparam), c.high);
    }
    EXPECT_TRUE(inject_window_mouse(top, INT_MAX, INT_MIN, 0));
    pump_messages();
}

TEST_F(InputTest, DoubleClicksOnlyForClassesThatAskAndOnlyWhenQuick) {
    FwWindow top = make_top(300, 200);
    FwWindow asks = make_child(top, {0, 0, 100, 100}, WS_VISIBLE, "LogOwnDc"); // CS_DBLCLKS
    FwWindow plain = make_child(top, {100, 0, 200, 100});
    pump_messages();
    // gap_ms runs from the first press to the second, dx is how far the second press is moved
    // sideways, and second is the message expected for it.
    struct Case {
        FwWindow window;
        std::uint32_t gap_ms;
        int dx;
        std::uint32_t second;
    };
    const Case cases[] = {
        {asks, 100, 0, WM_LBUTTONDBLCLK}, {asks, 100, 3, WM_LBUTTONDBLCLK},
        {asks, 900, 0, WM_LBUTTONDOWN}, // too slow
        {asks, 100, 9, WM_LBUTTONDOWN}, // too far
        {plain, 100, 0, WM_LBUTTONDOWN},
    };
    // Time stamps are passed in with the events, so the test controls the click speed without
    // sleeping.
    std::uint32_t t = 100000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gap_ms);
        // Keeps the cases apart: the longest one ends 910 ms after its start, so over 4 seconds
        // pass before the next first press and the two cannot pair up as a double click.
        t += 5000;
        // The middle of the chosen window; a dx of up to 9 stays inside it.
        Point at{c.window == asks ? 50 : 150, 50};
        message_log().clear();
        inject_mouse_button(top, MouseButton::Left, ButtonAction::Press, at.x, at.y, 0, t);
        inject_mouse_button(top, MouseButton::Left, ButtonAction::Release, at.x, at.y, 0, t + 10);
        inject_mouse_button(top, MouseButton::Left, ButtonAction::Press, at.x + c.dx, at.y, 0,
                            t + c.gap_ms);
        inject_mouse_button(top, MouseButton::Left, ButtonAction::Release, at.x + c.dx, at.y, 0,
                            t + c.gap_ms + 10);
        pump_messages();
        auto got = mouse_messages(c.window);
        // Press, release, press, release. The double click replaces the second WM_LBUTTONDOWN
        // instead of being added to it, so the second press is at index 2 in either case.
        ASSERT_EQ(got.size(), 4u);
        EXPECT_EQ(got[0].message, WM_LBUTTONDOWN);
        EXPECT_EQ(got[2].message, c.second);
    }
}

// A handler that sends on while another send is under way, and calls back into fenwin.
FwWindow partner = nullptr;
// The wparam of each WM_USER in the order the handler was entered. The window procedure reaches it
// as a global, so the test clears it before sending.
std::vector<int> send_trace;
LResult reentrant(FwWindow window, std::uint32_t message, WParam wparam, LParam lparam) {
    if (message == WM_USER) {
        send_trace.push_back(int(wparam));
        if (wparam < 3) {
            // The target is partner even when partner itself is running, so from the second level
            // on a window sends to itself from within its own handler.
            LResult inner = SendMessage(partner, WM_USER, wparam + 1, 0);
            Rect r;
            GetClientRect(window, &r); // the window manager is usable inside a send
            return inner + 10;
        }
        return 1;
    }
    if (message == WM_USER + 1) {
        DestroyWindow(window); // destroying itself inside its own handler
        // The handle must be dead as soon as DestroyWindow returns, while this handler is still on
        // the stack; -1 would show that it was not.
        return IsWindow(window) ? -1 : 7;
    }
    return DefWindowProc(window, message, wparam, lparam);
}

TEST_F(InputTest, SendsAreSynchronousAndReentrant) {
    WindowClass c;
    c.class_name = "Reentrant";
    c.procedure = reentrant;
    RegisterClass(c); // an earlier test in this process may have registered it
    FwWindow a =
        CreateWindow("Reentrant", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // Must be set before the first WM_USER, because the handler sends to it.
    partner =
        CreateWindow("Reentrant", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    send_trace.clear();
    // Values 0 to 3 nest four calls deep. The innermost returns 1 and the three around it add 10
    // each: 1 + 30 = 31. A queued send could not hand this sum back.
    EXPECT_EQ(SendMessage(a, WM_USER, 0, 0), 31);
    EXPECT_EQ(send_trace, (std::vector<int>{0, 1, 2, 3}));
    // The handler's result still reaches the sender although the window is gone by then.
    EXPECT_EQ(SendMessage(a, WM_USER + 1, 0, 0), 7);
    EXPECT_FALSE(IsWindow(a));
    DestroyWindow(partner);
}

TEST_F(InputTest, QueueOrderAndQuit) {
    FwWindow w = make_top();
    // Empties the queue of creation messages, so that the three posts below are what the order
    // checks see.
    pump_messages();
    PostMessage(w, WM_USER + 1, 0, 0);
    PostMessage(w, WM_USER + 2, 0, 0);
    PostMessage(nullptr, WM_USER + 3, 0, 0);
    Msg msg;
    // A range filter takes the later message first and leaves the rest queued.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_USER + 2, WM_USER + 2, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 2);
    // A range of 0 to 0 means no filter. PM_NOREMOVE leaves the message queued, so the GetMessage
    // that follows returns the same one.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_USER + 1);
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_USER + 1);
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_USER + 3);
    EXPECT_EQ(msg.window, nullptr);
    PostQuitMessage(3);
    // GetMessage returns false for WM_QUIT but still fills in msg, with the exit code in wparam.
    EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wparam, WParam(3));
    // Headless with nothing left to do, GetMessage does not wait for ever.
    EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
}

TEST_F(InputTest, CloseButtonAndInjectedCloseSendClose) {
    FwWindow w = make_top(200, 150);
    pump_messages();
    message_log().clear();
    inject_close(w);
    pump_messages();
    // The default procedure destroys the window on WM_CLOSE.
    auto numbers = logged_numbers(w);
    // An assertion, because front() and back() need a non-empty vector. Messages between the two
    // ends are left open.
    ASSERT_GE(numbers.size(), 2u);
    EXPECT_EQ(numbers.front(), WM_CLOSE);
    EXPECT_EQ(numbers.back(), WM_DESTROY);
    EXPECT_FALSE(IsWindow(w));

    // The close box at the caption's right end, 16 pixels square.
    FwWindow boxed = make_top(200, 150);
    pump_messages();
    message_log().clear();
    // Window coordinates: the 4-pixel frame ends the caption at x = 196, so 186 lies 10 pixels
    // inside it. MK_LBUTTON reports the button held and 0 reports it up, which together make one
    // click.
    inject_window_mouse(boxed, 186, 12, int(MK_LBUTTON));
    inject_window_mouse(boxed, 186, 12, 0);
    pump_messages();
    EXPECT_FALSE(IsWindow(boxed));
}

TEST_F(InputTest, InjectedResizeAndMinimiseSendSizeKinds) {
    FwWindow w = make_top(200, 150);
    pump_messages();
    message_log().clear();
    // Takes the outer size. The client area is 300 - 2 * 4 = 292 by 250 - 2 * 4 - 20 = 222, and
    // restoring after the minimise must bring the same size back.
    inject_resize(w, 300, 250);
    inject_minimize(w);
    inject_restore(w);
    pump_messages();
    std::vector<std::pair<WParam, LParam>> sizes;
    for (const auto& m : message_log()) {
        if (m.window == w && m.message == WM_SIZE) sizes.push_back({m.wparam, m.lparam});
    }
    using P = std::pair<WParam, LParam>;
    EXPECT_EQ(sizes, (std::vector<P>{{SIZE_RESTORED, MAKELPARAM(292, 222)},
                                     {SIZE_MINIMIZED, 0},
                                     {SIZE_RESTORED, MAKELPARAM(292, 222)}}));
}

TEST_F(InputTest, KeysAndCharactersGoToTheFocus) {
    FwWindow top = make_top();
    FwWindow child = make_child(top, {0, 0, 50, 50});
    pump_messages();
    // Set before the log is cleared, so that messages about the focus change stay out of it.
    SetFocus(child);
    message_log().clear();
    inject_key_press('A');
    inject_text("hi");
    inject_key_press('Q', true); // no menu here: a system key
    pump_messages();
    std::vector<std::pair<std::uint32_t, WParam>> got;
    for (const auto& m : message_log()) {
        // WM_CHAR lies between WM_KEYDOWN and WM_SYSKEYUP, so this one range covers keys,
        // characters and system keys.
        if (m.window == child && m.message >= WM_KEYDOWN && m.message <= WM_SYSKEYUP)
            got.push_back({m.message, m.wparam});
    }
    using P = std::pair<std::uint32_t, WParam>;
    // Comparing the whole list also shows that the key press 'A' produces no WM_CHAR of its own;
    // characters come from inject_text.
    EXPECT_EQ(got, (std::vector<P>{{WM_KEYDOWN, 'A'},
                                   {WM_KEYUP, 'A'},
                                   {WM_CHAR, 'h'},
                                   {WM_CHAR, 'i'},
                                   {WM_SYSKEYDOWN, 'Q'},
                                   {WM_SYSKEYUP, 'Q'}}));
    auto to_top = logged_numbers(top);
    EXPECT_EQ(std::count(to_top.begin(), to_top.end(), WM_CHAR), 0);
    // A disabled window gives up the focus and takes no keys.
    EnableWindow(child, false);
    // Read without pumping: the focus must be gone by the time EnableWindow returns.
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(SetFocus(child), nullptr);
    // Both codes lie outside the Win32 virtual-key range of 1 to 254.
    EXPECT_FALSE(inject_key(0, ButtonAction::Press));
    EXPECT_FALSE(inject_key(300, ButtonAction::Press));
}

} // namespace
} // namespace fenwin::testing
