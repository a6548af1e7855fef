// The main window: start-up, check marks, the resize replay, minimising, and set-up
// failure.

#include "demo_support.h"
#include "menu_table.h"
#include "render.h"

#include <fenwin/cursor.h>
#include <fenwin/heap.h>
#include <fenwin/menu.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fenshow::testing {
namespace {

// Drives the whole program through its main window and checks what a user would meet: the first
// picture, the menu, resizing, minimising, the about box, the busy cursor and closing. Most tests
// start a program, choose a command, inject a window event and pump the messages until idle before
// they look, because the replay has not run until then. What is replayed is the last command, so
// that value links the tests of start-up and resizing. Two tests leave this path: one starves the
// program of memory during start-up, the other runs the application's own message loop to its end.
bool is_checked(FwWindow window, std::uint16_t command) {
    int state = fenwin::GetMenuState(fenwin::GetMenu(window), command, fenwin::MF_BYCOMMAND);
    // -1 means that the menu has no such command. It has all its bits set, so without the first
    // comparison a missing item would pass for a checked one.
    return state != -1 && (state & fenwin::MF_CHECKED);
}

TEST(StartUp, ShowsTheTestingInstructionWithModeAndStyleChecked) {
    RunningProgram program;
    ASSERT_TRUE(program.started());
    EXPECT_EQ(program.window().last_command(), command::registry_settings);
    EXPECT_EQ(program.window().style_number(), 0);
    EXPECT_FALSE(program.window().busy());
    // Just two of the eight items may be checked, 204 for the mode and 207 for the style; a second
    // mark within either group would fail here too.
    for (std::uint16_t item : {203, 204, 205, 206, 207, 208, 209, 210})
        EXPECT_EQ(is_checked(program.main(), item), item == 204 || item == 207) << item;

    // The start-up picture is the testing instruction, as command 101 draws it again.
    auto at_start = program.picture();
    ASSERT_TRUE(at_start);
    std::vector<std::string> lines;
    // Overwritten with each text, so after the scene it holds the height of the last one, the
    // version line.
    int version_y = 0;
    program.window().set_text_probe([&](int, int y, std::string_view text) {
        lines.emplace_back(text);
        version_y = y;
    });
    program.choose(command::testing_instruction);
    auto again = program.picture();
    ASSERT_TRUE(again);
    EXPECT_TRUE(same_pixels(*at_start, *again));
    EXPECT_EQ(program.window().last_command(), command::testing_instruction);

    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines.front(), "Hello world!                          20 Jan 94 Testing");
    EXPECT_EQ(lines.back(), "DLL version number: 130");
    // The version line stands one empty line below the instruction, and is drawn there.
    const fenwin::Color background = palette().black;
    const int height = VZCELLHEIGHT(program.graph());
    // Reaches one cell height above the recorded position and half of one below it.
    EXPECT_GT(count_pixels(*again, {5, version_y - height, 300, version_y + height / 2},
                           [&](fenwin::Color c) { return c != background; }),
              50);
}

TEST(StartUp, MenuHoldsEveryItemOfTheTableInOrder) {
    RunningProgram program;
    ASSERT_TRUE(program.started());
    FwMenu bar = fenwin::GetMenu(program.main());
    auto popups = menu_popups();
    // Has to be a fatal check, as the loop uses the same index for the bar and the table.
    ASSERT_EQ(fenwin::GetMenuItemCount(bar), static_cast<int>(popups.size()));
    for (int p = 0; p < static_cast<int>(popups.size()); ++p) {
        EXPECT_EQ(fenwin::GetMenuString(bar, p, fenwin::MF_BYPOSITION), popups[p].title);
        FwMenu popup = fenwin::GetSubMenu(bar, p);
        ASSERT_EQ(fenwin::GetMenuItemCount(popup), static_cast<int>(popups[p].entries.size()));
        for (int i = 0; i < fenwin::GetMenuItemCount(popup); ++i) {
            const MenuEntry& entry = popups[p].entries[i];
            EXPECT_EQ(fenwin::GetMenuItemID(popup, i), entry.command);
            // A separator is compared by its number only, since it has no text of its own.
            if (!entry.is_separator()) {
                EXPECT_EQ(fenwin::GetMenuString(popup, i, fenwin::MF_BYPOSITION), entry.text);
            }
        }
    }
}

TEST(StartUp, WithoutAGraphTellsTheUserAndEnds) {
    // No heap left for the graph record: the window cannot be set up.
    fenwin::heap::set_budget(fenwin::heap::used_memory());
    {
        RunningProgram program;
        // The shortage is meant for the constructor alone. Lifting it here lets the checks and the
        // clean-up run with memory available, even if a fatal check leaves the test early.
        fenwin::heap::reset_limits();
        EXPECT_FALSE(program.started());
        ASSERT_EQ(program.boxes().size(), 1u);
        EXPECT_EQ(program.boxes()[0].kind, fenwin::ModalKind::MessageBox);
        EXPECT_EQ(program.boxes()[0].text, "Debug");
        EXPECT_EQ(program.boxes()[0].caption, "Not enough memory");
        EXPECT_EQ(program.window().handle(), nullptr);
    }
    fenwin::heap::reset_limits();
}

TEST(Resize, ReplaysTheLastSceneAtTheNewSize) {
    RunningProgram program;
    ASSERT_TRUE(program.started());
    program.choose(command::lines);
    ASSERT_TRUE(fenwin::inject_resize(program.main(), 700, 500));
    pump_until_idle();

    fenwin::Rect client;
    // The graph is compared with the client area as reported, because the size given to the
    // injected event need not be that of the client area.
    fenwin::GetClientRect(program.main(), &client);
    EXPECT_EQ(VZWINDOWWIDTH(program.graph()), client.width());
    EXPECT_EQ(VZWINDOWHEIGHT(program.graph()), client.height());
    EXPECT_EQ(program.window().last_command(), command::lines);

    // The same as the scene drawn by a program started at that size.
    auto replayed = program.picture();
    // Style -1 asks for none, as the replayed program had none chosen. Equal pixels show that
    // nothing of the old size is left in the replayed picture.
    RenderResult fresh = render({{command::lines}, 700, 500, -1, {}});
    ASSERT_TRUE(replayed && fresh.picture);
    EXPECT_TRUE(same_pixels(*replayed, *fresh.picture));
}

TEST(Resize, AfterAboutShowsTheAboutBoxAgain) {
    RunningProgram program;
    ASSERT_TRUE(program.started());
    // The about box leaves a count behind each time it is shown: one for this choice, and a second
    // for the replay after the resize.
    program.choose(command::about);
    ASSERT_EQ(program.boxes().size(), 1u);
    EXPECT_EQ(program.boxes()[0].kind, fenwin::ModalKind::Dialog);
    EXPECT_EQ(program.boxes()[0].caption, "About Vizbench ...");

    fenwin::inject_resize(program.main(), 640, 420);
    pump_until_idle();
    EXPECT_EQ(program.boxes().size(), 2u);
    EXPECT_EQ(program.window().last_command(), command::about);
}

TEST(Resize, MinimisingKeepsTheGraphAndRestoringReplays) {
    RunningProgram program;
    ASSERT_TRUE(program.started());
    // Chosen because its boxes count the replays: 1 now, still 1 after minimising, and 2 after
    // restoring.
    program.choose(command::about);
    const int width = VZWINDOWWIDTH(program.graph());
    const int height = VZWINDOWHEIGHT(program.graph());

    ASSERT_TRUE(fenwin::inject_minimize(program.main()));
    pump_until_idle();
    EXPECT_EQ(VZWINDOWWIDTH(program.graph()), width);
    EXPECT_EQ(VZWINDOWHEIGHT(program.graph()), height);
    EXPECT_EQ(program.boxes().size(), 1u); // nothing replayed

    ASSERT_TRUE(fenwin::inject_restore(program.main()));
    pump_until_idle();
    EXPECT_EQ(VZWINDOWWIDTH(program.graph()), width);
    EXPECT_EQ(program.boxes().size(), 2u);
}

TEST(Render, AboutPictureShowsTheBoxOverTheGraph) {
    // Where the about box stands over the graph window.
    fenwin::Rect box;
    {
        RunningProgram program;
        ASSERT_TRUE(program.started());
        // Measures the box while it is open, since its window exists only during the answer.
        fenwin::set_modal_responder([&](const fenwin::ModalRequest& request) {
            fenwin::Rect window;
            fenwin::Point origin{0, 0};
            fenwin::GetWindowRect(request.dialog, &window);
            fenwin::ClientToScreen(VZGETGRAPHHWND(program.graph()), &origin);
            // Both positions are on the screen, so subtracting the graph's origin gives picture
            // coordinates: a box at (110, 90) over a graph at (10, 40) lies at (100, 50).
            box = window.translated(-origin.x, -origin.y);
            return fenwin::ModalAnswer{};
        });
        program.choose(command::about);
    }
    ASSERT_FALSE(box.is_empty());

    RenderResult instruction = render({{command::testing_instruction}, 600, 400, -1, {}});
    RenderResult about = render({{command::about}, 600, 400, -1, {}});
    ASSERT_TRUE(instruction.picture && about.picture);
    EXPECT_EQ(instruction.modal_boxes, 0);
    EXPECT_EQ(about.modal_boxes, 1);
    // The picture is the testing instruction with the box laid over it.
    int inside = 0, outside = 0;
    for (int y = 0; y < about.picture->height(); ++y)
        for (int x = 0; x < about.picture->width(); ++x)
            if (about.picture->pixel(x, y) != instruction.picture->pixel(x, y))
                ++(box.contains({x, y}) ? inside : outside);
    // A quarter is enough, because pixels of the box that happen to match the instruction beneath
    // do not count as different. Outside the box not one may differ.
    EXPECT_GT(inside, box.width() * box.height() / 4);
    EXPECT_EQ(outside, 0);
}

TEST(Scene, ShowsTheHourglassWhileItDraws) {
    RunningProgram program;
    ASSERT_TRUE(program.started());
    // Gives the system cursor now shown, or an empty value if the current one is not a system
    // cursor.
    auto shown = [] {
        fenwin::SystemCursor which{};
        return fenwin::cursor_is_system(fenwin::GetCursor(), &which) ? which
                                                                     : fenwin::SystemCursor{};
    };
    bool busy_seen = false;
    fenwin::SystemCursor during{};
    // The probe looks while the scene is running. Once choose() returns, the busy flag is down and
    // the arrow is back, so nothing could be seen from outside.
    program.window().set_dispatch_probe([&] {
        busy_seen = program.window().busy();
        during = shown();
    });
    program.choose(command::font);
    EXPECT_TRUE(busy_seen);
    EXPECT_EQ(during, fenwin::IDC_WAIT);
    EXPECT_FALSE(program.window().busy());
    EXPECT_EQ(shown(), fenwin::IDC_ARROW);
}

TEST(Application, EndsWhenTheMainWindowIsClosed) {
    // Uses the application directly, because the test needs the return value of its message loop.
    TestApp app;
    ASSERT_TRUE(app.start());
    // The close is injected before run(), so the loop finds it waiting and comes to an end by
    // itself.
    ASSERT_TRUE(fenwin::inject_close(app.main_window()->handle()));
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(app.main_window()->handle(), nullptr);
    EXPECT_EQ(app.test_window()->graph(), nullptr); // went with its parent
    fenwin::Msg msg;
    // A quit message left in the queue could end the loop of a program started later in the same
    // process.
    EXPECT_FALSE(fenwin::PeekMessage(&msg, nullptr, 0, 0, fenwin::PM_NOREMOVE)); // quit taken
}

} // namespace
} // namespace fenshow::testing
