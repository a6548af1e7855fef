// Creation, showing, sizing, minimising and destruction: which messages come, in which
// order, and what a destroyed handle is afterwards.
#include "window/window_fixture.h"

namespace fenwin::testing {
namespace {

using LifecycleTest = WindowTest;

TEST_F(LifecycleTest, CreateShowSizeMinimiseDestroyInOrder) {
    FwWindow w = make_top(200, 150, 0);
    ASSERT_TRUE(w);
    // No pump is needed before this check: the creation messages are logged by the time the window
    // is returned. The fixed order is also what lets the lines below take index 1 as WM_SIZE.
    EXPECT_EQ(logged_numbers(w), (std::vector<std::uint32_t>{WM_CREATE, WM_SIZE, WM_MOVE}));
    // WM_SIZE carries the client size: 200 - 2 * 4 by 150 - 2 * 4 - 20.
    EXPECT_EQ(message_log()[1].wparam, SIZE_RESTORED);
    EXPECT_EQ(LOWORD(message_log()[1].lparam), 192);
    EXPECT_EQ(HIWORD(message_log()[1].lparam), 122);

    message_log().clear();
    // ShowWindow returns whether the window was visible before, hence false here although the call
    // succeeds.
    EXPECT_FALSE(ShowWindow(w, SW_SHOW));
    auto shown = logged_numbers(w);
    ASSERT_FALSE(shown.empty());
    // The first message alone is pinned down; what showing brings after it is left open.
    EXPECT_EQ(shown.front(), WM_SHOWWINDOW);
    EXPECT_TRUE(IsWindowVisible(w));

    message_log().clear();
    ASSERT_TRUE(MoveWindow(w, 10, 10, 300, 200, true));
    // An exact list: this call may bring no WM_MOVE. The new client size is 300 - 8 = 292 by 200 -
    // 28 = 172.
    ASSERT_EQ(logged_numbers(w), std::vector<std::uint32_t>{WM_SIZE});
    EXPECT_EQ(LOWORD(message_log()[0].lparam), 292);
    EXPECT_EQ(HIWORD(message_log()[0].lparam), 172);

    message_log().clear();
    ShowWindow(w, SW_MINIMIZE);
    ASSERT_EQ(logged_numbers(w), std::vector<std::uint32_t>{WM_SIZE});
    EXPECT_EQ(message_log()[0].wparam, SIZE_MINIMIZED);
    EXPECT_TRUE(IsIconic(w));
    message_log().clear();
    ShowWindow(w, SW_RESTORE);
    auto restored = logged_numbers(w);
    ASSERT_FALSE(restored.empty());
    EXPECT_EQ(restored.front(), WM_SIZE);
    EXPECT_EQ(message_log()[0].wparam, SIZE_RESTORED);
    // The size from before the minimise was kept: 292 is the client width that MoveWindow set.
    EXPECT_EQ(LOWORD(message_log()[0].lparam), 292);
    EXPECT_FALSE(IsIconic(w));
}

// The child's destroy message comes first, and each window can still read its extra word
// while it handles its own.
std::vector<std::pair<FwWindow, std::intptr_t>> destroy_words;
// Reads the word during WM_DESTROY itself, so a window's extra storage has to outlive that
// message.
LResult word_reader(FwWindow window, std::uint32_t message, WParam wparam, LParam lparam) {
    if (message == WM_DESTROY) destroy_words.push_back({window, GetWindowLong(window, 0)});
    return DefWindowProc(window, message, wparam, lparam);
}

TEST_F(LifecycleTest, ChildrenAreDestroyedFirstWithTheirWordsReadable) {
    WindowClass c;
    c.class_name = "WordReader";
    c.procedure = word_reader;
    // Room for one word, at index 0.
    c.window_extra = 4;
    RegisterClass(c); // an earlier test in this process may have registered it
    FwWindow parent = CreateWindow("WordReader", "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                                   nullptr, nullptr, nullptr);
    FwWindow child = CreateWindow("WordReader", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent,
                                  nullptr, nullptr, nullptr);
    FwWindow grandchild = CreateWindow("WordReader", "", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, child,
                                       nullptr, nullptr, nullptr);
    ASSERT_TRUE(parent && child && grandchild);
    SetWindowLong(parent, 0, 111);
    SetWindowLong(child, 0, 222);
    SetWindowLong(grandchild, 0, 333);
    // A global filled by the window procedure, so entries from earlier windows must go before the
    // order is checked.
    destroy_words.clear();
    ASSERT_TRUE(DestroyWindow(parent));
    using Pair = std::pair<FwWindow, std::intptr_t>;
    // Deepest first: the walk goes down from parent to child to grandchild and sends WM_DESTROY on
    // the way back up. One DestroyWindow call on the parent covers the whole chain.
    EXPECT_EQ(destroy_words, (std::vector<Pair>{{grandchild, 333}, {child, 222}, {parent, 111}}));
    for (FwWindow w : {parent, child, grandchild}) EXPECT_FALSE(IsWindow(w));
}

TEST_F(LifecycleTest, StaleHandlesAreRefusedAndNeverReused) {
    FwWindow first = make_top();
    ASSERT_TRUE(DestroyWindow(first));
    FwWindow second = make_top();
    // The new window must get a different handle even though the old one is free; otherwise the
    // calls below would act on second.
    EXPECT_NE(first, second);
    // Every call on the stale handle fails cleanly.
    Rect r;
    PaintRecord paint;
    EXPECT_FALSE(IsWindow(first));
    EXPECT_FALSE(DestroyWindow(first));
    EXPECT_FALSE(GetClientRect(first, &r));
    // The stale window gives a zero result, while PostMessage below reports its refusal as false.
    EXPECT_EQ(SendMessage(first, WM_USER, 1, 2), 0);
    EXPECT_FALSE(PostMessage(first, WM_USER, 1, 2));
    EXPECT_EQ(BeginPaint(first, &paint), nullptr);
    EXPECT_EQ(GetDC(first), nullptr);
    EXPECT_EQ(SetWindowLong(first, 0, 5), 0);
    EXPECT_FALSE(ShowWindow(first, SW_SHOW));
    EXPECT_FALSE(MoveWindow(first, 0, 0, 10, 10, true));
    EXPECT_EQ(read_window_pixels(first), nullptr);
    EXPECT_EQ(GetParent(nullptr), nullptr);
    // In Win32 a null window would mean repainting all windows; here it is refused like a stale
    // handle.
    EXPECT_FALSE(InvalidateRect(nullptr, nullptr, true));
}

// Failed creations return null and failed registrations return false. Each attempt breaks one rule
// and is otherwise filled in, so the refusal points to that rule.
TEST_F(LifecycleTest, BadCreationsFail) {
    EXPECT_EQ(CreateWindow("NoSuchClass", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    // A child needs a live parent.
    EXPECT_EQ(
        CreateWindow("LogWindow", "", WS_CHILD, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
        nullptr);
    // A framebuffer beyond any sensible size.
    EXPECT_EQ(CreateWindow("LogWindow", "", WS_OVERLAPPEDWINDOW, 0, 0, 30000, 30000, nullptr,
                           nullptr, nullptr, nullptr),
              nullptr);
    WindowClass nameless;
    // The procedure is set, which leaves the missing name as the reason for refusal.
    nameless.procedure = logging_procedure;
    EXPECT_FALSE(RegisterClass(nameless));
    WindowClass twice;
    twice.class_name = "logwindow"; // registered already, letter case aside
    twice.procedure = logging_procedure;
    EXPECT_FALSE(RegisterClass(twice));
}

TEST_F(LifecycleTest, ExtraWordsHoldPointers) {
    FwWindow w = make_top();
    int value = 0;
    auto pointer = reinterpret_cast<std::intptr_t>(&value);
    // SetWindowLong returns the previous value, and 0 shows that a new window's words start out
    // zero. The pointer must then come back uncut, so a slot holds a whole std::intptr_t although
    // indices move in steps of 4.
    EXPECT_EQ(SetWindowLong(w, 0, pointer), 0);
    EXPECT_EQ(GetWindowLong(w, 0), pointer);
    EXPECT_EQ(SetWindowLong(w, 4, 7), 0);
    EXPECT_EQ(GetWindowLong(w, 4), 7);
    // Beyond the class's 8 bytes, or not on a 4-byte step: nothing.
    EXPECT_EQ(SetWindowLong(w, 8, 1), 0);
    // Bytes 0 to 7 exist, so index 4 is the last usable one and 8 is the first beyond the end.
    EXPECT_EQ(GetWindowLong(w, 8), 0);
    EXPECT_EQ(GetWindowLong(w, 2), 0);
}

} // namespace
} // namespace fenwin::testing
