// The application framework: the menu editor on the program's menu, the command line and
// the file names of the gallery.

#include "command_line.h"
#include "demo_support.h"
#include "framework/input_dialog.h"
#include "framework/menu_editor.h"
#include "menu_table.h"

#include <fenwin/dialog.h>
#include <fenwin/menu.h>

#include <gtest/gtest.h>

namespace fenshow::testing {
namespace {

// Gives each test its own running program, so edits to the menu do not carry over. The helpers ask
// the window for its menu on every call and therefore also see a menu that was replaced.
class MenuEditorTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(program.started()); }
    FwMenu bar() const { return fenwin::GetMenu(program.main()); }
    FwMenu popup(int position) const { return fenwin::GetSubMenu(bar(), position); }
    int state(std::uint16_t command) const {
        return fenwin::GetMenuState(bar(), command, fenwin::MF_BYCOMMAND);
    }

    // Must stay declared before the editor, whose initializer takes the main window from it. Both
    // are built before SetUp checks that the program started.
    RunningProgram program;
    MenuEditor editor{program.main()};
};

TEST_F(MenuEditorTest, FindsItemsByNumberAndTextInsidePopups) {
    struct Case {
        std::uint16_t command;
        int popup;
        int position;
    };
    // Pop-ups and positions count from 0: command 211 is the first item of the second pop-up, and
    // 214 is the item at position 5 there.
    for (Case c : {Case{211, 1, 0}, Case{214, 1, 5}, Case{201, 0, 10}, Case{102, 5, 3}}) {
        MenuPlace place = editor.find_item(c.command);
        ASSERT_TRUE(place.found()) << c.command;
        EXPECT_EQ(place.menu, popup(c.popup)) << c.command;
        EXPECT_EQ(place.position, c.position) << c.command;
    }
    // The text is given as the menu stores it, with the ampersand, and leads to the same place as
    // number 214 above.
    MenuPlace by_text = editor.find_item(std::string_view("&Scroll Rectangle"));
    EXPECT_EQ(by_text.menu, popup(1));
    EXPECT_EQ(by_text.position, 5);
    EXPECT_FALSE(editor.find_item(std::uint16_t{999}).found());
    EXPECT_FALSE(editor.find_item(std::uint16_t{0}).found()); // separators have no number
    EXPECT_FALSE(editor.find_item(std::string_view("Lines")).found());
}

TEST_F(MenuEditorTest, SetsEachItemState) {
    EXPECT_TRUE(editor.set_item_state(212, ItemState::Check));
    EXPECT_TRUE(state(212) & fenwin::MF_CHECKED);
    EXPECT_TRUE(editor.set_item_state(212, ItemState::Uncheck));
    EXPECT_FALSE(state(212) & fenwin::MF_CHECKED);
    EXPECT_TRUE(editor.set_item_state(212, ItemState::Gray));
    EXPECT_TRUE(state(212) & fenwin::MF_GRAYED);
    // Follows Gray on the same item, so the missing gray flag shows that a new state replaces the
    // old one instead of being added to it.
    EXPECT_TRUE(editor.set_item_state(212, ItemState::Disable));
    EXPECT_TRUE(state(212) & fenwin::MF_DISABLED);
    EXPECT_FALSE(state(212) & fenwin::MF_GRAYED);
    // Enable has to clear both flags, hence the combined mask.
    EXPECT_TRUE(editor.set_item_state(212, ItemState::Enable));
    EXPECT_EQ(state(212) & (fenwin::MF_GRAYED | fenwin::MF_DISABLED), 0);
    EXPECT_FALSE(editor.set_item_state(999, ItemState::Check));
}

TEST_F(MenuEditorTest, InsertsReplacesAndDeletes) {
    // Inserting 900 before 211 moves 211 from position 0 to 1, so 901 after it lands at 2.
    ASSERT_TRUE(editor.insert_item(211, Placement::Before, 900, "Before"));
    ASSERT_TRUE(editor.insert_item(211, Placement::After, 901, "After"));
    EXPECT_EQ(fenwin::GetMenuItemID(popup(1), 0), 900);
    EXPECT_EQ(fenwin::GetMenuItemID(popup(1), 1), 211);
    EXPECT_EQ(fenwin::GetMenuItemID(popup(1), 2), 901);
    // Replace keeps the position and gives it a new number: 902 now sits at 2, and 901 can no
    // longer be found.
    ASSERT_TRUE(editor.insert_item(901, Placement::Replace, 902, "Replaced"));
    EXPECT_EQ(fenwin::GetMenuItemID(popup(1), 2), 902);
    EXPECT_FALSE(editor.find_item(std::uint16_t{901}).found());
    ASSERT_TRUE(editor.delete_item(900));
    ASSERT_TRUE(editor.delete_item(902));
    // With 900 and 902 deleted, the pop-up is back to its own six items; deleting 900 a second
    // time reports failure.
    EXPECT_EQ(fenwin::GetMenuItemCount(popup(1)), 6);
    EXPECT_FALSE(editor.delete_item(900));
    EXPECT_FALSE(editor.insert_item(999, Placement::After, 903, "Nowhere"));

    // Numbers run upward from the given one: One gets 950 and Two 951. Finding 951 after the
    // insertion shows that the search also enters a pop-up nested in another.
    FwMenu extra = MenuEditor::build_menu("One$Two", 950);
    ASSERT_TRUE(editor.insert_popup(142, Placement::After, extra, "E&xtra"));
    EXPECT_EQ(fenwin::GetSubMenu(popup(4), 1), extra);
    EXPECT_TRUE(editor.find_item(std::uint16_t{951}).found());
    // A pop-up that cannot be placed is not leaked.
    FwMenu orphan = MenuEditor::build_menu("Lost", 960);
    // A failed insertion destroys the pop-up it was handed, so the caller must not use or destroy
    // that handle afterwards.
    EXPECT_FALSE(editor.insert_popup(999, Placement::Before, orphan, "Lost"));
    EXPECT_FALSE(fenwin::IsMenu(orphan));
}

TEST_F(MenuEditorTest, GraysAndEnablesTheMenuBarAndReplacesTheMenu) {
    editor.set_top_level_state(ItemState::Gray);
    // The entries of the bar are asked by position, since they open pop-ups and are not commands
    // with a number to look up.
    for (int p = 0; p < fenwin::GetMenuItemCount(bar()); ++p)
        EXPECT_TRUE(fenwin::GetMenuState(bar(), p, fenwin::MF_BYPOSITION) & fenwin::MF_GRAYED);
    editor.set_top_level_state(ItemState::Enable);
    for (int p = 0; p < fenwin::GetMenuItemCount(bar()); ++p)
        EXPECT_FALSE(fenwin::GetMenuState(bar(), p, fenwin::MF_BYPOSITION) & fenwin::MF_GRAYED);

    // The check mark serves as a marker: it survives the failed replacement, which leaves the old
    // menu in place, and is gone once a new menu is loaded.
    editor.set_item_state(212, ItemState::Check);
    EXPECT_FALSE(editor.replace_menu("NoSuchMenu"));
    EXPECT_TRUE(state(212) & fenwin::MF_CHECKED);
    EXPECT_TRUE(editor.replace_menu("vztestmenu")); // names ignore letter case
    EXPECT_FALSE(state(212) & fenwin::MF_CHECKED);  // a fresh copy
}

TEST(MenuEditor, BuildsMenusFromText) {
    // The dollar sign separates entries and a lone hyphen makes a separator. The separator has
    // number 0 and uses up none of the sequence, so Quit gets 502, not 503.
    FwMenu menu = MenuEditor::build_menu("Open$Save$-$Quit", 500);
    ASSERT_TRUE(menu);
    ASSERT_EQ(fenwin::GetMenuItemCount(menu), 4);
    EXPECT_EQ(fenwin::GetMenuItemID(menu, 0), 500);
    EXPECT_EQ(fenwin::GetMenuItemID(menu, 1), 501);
    EXPECT_EQ(fenwin::GetMenuItemID(menu, 2), 0);
    EXPECT_EQ(fenwin::GetMenuItemID(menu, 3), 502);
    EXPECT_EQ(fenwin::GetMenuString(menu, 3, fenwin::MF_BYPOSITION), "Quit");
    fenwin::DestroyMenu(menu);

    // Empty text yields a valid menu without items, not a null handle, so it has to be destroyed
    // like the others.
    FwMenu empty = MenuEditor::build_menu("", 1);
    ASSERT_TRUE(empty);
    EXPECT_EQ(fenwin::GetMenuItemCount(empty), 0);
    fenwin::DestroyMenu(empty);
}

TEST(InputDialogWrapper, TakesTheTextOnOkAndKeepsItOnCancel) {
    RunningProgram program;
    ASSERT_TRUE(program.started());
    struct Case {
        int button;
        const char* typed;
        bool accepted;
        const char* text_after;
    };
    // The dialog is limited to 5 characters: ten typed digits come back as 01234. Cancel returns
    // the initial text whole, all six characters of it, so the limit does not shorten what was
    // there before.
    for (Case c :
         {Case{fenwin::IDOK, "x^2", true, "x^2"}, Case{fenwin::IDCANCEL, "x^3", false, "sin(x)"},
          Case{fenwin::IDOK, "0123456789", true, "01234"}}) {
        std::string seen_prompt, seen_text;
        // Has to be installed before execute(), because it stands in for the user: it notes what
        // the box shows, then answers with the button and text of the case.
        fenwin::set_modal_responder([&](const fenwin::ModalRequest& request) {
            seen_prompt = request.text;
            seen_text = request.edit_text;
            fenwin::ModalAnswer answer;
            answer.button = c.button;
            answer.edit_text = c.typed;
            return answer;
        });
        InputDialog dialog(program.main(), "Caption", "Enter f(x)", "sin(x)", 5);
        EXPECT_EQ(dialog.execute(), c.accepted) << c.typed;
        EXPECT_EQ(dialog.text(), c.text_after);
        EXPECT_EQ(seen_prompt, "Enter f(x)");
        // Compares the first five characters alone, which holds whether or not the field cuts the
        // initial text to the limit.
        EXPECT_EQ(seen_text.substr(0, 5), "sin(x"); // the field starts with the kept text
    }
}

TEST(GalleryNames, FollowTheMenuText) {
    struct Case {
        std::uint16_t command;
        const char* stem;
    };
    // A stem is the command number followed by the menu text in lower case, its words joined by
    // hyphens.
    for (Case c : {Case{211, "211-lines"}, Case{118, "118-no-margin"},
                   Case{116, "116-boxed-axes-2d-user-defined-gridlines"},
                   Case{201, "201-clear-window"}, Case{203, "203-foreground-mode-1"}})
        EXPECT_EQ(command_file_stem(c.command), c.stem);
    // A single ampersand marks the shortcut letter and is dropped, a double one stands for a real
    // ampersand, and the space at the end is trimmed.
    EXPECT_EQ(plain_menu_text("No &margin "), "No margin");
    EXPECT_EQ(plain_menu_text("Fish && &Chips"), "Fish & Chips");
    // Adding or removing a menu command changes this count, so it must be updated along with the
    // menu.
    EXPECT_EQ(menu_commands().size(), 49u);
}

TEST(CommandLine, AcceptsTheDocumentedForms) {
    // Arguments are passed without the program's name, so an empty list means the interactive run.
    auto parse = [](std::vector<std::string_view> args) { return parse_command_line(args); };
    ParseResult none = parse({});
    ASSERT_TRUE(none.ok);
    EXPECT_EQ(none.line.mode, RunMode::Interactive);

    ParseResult render =
        parse({"--render", "205,211", "--size", "800x500", "--style", "2", "--out", "x.png"});
    ASSERT_TRUE(render.ok) << render.error;
    EXPECT_EQ(render.line.mode, RunMode::Render);
    EXPECT_EQ(render.line.commands, (std::vector<std::uint16_t>{205, 211}));
    EXPECT_EQ(render.line.width, 800);
    EXPECT_EQ(render.line.height, 500);
    EXPECT_EQ(render.line.style, 2);
    EXPECT_EQ(render.line.output, "x.png");

    // Leaving the options out gives 600 x 400, and a style of -1 tells that none was chosen.
    ParseResult defaults = parse({"--render", "211"});
    ASSERT_TRUE(defaults.ok);
    EXPECT_EQ(defaults.line.width, 600);
    EXPECT_EQ(defaults.line.height, 400);
    EXPECT_EQ(defaults.line.style, -1);

    // The ending of the output name picks the format, in either letter case. The scale can be
    // compared exactly because 2.5 has an exact binary form.
    ParseResult vector = parse({"--render", "211", "--out", "x.SVG", "--scale", "2.5"});
    ASSERT_TRUE(vector.ok) << vector.error;
    EXPECT_EQ(vector.line.format, OutputFormat::Svg);
    EXPECT_EQ(vector.line.scale, 2.5);
    ParseResult smooth = parse({"--render", "211", "--out", "x.png", "--antialias"});
    ASSERT_TRUE(smooth.ok) << smooth.error;
    EXPECT_TRUE(smooth.line.antialias);
    // A gallery is given a directory, not a file name with an ending, so its format comes from an
    // option of its own.
    ParseResult gallery = parse({"--gallery", "out", "--format", "pdf", "--scale", "0.5"});
    ASSERT_TRUE(gallery.ok) << gallery.error;
    EXPECT_EQ(gallery.line.format, OutputFormat::Pdf);

    EXPECT_EQ(parse({"--gallery", "out"}).line.gallery_dir, "out");
    EXPECT_EQ(parse({"--list"}).line.mode, RunMode::List);
}

TEST(CommandLine, RefusesBadArguments) {
    // Many rows differ from an accepted command line in a single point, so each pins one rule. For
    // the scale, nan and inf need their own rows: nan makes every ordering comparison false, and
    // inf is greater than 0, so a plain test for a positive number does not settle both.
    const std::vector<std::vector<std::string_view>> bad = {
        {"--render"},           // no commands
        {"--render", "999"},    // not a menu command
        {"--render", "211,"},   // empty entry
        {"--render", "211;rm"}, // not a number
        {"--render", "-211"},
        {"--render", "211", "--size", "10x10"},     // too small
        {"--render", "211", "--size", "99999x400"}, // too large
        {"--render", "211", "--size", "600"},
        {"--render", "211", "--style", "4"},
        {"--render", "211", "--out"},
        {"--list", "--render", "211"},
        {"--gallery"},
        {"--out", "x.png"}, // only with --render
        {"--bogus"},
        {"--render", "211", "--out", "x.gif"},                // no such format
        {"--render", "211", "--out", "x.svg", "--antialias"}, // vectors are smooth already
        {"--render", "211", "--scale", "0"},
        {"--render", "211", "--scale", "-1"},
        {"--render", "211", "--scale", "nan"},
        {"--render", "211", "--scale", "inf"},
        {"--render", "211", "--scale", "2x"},
        {"--render", "211", "--format", "svg"}, // the format comes from --out
        {"--gallery", "out", "--format", "tiff"},
        {"--list", "--scale", "2"},
    };
    for (const auto& args : bad) {
        ParseResult result = parse_command_line(args);
        EXPECT_FALSE(result.ok) << args.back();
        // A refusal must also say why; the flag alone is not enough.
        EXPECT_FALSE(result.error.empty());
    }
}

} // namespace
} // namespace fenshow::testing
