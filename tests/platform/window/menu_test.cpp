// Menus: building from resources, finding and changing items, and choosing them with the
// mouse and the keyboard.
#include "window/window_fixture.h"

namespace fenwin::testing {
namespace {

// The tests depend on this layout. In the first pop-up the positions are 0 for 203, 1 for 204, 2
// for the separator and 3 for the grey 201. The letter after & is the mnemonic, so "Vz&Prim"
// answers to P. Changing order, texts or separators shifts the pixel positions and keys used
// below.
MenuTemplate test_menu() {
    return {{menu_popup("&Window", {menu_item(203, "&Foreground mode (1)"),
                                    menu_item(204, "&AutoRedraw mode (2)"), menu_separator(),
                                    menu_item(201, "Clear window", MF_GRAYED)}),
             menu_popup("Vz&Prim", {menu_item(211, "&Lines"), menu_item(212, "&Bitmap")}),
             menu_popup("&Help", {menu_item(101, "&Testing Instruction"), menu_separator(),
                                  menu_item(102, "&About")})}};
}

class MenuTest : public WindowTest {
protected:
    // Returns with the queue pumped and the log empty, so what a test finds in the log comes from
    // its own input. The window sits at (0, 0) and is 400 by 300, which the fixed mouse positions
    // below rely on.
    FwWindow make_menu_window() {
        FwWindow w = CreateWindow("LogWindow", "Menus", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400,
                                  300, nullptr, LoadMenuIndirect(test_menu()), nullptr, nullptr);
        m_windows.push_back(w);
        pump_messages();
        message_log().clear();
        return w;
    }
    // Compares whole wparam values later on, so a command must arrive with nothing in the bits
    // above its number.
    std::vector<WParam> commands(FwWindow w) {
        std::vector<WParam> out;
        for (const auto& m : message_log()) {
            if (m.window == w && m.message == WM_COMMAND) out.push_back(m.wparam);
        }
        return out;
    }
};

TEST_F(MenuTest, ItemsByCommandAndPosition) {
    FwMenu bar = LoadMenuIndirect(test_menu());
    ASSERT_TRUE(bar);
    EXPECT_EQ(GetMenuItemCount(bar), 3);
    // An item that opens a pop-up has no command number and reports -1, unlike a separator, which
    // reports 0.
    EXPECT_EQ(GetMenuItemID(bar, 0), -1); // a pop-up
    FwMenu window_menu = GetSubMenu(bar, 0);
    ASSERT_TRUE(window_menu);
    EXPECT_EQ(GetMenuItemCount(window_menu), 4);
    EXPECT_EQ(GetMenuItemID(window_menu, 1), 204);
    EXPECT_EQ(GetMenuItemID(window_menu, 2), 0); // the separator
    // MF_BYCOMMAND searches down into the pop-ups: 212 belongs to the second one, yet it is found
    // from the bar.
    EXPECT_EQ(GetMenuString(bar, 212, MF_BYCOMMAND), "&Bitmap");

    // Check marks found through the pop-ups, with the previous state returned.
    EXPECT_EQ(CheckMenuItem(bar, 204, MF_BYCOMMAND | MF_CHECKED), int(MF_UNCHECKED));
    // Repeating the call changes nothing but now returns MF_CHECKED, which proves that the return
    // value is the state from before.
    EXPECT_EQ(CheckMenuItem(bar, 204, MF_BYCOMMAND | MF_CHECKED), int(MF_CHECKED));
    // Position 1 of the pop-up is the same item as command 204 on the bar, so a change made
    // through one handle shows through the other.
    EXPECT_TRUE(GetMenuState(window_menu, 1, MF_BYPOSITION) & MF_CHECKED);
    EXPECT_EQ(CheckMenuItem(window_menu, 1, MF_BYPOSITION | MF_UNCHECKED), int(MF_CHECKED));
    EXPECT_FALSE(GetMenuState(bar, 204, MF_BYCOMMAND) & MF_CHECKED);
    // 201 starts out grey in the template, hence MF_GRAYED as the previous state.
    EXPECT_EQ(EnableMenuItem(bar, 201, MF_BYCOMMAND | MF_ENABLED), int(MF_GRAYED));
    EXPECT_EQ(EnableMenuItem(bar, 201, MF_BYCOMMAND | MF_GRAYED), int(MF_ENABLED));

    // Missing items and bad handles.
    EXPECT_EQ(CheckMenuItem(bar, 999, MF_BYCOMMAND | MF_CHECKED), -1);
    // MF_BYPOSITION looks at the given menu alone, and the bar has 3 items, so position 7 is
    // missing.
    EXPECT_EQ(CheckMenuItem(bar, 7, MF_BYPOSITION | MF_CHECKED), -1);
    EXPECT_EQ(GetMenuItemID(bar, -1), -1);
    EXPECT_EQ(GetSubMenu(bar, 5), nullptr);
    EXPECT_TRUE(DestroyMenu(bar));
    EXPECT_FALSE(IsMenu(window_menu)); // pop-ups go with their menu
    EXPECT_EQ(GetMenuItemCount(bar), -1);
    // MF_BYCOMMAND is 0 in Win32, so leaving it out still means a search by command.
    EXPECT_EQ(CheckMenuItem(bar, 204, MF_CHECKED), -1);
}

TEST_F(MenuTest, EditingMenus) {
    FwMenu popup = CreatePopupMenu();
    ASSERT_TRUE(AppendMenu(popup, MF_STRING, 1, "&One"));
    ASSERT_TRUE(AppendMenu(popup, MF_STRING, 3, "&Three"));
    // Inserts before the item whose command is 3, giving 1, 2, 3.
    ASSERT_TRUE(InsertMenu(popup, 3, MF_BYCOMMAND, 2, "&Two"));
    // A position past the end appends, so the separator lands at position 3.
    ASSERT_TRUE(InsertMenu(popup, 99, MF_BYPOSITION | MF_SEPARATOR, 0, ""));
    EXPECT_EQ(GetMenuItemCount(popup), 4);
    EXPECT_EQ(GetMenuItemID(popup, 1), 2);
    // Finds command 1 and replaces its number too; from here on position 0 answers to 11.
    ASSERT_TRUE(ModifyMenu(popup, 1, MF_BYCOMMAND, 11, "&Eleven"));
    EXPECT_EQ(GetMenuItemID(popup, 0), 11);
    // Position 3 is the separator added above.
    ASSERT_TRUE(DeleteMenu(popup, 3, MF_BYPOSITION));
    EXPECT_EQ(GetMenuItemCount(popup), 3);
    FwMenu bar = CreateMenu();
    // With MF_POPUP the item argument carries the pop-up's handle instead of a command number. It
    // is checked: 12345 names no menu and is refused below.
    ASSERT_TRUE(AppendMenu(bar, MF_POPUP, reinterpret_cast<std::uintptr_t>(popup), "&File"));
    EXPECT_EQ(GetSubMenu(bar, 0), popup);
    EXPECT_FALSE(AppendMenu(bar, MF_POPUP, 12345, "bad pop-up"));
    // Replacing a pop-up item keeps the pop-up when the new item opens it, and destroys it
    // when the item becomes a command.
    ASSERT_TRUE(ModifyMenu(bar, 0, MF_BYPOSITION | MF_POPUP,
                           reinterpret_cast<std::uintptr_t>(popup), "&Files"));
    EXPECT_EQ(GetSubMenu(bar, 0), popup);
    ASSERT_TRUE(ModifyMenu(bar, 0, MF_BYPOSITION, 21, "&Quit"));
    // The bar item held the pop-up, so turning it into a command ended the pop-up's life as well;
    // the DestroyMenu at the end covers just the bar.
    EXPECT_FALSE(IsMenu(popup));
    EXPECT_EQ(GetMenuItemID(bar, 0), 21);
    DestroyMenu(bar);
}

TEST_F(MenuTest, MenuResourcesAreFoundWithoutRegardToCase) {
    FwModule module = create_module("menu-test-module");
    ASSERT_TRUE(add_menu_resource(module, "VzTestMenu", test_menu()));
    FwMenu menu = LoadMenu(module, "VZTESTMENU");
    ASSERT_TRUE(menu);
    EXPECT_EQ(GetMenuItemCount(menu), 3);
    EXPECT_EQ(LoadMenu(module, "NoSuchMenu"), nullptr);
    DestroyMenu(menu);
    destroy_module(module);
}

TEST_F(MenuTest, ChoosingWithTheMouseSendsTheCommand) {
    FwWindow w = make_menu_window();
    // Area::Window includes frame, caption and menu bar, so pixel positions match those given to
    // inject_window_mouse.
    auto before = read_window_pixels(w, Area::Window);
    // Menu bar at y 24..44 (frame 4, caption 20); "&Window" is its first item.
    inject_window_mouse(w, 20, 34, int(MK_LBUTTON));
    inject_window_mouse(w, 20, 34, 0);
    pump_messages();
    // The position counts along the bar; -1 stands for no open pop-up.
    EXPECT_EQ(OpenMenuPosition(w), 0);
    auto open = read_window_pixels(w, Area::Window);
    // The pop-up covers part of the client area; a grey item is there.
    EXPECT_NE(open->pixel(30, 60), before->pixel(30, 60));
    // The second item ("&AutoRedraw mode (2)"), 18 pixels down the pop-up.
    inject_window_mouse(w, 40, 46 + 18 + 9, int(MK_LBUTTON));
    // The first row starts at y = 46, 2 pixels below the bar's end, and rows are 18 high. Adding 9
    // aims at the middle: 46 + 18 + 9 = 73, within the second row's 64 to 81.
    inject_window_mouse(w, 40, 46 + 18 + 9, 0);
    pump_messages();
    EXPECT_EQ(OpenMenuPosition(w), -1);
    EXPECT_EQ(commands(w), std::vector<WParam>{204});
    // What was under the pop-up is back.
    auto closed = read_window_pixels(w, Area::Window);
    EXPECT_EQ(closed->pixel(30, 60), before->pixel(30, 60));

    // A grey item is shown but not chosen; a click outside closes the menu.
    message_log().clear();
    inject_window_mouse(w, 20, 34, int(MK_LBUTTON));
    inject_window_mouse(w, 20, 34, 0);
    // Two rows of 18 and an 8-pixel separator lie above the grey item, so its row starts at 46 +
    // 36 + 8 = 90 and the click lands at 99.
    inject_window_mouse(w, 40, 46 + 2 * 18 + 8 + 9, int(MK_LBUTTON));
    inject_window_mouse(w, 40, 46 + 2 * 18 + 8 + 9, 0);
    // Well away from the pop-up, in the client area.
    inject_window_mouse(w, 300, 250, int(MK_LBUTTON));
    inject_window_mouse(w, 300, 250, 0);
    pump_messages();
    EXPECT_TRUE(commands(w).empty());
    EXPECT_EQ(OpenMenuPosition(w), -1);
}

TEST_F(MenuTest, ChoosingWithTheKeyboardSendsTheCommand) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, bool>> keys; // key, with Alt
        std::vector<WParam> expected;
    };
    // Opening by keyboard lights the first item. Alt+W lights 203, Down moves to 204, and Enter
    // sends it. Right moves on to "Vz&Prim" with 211 lit. Alt alone goes to the bar, the first
    // Enter opens "&Window" and the second chooses 203. Up from the first item wraps to the last,
    // the grey 201, so Enter sends nothing.
    const Case cases[] = {
        {"Alt+mnemonic, arrows, Enter", {{'W', true}, {VK_DOWN, false}, {VK_RETURN, false}}, {204}},
        {"Alt+mnemonic then item mnemonic", {{'P', true}, {'B', false}}, {212}},
        {"arrow to the next pop-up", {{'W', true}, {VK_RIGHT, false}, {VK_RETURN, false}}, {211}},
        {"Alt alone then Enter opens the first",
         {{VK_MENU, false}, {VK_RETURN, false}, {VK_RETURN, false}},
         {203}},
        {"Escape closes", {{'H', true}, {VK_ESCAPE, false}, {VK_RETURN, false}}, {}},
        {"grey item cannot be chosen", {{'W', true}, {VK_UP, false}, {VK_RETURN, false}}, {}},
    };
    FwWindow w = make_menu_window();
    SetFocus(w);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        message_log().clear();
        // The whole key sequence is injected before the pump, so later keys must find the menu
        // state left by the earlier ones.
        for (auto [key, alt] : c.keys) inject_key_press(key, alt);
        pump_messages();
        EXPECT_EQ(commands(w), c.expected);
        // Closes whatever a case left open, since the cases share one window and the next must
        // start from a closed menu.
        OpenMenuPopup(w, -1);
        pump_messages();
    }
}

TEST_F(MenuTest, InitMenuPopupLetsTheOwnerUpdateItems) {
    FwWindow w = make_menu_window();
    // The log is read without a pump, so WM_INITMENUPOPUP must have been sent before this call
    // returned. That gives the owner its chance to change items before they are used.
    ASSERT_TRUE(OpenMenuPopup(w, 1));
    bool seen = false;
    for (const auto& m : message_log()) {
        if (m.window == w && m.message == WM_INITMENUPOPUP) {
            seen = true;
            EXPECT_EQ(reinterpret_cast<FwMenu>(m.wparam), GetSubMenu(GetMenu(w), 1));
            EXPECT_EQ(m.lparam, 1);
        }
    }
    // Without this flag the loop would pass when no message came at all.
    EXPECT_TRUE(seen);
    // The bar has 3 items, so there is no position 7 to open.
    EXPECT_FALSE(OpenMenuPopup(w, 7));
}

// A pop-up inside a pop-up opens beside its item, by mouse and by keyboard.
TEST_F(MenuTest, PopupsInsidePopups) {
    MenuTemplate nested{{menu_popup(
        "&File", {menu_item(50, "&Open"),
                  menu_popup("&Recent", {menu_item(51, "&First"), menu_item(52, "&Second")}),
                  menu_item(53, "E&xit")})}};
    FwWindow w = CreateWindow("LogWindow", "Nested", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400,
                              300, nullptr, LoadMenuIndirect(nested), nullptr, nullptr);
    m_windows.push_back(w);
    pump_messages();
    // Taken while no menu is open; the mouse part below compares against it to find the pop-ups
    // and to see that they are gone.
    auto before = read_window_pixels(w, Area::Window);
    SetFocus(w);

    struct Case {
        const char* what;
        std::vector<std::pair<int, bool>> keys;
        std::vector<WParam> expected;
    };
    // With the inner pop-up open, letters go to it: S gives 52. Right on "&Recent" opens it with
    // "&First" lit, so Enter gives 51. Left returns to the outer pop-up with "&Recent" still lit,
    // so Down reaches "E&xit" and 53. Escape also goes back one level, where O finds "&Open" and
    // 50.
    const Case cases[] = {
        {"mnemonics all the way", {{'F', true}, {'R', false}, {'S', false}}, {52}},
        {"Right opens, Enter chooses",
         {{'F', true}, {VK_DOWN, false}, {VK_RIGHT, false}, {VK_RETURN, false}},
         {51}},
        {"Left closes the inner pop-up only",
         {{'F', true}, {'R', false}, {VK_LEFT, false}, {VK_DOWN, false}, {VK_RETURN, false}},
         {53}},
        {"Escape steps back", {{'F', true}, {'R', false}, {VK_ESCAPE, false}, {'O', false}}, {50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        message_log().clear();
        for (auto [key, alt] : c.keys) inject_key_press(key, alt);
        pump_messages();
        EXPECT_EQ(commands(w), c.expected);
        OpenMenuPopup(w, -1);
        pump_messages();
    }

    // The mouse: open File, rest on Recent (its pop-up opens), click Second.
    message_log().clear();
    inject_window_mouse(w, 20, 34, int(MK_LBUTTON));
    inject_window_mouse(w, 20, 34, 0);
    // Flags of 0 with no press before them make this a plain move. y = 73 is the middle of the
    // second row, "&Recent", and resting there is enough to open its pop-up.
    inject_window_mouse(w, 30, 46 + 18 + 9, 0);
    pump_messages();
    auto open = read_window_pixels(w, Area::Window);
    // Finds the right edge of the inner pop-up as the last column that differs from the picture
    // without a menu. The widths depend on the item texts, so the test measures them instead of
    // fixing a number.
    int rightmost = 0;
    for (int y = 0; y < open->height(); ++y)
        for (int x = 0; x < open->width(); ++x)
            if (open->pixel(x, y) != before->pixel(x, y)) rightmost = std::max(rightmost, x);
    EXPECT_GT(rightmost, 100); // the inner pop-up lies right of the outer one
    // The inner pop-up starts level with "&Recent"; its second item is one row lower.
    inject_window_mouse(w, rightmost - 10, 46 + 18 + 18 + 9, int(MK_LBUTTON));
    // The inner pop-up's first row starts at 46 + 18 = 64 and its second at 82; adding 9 gives y =
    // 91. Ten pixels in from the right edge is still inside it.
    inject_window_mouse(w, rightmost - 10, 46 + 18 + 18 + 9, 0);
    pump_messages();
    EXPECT_EQ(commands(w), std::vector<WParam>{52});
    auto closed = read_window_pixels(w, Area::Window);
    // Row 80 ran through both pop-ups while they were open, so samples along it show whether
    // either left something behind.
    for (int x = 0; x < closed->width(); x += 7) {
        EXPECT_EQ(closed->pixel(x, 80), before->pixel(x, 80)) << x;
    }
}

// A window may destroy itself while it prepares a pop-up; the menu then does not open.
LResult destroy_on_init_menu(FwWindow window, std::uint32_t message, WParam wparam, LParam lparam) {
    if (message == WM_INITMENUPOPUP) {
        // The handle is dead when this message returns, so whoever sent it has to check the window
        // again before touching it or its menu.
        DestroyWindow(window);
        return 0;
    }
    return DefWindowProc(window, message, wparam, lparam);
}

// Opens the pop-up by three routes, a direct call, the keyboard and the mouse, since each has to
// cope with the window vanishing midway. A press alone is enough for the mouse case, as the bar
// opens on button down.
TEST_F(MenuTest, WindowDestroyedOnInitMenuPopup) {
    WindowClass c;
    c.class_name = "DestroyOnInitMenu";
    c.procedure = destroy_on_init_menu;
    RegisterClass(c); // an earlier run in this process may have registered it
    struct Case {
        const char* what;
        void (*open)(FwWindow);
    };
    const Case cases[] = {
        {"OpenMenuPopup", [](FwWindow w) { EXPECT_FALSE(OpenMenuPopup(w, 0)); }},
        {"Alt+mnemonic", [](FwWindow) { inject_key_press('W', true); }},
        {"a click on the bar", [](FwWindow w) { inject_window_mouse(w, 20, 34, int(MK_LBUTTON)); }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // A new window for each case, because the previous one destroyed itself.
        FwWindow w =
            CreateWindow("DestroyOnInitMenu", "Gone", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400,
                         300, nullptr, LoadMenuIndirect(test_menu()), nullptr, nullptr);
        ASSERT_TRUE(w);
        pump_messages();
        SetFocus(w);
        k.open(w);
        // The key and click cases may do their work here instead of inside open, so the results
        // are checked after the pump.
        pump_messages();
        EXPECT_FALSE(IsWindow(w));
        EXPECT_EQ(OpenMenuPosition(w), -1);
    }
}

// Items removed while their pop-up is open leave the highlight past the end: it counts as
// no item.
TEST_F(MenuTest, KeysAfterTheLitItemWasRemoved) {
    // "&Recent" comes last on purpose: removing the lit last item is what leaves the highlight
    // past the end.
    MenuTemplate two{{menu_popup("&File", {menu_item(50, "&Open"), menu_item(53, "E&xit"),
                                           menu_popup("&Recent", {menu_item(51, "&First")})}),
                      menu_popup("&Edit", {menu_item(60, "&Undo")})}};
    struct Case {
        const char* what;
        int key;
        int open_after; // the bar item whose pop-up is open afterwards
    };
    // Were "&Recent" still lit, Right would open its inner pop-up. With no item lit it moves on to
    // "&Edit" at bar position 1, while Enter sends no command and leaves "&File" open at position
    // 0.
    const Case cases[] = {
        {"Right goes on to the next menu", VK_RIGHT, 1},
        {"Enter chooses nothing", VK_RETURN, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FwWindow w = CreateWindow("LogWindow", "Removed", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                  400, 300, nullptr, LoadMenuIndirect(two), nullptr, nullptr);
        m_windows.push_back(w);
        pump_messages();
        SetFocus(w);
        ASSERT_TRUE(OpenMenuPopup(w, 0)); // from the keyboard: "&Open" lit
        inject_key_press(VK_UP);          // round to "&Recent", the last item
        pump_messages();
        FwMenu file = GetSubMenu(GetMenu(w), 0);
        // Fetched before the removal, as it can no longer be reached through file afterwards.
        FwMenu recent = GetSubMenu(file, 2);
        ASSERT_TRUE(recent);
        // Two items remain, at positions 0 and 1, while the highlight still stands at 2.
        ASSERT_TRUE(RemoveMenu(file, 2, MF_BYPOSITION)); // "&Recent" itself stays a menu
        message_log().clear();
        inject_key_press(c.key);
        pump_messages();
        EXPECT_EQ(OpenMenuPosition(w), c.open_after);
        EXPECT_EQ(commands(w), std::vector<WParam>{});
        OpenMenuPopup(w, -1);
        // RemoveMenu detached this pop-up without destroying it, so it no longer goes with the
        // window's menu and the test has to destroy it.
        DestroyMenu(recent);
    }
}

} // namespace
} // namespace fenwin::testing
