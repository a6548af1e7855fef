// Modules and their resources, the library's own pictures, cursors, the clock and the
// heap queries.
#include "window/window_fixture.h"

#include <fenwin/heap.h>

namespace fenwin::testing {
namespace {

using ResourcesTest = WindowTest;

TEST_F(ResourcesTest, NamesAreComparedWithoutRegardToCase) {
    FwModule module = create_module("Library");
    ASSERT_TRUE(module);
    EXPECT_EQ(find_module("LIBRARY"), module);
    // Returns null and does not hand back the existing module, so a caller can tell a new module
    // from a taken name.
    EXPECT_EQ(create_module("library"), nullptr); // the name is taken
    DialogTemplate dialog;
    dialog.caption = "About";
    ASSERT_TRUE(add_dialog_resource(module, "ABOUTBOX", dialog));
    const DialogTemplate* found = find_dialog_resource(module, "AboutBox");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->caption, "About");
    // "About" is the caption of the dialog and only part of its name; the lookup wants the whole
    // name.
    EXPECT_EQ(find_dialog_resource(module, "About"), nullptr);
    EXPECT_EQ(find_dialog_resource(nullptr, "AboutBox"), nullptr);
    EXPECT_FALSE(add_dialog_resource(module, "", dialog));
    // An image without pixels is refused, just as the empty name is above.
    ResourceImage empty;
    EXPECT_FALSE(add_icon_resource(module, "Empty", empty));
    ASSERT_TRUE(destroy_module(module));
    // The handle is stale from here on. Lookups through it give null, the same as through a null
    // module.
    EXPECT_FALSE(is_module(module));
    EXPECT_EQ(find_dialog_resource(module, "AboutBox"), nullptr);
    EXPECT_FALSE(destroy_module(program_module()));
}

// A destroyed module's classes make no new windows; windows already made of them go on.
TEST_F(ResourcesTest, DestroyingAModuleDropsItsClasses) {
    FwModule module = create_module("class-module");
    ASSERT_TRUE(module);
    WindowClass c;
    c.class_name = "ModuleWindow";
    c.procedure = logging_procedure;
    c.instance = module;
    ASSERT_TRUE(RegisterClass(c));
    // Called once before and once after the module is destroyed with the same arguments, so only
    // the loss of the class can make the second call fail.
    auto make = [&] {
        return CreateWindow("ModuleWindow", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 80,
                            nullptr, nullptr, module, nullptr);
    };
    FwWindow before = make();
    ASSERT_TRUE(before);
    m_windows.push_back(before);
    ASSERT_TRUE(destroy_module(module));
    EXPECT_EQ(make(), nullptr);
    EXPECT_EQ(GetClassName(before), "ModuleWindow");
    message_log().clear();
    EXPECT_TRUE(InvalidateRect(before, nullptr, true));
    pump_messages();
    auto got = logged_numbers(before);
    // The window has been waiting for its first paint since it was made. The invalidation above
    // joins that one, so a single WM_PAINT is expected.
    EXPECT_EQ(std::count(got.begin(), got.end(), WM_PAINT), 1);
    // The library's own module, whose classes are the built-in controls, stays.
    FwWindow button = CreateWindow("Button", "OK", WS_CHILD | WS_VISIBLE, 0, 0, 40, 20, before,
                                   nullptr, nullptr, nullptr);
    ASSERT_TRUE(button);
    EXPECT_FALSE(destroy_module(GetWindowInstance(button)));
    EXPECT_TRUE(
        CreateWindow("Button", "Again", WS_CHILD, 0, 0, 40, 20, before, nullptr, nullptr, nullptr));
}

TEST_F(ResourcesTest, LibraryPicturesAndCursors) {
    FwModule module = create_module("pictures");
    ASSERT_TRUE(add_library_resources(module));
    // The first two are one name in two spellings; the lookup ignores case here as it does for
    // dialogs.
    for (const char* name : {"VzHand", "VZHAND", "VZARROW", "vzghost"}) {
        SCOPED_TRACE(name);
        FwCursor cursor = LoadCursor(module, name);
        ASSERT_TRUE(cursor);
        EXPECT_EQ(LoadCursor(module, name), cursor); // loaded once, kept
        const ResourceImage* image = cursor_image(cursor);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width, 32);
        EXPECT_FALSE(cursor_is_system(cursor, nullptr));
    }
    FwIcon icon = LoadIcon(module, "skorp");
    ASSERT_TRUE(icon);
    EXPECT_EQ(LoadCursor(module, "SKORP"), nullptr); // an icon, not a cursor

    // Icons draw with their transparent pixels left alone.
    auto bitmap = Bitmap::create(40, 40);
    // Blue marks the pixels that the icon leaves alone.
    bitmap->fill(rgb(0, 0, 255));
    auto dc = DeviceContext::create_memory();
    dc->select(bitmap.get());
    ASSERT_TRUE(DrawIcon(dc.get(), 4, 4, icon));
    EXPECT_EQ(bitmap->pixel(4, 4), rgb(0, 0, 255)); // a transparent corner
    // With the icon placed at (4, 4), this is its pixel (16, 16), which must be opaque.
    EXPECT_NE(bitmap->pixel(20, 20), rgb(0, 0, 255));
    EXPECT_FALSE(DrawIcon(dc.get(), 0, 0, nullptr));
    dc->select(&DeviceContext::stock_bitmap());

    // The system cursors, and the cursor shown.
    FwCursor arrow = LoadCursor(nullptr, IDC_ARROW);
    FwCursor wait = LoadCursor(nullptr, IDC_WAIT);
    SystemCursor which;
    ASSERT_TRUE(cursor_is_system(wait, &which));
    EXPECT_EQ(which, SystemCursor::Wait);
    // Puts a known cursor in place, because SetCursor returns the one shown before and the next
    // line checks that.
    SetCursor(arrow);
    EXPECT_EQ(SetCursor(wait), arrow);
    EXPECT_EQ(GetCursor(), wait);
    EXPECT_EQ(LoadCursor(nullptr, SystemCursor(1)), nullptr);
    destroy_module(module);
}

TEST_F(ResourcesTest, ClassCursorIsSetOverTheWindow) {
    WindowClass c;
    c.class_name = "CrossWindow";
    c.procedure = logging_procedure;
    c.cursor = LoadCursor(nullptr, IDC_CROSS);
    RegisterClass(c); // an earlier test in this process may have registered it
    FwWindow top = make_top(200, 150);
    FwWindow child = CreateWindow("CrossWindow", "", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, top,
                                  nullptr, nullptr, nullptr);
    m_windows.push_back(child);
    pump_messages();
    // Starting from the arrow, the cross can only come from the mouse move over the child.
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    inject_mouse_move(child, 5, 5);
    pump_messages();
    // Loading a system cursor again gives the same handle, so handles can be compared.
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_CROSS));
}

TEST_F(ResourcesTest, ClockGivesHundredthsSinceMidnight) {
    struct Case {
        TimeOfDay time;
        std::int32_t expected;
    };
    // For example, 12:30:00.05 is 45000 seconds, times 100 plus 5, which makes 4500005. The last
    // hundredth of the day is 86399 * 100 + 99 = 8639999, one below the limit checked at the end.
    const Case cases[] = {
        {{0, 0, 1, 50}, 150},
        {{0, 0, 0, 0}, 0},
        {{23, 59, 59, 99}, 8639999},
        {{12, 30, 0, 5}, 4500005},
    };
    for (const auto& c : cases) {
        // The source refers to the local table of cases, so it must be taken away before the test
        // ends.
        set_time_of_day_source([&] { return c.time; });
        EXPECT_EQ(hundredths_since_midnight(), c.expected);
    }
    set_time_of_day_source({});
    // The real time is not known in advance, so only its range can be checked.
    std::int32_t now = hundredths_since_midnight();
    EXPECT_GE(now, 0);
    EXPECT_LT(now, 8640000);
}

TEST_F(ResourcesTest, FreeMemoryFollowsTheHeapBudget) {
    // The budget is set relative to what is already in use, so exactly 10000 bytes are free
    // whatever earlier tests have left allocated.
    heap::set_budget(heap::used_memory() + 10000);
    EXPECT_EQ(GetFreeSpace(0), 10000u);
    // The largest block the budget gives: a block header less than what is free.
    std::size_t largest = GlobalCompact(0);
    EXPECT_LE(largest, 10000u);
    EXPECT_GE(largest, 10000u - 64);
    // One byte more fails and the exact size succeeds, so GlobalCompact gives the true limit and
    // not an estimate.
    EXPECT_EQ(heap::allocate(largest + 1), nullptr);
    void* whole = heap::allocate(largest);
    EXPECT_TRUE(whole);
    heap::release(whole);
    void* block = heap::allocate(4000);
    ASSERT_TRUE(block);
    // 10000 - 4000 = 6000 exactly; the block's header is not taken off this figure.
    EXPECT_EQ(GetFreeSpace(0), 6000u);
    // The next allocation fails although 6000 bytes are free, which separates a forced failure
    // from an exhausted budget.
    heap::fail_nth_allocation(1);
    EXPECT_EQ(heap::allocate(10), nullptr);
    heap::release(block);
    // The budget and the forced failure apply to the whole process and would otherwise reach into
    // later tests.
    heap::reset_limits();
}

} // namespace
} // namespace fenwin::testing
