// Modal dialogs, message boxes and the text-input dialog, answered by the scripted
// responder or by injected keys.
#include "window/window_fixture.h"

#include <climits>

namespace fenwin::testing {
namespace {

using DialogTest = WindowTest;

// Positions and sizes are in dialog units, not pixels. A fresh template is returned on each call,
// so a test can change its copy, as BadInputFailsCleanly does, without affecting the others.
DialogTemplate about_template() {
    DialogTemplate t;
    t.caption = "About Vizbench ...";
    t.x = 28;
    t.y = 30;
    t.width = 168;
    t.height = 115;
    t.style = WS_CAPTION | WS_SYSMENU;
    // The icons give no size of their own and still come out 32 pixels wide. IDOK is the only push
    // button, so a default answer always arrives as that command.
    t.controls = {
        {ControlType::CenteredText, -1, 4, 7, 83, 9, "Vizbench for Skorp", 0},
        {ControlType::GrayRect, -1, 0, 44, 168, 1, "", 0},
        {ControlType::Icon, 10, 141, 23, 0, 0, "SKORP", 0},
        {ControlType::Icon, 11, 102, 14, 0, 0, "SKORP", 0},
        {ControlType::Icon, 12, 120, 6, 0, 0, "SKORP", 0},
        {ControlType::DefPushButton, IDOK, 62, 92, 48, 17, "OK", WS_TABSTOP},
    };
    return t;
}

// The owner has to be filled in before the dialog runs, since the procedure asks about it during
// WM_INITDIALOG. The enabled flag starts as true so that a procedure that was never called fails
// the check.
struct DialogLog {
    std::vector<std::uint32_t> messages;
    LParam init = 0;
    bool owner_enabled_inside = true;
    FwWindow owner = nullptr;
};
DialogLog dialog_log;

// Returning true marks a message as handled. Only the initial message and commands are logged, so
// the test can compare the whole list without depending on whatever else the dialog receives.
bool about_procedure(FwWindow dialog, std::uint32_t message, WParam wparam, LParam lparam) {
    if (message == WM_INITDIALOG) {
        dialog_log.messages.push_back(message);
        // This is the last argument of DialogBoxParam, 42 in the test, handed through to the
        // procedure.
        dialog_log.init = lparam;
        dialog_log.owner_enabled_inside = IsWindowEnabled(dialog_log.owner);
        return true;
    }
    if (message == WM_COMMAND) {
        dialog_log.messages.push_back(message);
        if (wparam == WParam(IDOK) || wparam == WParam(IDCANCEL)) {
            // The second argument becomes the return value of DialogBoxParam, which is why the
            // test expects 1 there and not IDOK.
            EndDialog(dialog, 1);
            return true;
        }
    }
    return false;
}

TEST_F(DialogTest, TemplateDialogRunsItsProcedureAndBlocksItsOwner) {
    FwModule module = create_module("dialog-test-module");
    ASSERT_TRUE(add_library_resources(module));
    ASSERT_TRUE(add_dialog_resource(module, "ABOUTBOX", about_template()));
    FwWindow owner = make_top(400, 300);
    pump_messages();
    // Clearing the log also clears the owner, so the owner must be set after this line.
    dialog_log = {};
    dialog_log.owner = owner;
    std::vector<ModalRequest> asked;
    std::unique_ptr<Bitmap> shown;
    std::vector<Rect> icons;
    // The responder runs while the dialog is on screen. Pixels and icon rectangles have to be
    // taken here, because the window is gone once the call returns.
    set_modal_responder([&](const ModalRequest& r) {
        asked.push_back(r);
        shown = read_window_pixels(r.dialog, Area::Window);
        for (int id : {10, 11, 12}) {
            Rect icon;
            EXPECT_TRUE(GetWindowRect(GetDlgItem(r.dialog, id), &icon));
            icons.push_back(icon);
        }
        // An empty answer takes the default button. That sends WM_COMMAND with IDOK to
        // about_procedure, which then ends the dialog.
        return ModalAnswer{};
    });
    // The resource was added as "ABOUTBOX" and is asked for as "AboutBox", so the lookup must
    // ignore case.
    EXPECT_EQ(DialogBoxParam(module, "AboutBox", owner, about_procedure, 42), 1);
    EXPECT_EQ(dialog_log.messages, (std::vector<std::uint32_t>{WM_INITDIALOG, WM_COMMAND}));
    EXPECT_EQ(dialog_log.init, 42);
    EXPECT_FALSE(dialog_log.owner_enabled_inside);
    EXPECT_TRUE(IsWindowEnabled(owner));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].kind, ModalKind::Dialog);
    EXPECT_EQ(asked[0].caption, "About Vizbench ...");
    EXPECT_EQ(asked[0].default_button, IDOK);
    EXPECT_EQ(asked[0].buttons, std::vector<int>{IDOK});
    EXPECT_NE(asked[0].text.find("Vizbench for Skorp"), std::string::npos);
    // 168 x 115 dialog units at 8 x 16 pixels per 4 x 8 units, plus frame and caption.
    ASSERT_TRUE(shown);
    // That makes 336 + 6 = 342 pixels across and 230 + 6 + 20 = 256 down; the 6 is a 3-pixel frame
    // on both sides.
    EXPECT_EQ(shown->width(), 168 * 8 / 4 + 6);
    EXPECT_EQ(shown->height(), 115 * 16 / 8 + 6 + 20);
    // The grey line runs across at 44 units (88 pixels) below the client top.
    EXPECT_EQ(shown->pixel(3 + 100, 3 + 20 + 88), rgb(128, 128, 128));
    // The three 32-pixel icons stand apart at these base units.
    ASSERT_EQ(icons.size(), 3u);
    // At 2 pixels a unit the icons start at 204, 240 and 282, so they cover 204 to 236, 240 to 272
    // and 282 to 314. The closest pair is only 4 pixels apart, and larger icons or smaller units
    // would make them overlap.
    for (std::size_t i = 0; i < icons.size(); ++i) {
        EXPECT_EQ(icons[i].width(), 32);
        for (std::size_t j = i + 1; j < icons.size(); ++j)
            EXPECT_FALSE(icons[i].intersects(icons[j])) << i << " and " << j;
    }
    EXPECT_FALSE(IsWindow(asked[0].dialog));

    // A name that is not in the module gives -1 without running a dialog, which keeps it apart
    // from the 1 that about_procedure ends with.
    EXPECT_EQ(DialogBox(module, "NoSuchDialog", owner, about_procedure), -1);
    destroy_module(module);
}

TEST_F(DialogTest, MessageBoxAnswers) {
    struct Case {
        const char* what;
        unsigned flags;
        int answer; // 0: the default
        int expected;
    };
    const Case cases[] = {
        {"OK", MB_OK, 0, IDOK},
        {"Yes/No default", MB_YESNO | MB_ICONSTOP, 0, IDYES},
        {"Yes/No, second default", MB_YESNO | MB_DEFBUTTON2, 0, IDNO},
        {"Yes/No answered No", MB_YESNO, IDNO, IDNO},
        {"OK/Cancel answered Cancel", MB_OKCANCEL | MB_ICONEXCLAMATION, IDCANCEL, IDCANCEL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy of the request, kept outside the responder so that it can be checked after the
        // box has closed.
        ModalRequest seen;
        set_modal_responder([&](const ModalRequest& r) {
            seen = r;
            ModalAnswer a;
            // Zero leaves the choice to the box: Yes for plain MB_YESNO, but No once MB_DEFBUTTON2
            // has moved the default. Any other value names the button to press.
            a.button = c.answer;
            return a;
        });
        // The text comes before the caption in the argument list, so "Debug" is the body and "Not
        // enough memory" the title, as the checks below confirm.
        EXPECT_EQ(MessageBox(nullptr, "Debug", "Not enough memory", c.flags), c.expected);
        EXPECT_EQ(seen.kind, ModalKind::MessageBox);
        EXPECT_EQ(seen.caption, "Not enough memory");
        EXPECT_EQ(seen.text, "Debug");
    }
}

TEST_F(DialogTest, KeysAnswerBoxesWhenTheResponderWaits) {
    struct Case {
        const char* what;
        unsigned flags;
        // Each pair is a virtual key and whether Alt is held with it.
        std::vector<std::pair<int, bool>> keys;
        int expected;
    };
    const Case cases[] = {
        {"Enter presses the default", MB_YESNO, {{VK_RETURN, false}}, IDYES},
        {"Tab moves to No", MB_YESNO, {{VK_TAB, false}, {VK_RETURN, false}}, IDNO},
        {"Alt+N presses No", MB_YESNO, {{'N', true}}, IDNO},
        {"Escape cancels", MB_OKCANCEL, {{VK_ESCAPE, false}}, IDCANCEL},
        {"Escape on OK alone gives OK", MB_OK, {{VK_ESCAPE, false}}, IDOK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        set_modal_responder([&](const ModalRequest& r) {
            ModalAnswer a;
            // Keys are injected on the first ask only, and wait then leaves the box open to read
            // them. A later ask would get the default answer, which is Yes or OK, so the rows that
            // expect No or Cancel depend on their keys having worked.
            if (r.asked == 0) {
                for (auto [key, alt] : c.keys) inject_key_press(key, alt);
                a.wait = true;
            }
            return a;
        });
        EXPECT_EQ(MessageBox(nullptr, "text", "caption", c.flags), c.expected);
    }
}

TEST_F(DialogTest, InputDialogTakesTypedTextUpToItsLimit) {
    FwWindow owner = make_top();
    std::string text = "sin(1/x + x^2)";
    // Typing replaces the selected text; Backspace edits; the limit cuts the rest.
    set_modal_responder([](const ModalRequest& r) {
        ModalAnswer a;
        if (r.asked == 0) {
            EXPECT_EQ(r.kind, ModalKind::InputDialog);
            // The starting text is 14 characters long and is shown whole although the limit is 5:
            // the limit holds back typing, not what was there before.
            EXPECT_EQ(r.edit_text, "sin(1/x + x^2)");
            inject_text("x^22");
            inject_text("\b3456789");
            inject_key_press(VK_RETURN);
            a.wait = true;
        }
        return a;
    });
    // The string is both the starting text and the result; it is replaced when the dialog is
    // accepted.
    ASSERT_TRUE(InputDialog(owner, "User defined function",
                            "Enter f(x) and see a plot of x in [0, 10].", text, 5));
    EXPECT_EQ(text, "x^234");

    // Cancel keeps the text as it was.
    set_modal_responder([](const ModalRequest&) {
        ModalAnswer a;
        // Supplied on purpose along with Cancel, to show that an edited text is dropped when the
        // dialog is not accepted.
        a.edit_text = "ignored";
        a.button = IDCANCEL;
        return a;
    });
    EXPECT_FALSE(InputDialog(owner, "c", "p", text, 250));
    EXPECT_EQ(text, "x^234");

    // The default answer is OK with the text unchanged.
    set_modal_responder([](const ModalRequest&) { return ModalAnswer{}; });
    EXPECT_TRUE(InputDialog(owner, "c", "p", text, 250));
    EXPECT_EQ(text, "x^234");
}

// While a box is up, its owner takes no input but other windows go on.
TEST_F(DialogTest, ModalLoopBlocksOnlyItsOwner) {
    FwWindow owner = make_top(300, 200);
    FwWindow other = make_top(300, 200);
    // The messages from creating the windows are pumped out before the log is cleared, so the
    // counts below cover only what happens around the box.
    pump_messages();
    message_log().clear();
    set_modal_responder([&](const ModalRequest& r) {
        ModalAnswer a;
        if (r.asked == 0) {
            // All three are queued while the box is up, and wait lets the box's own loop deal with
            // them. The next ask gets an empty answer, which presses OK and closes the box.
            PostMessage(other, WM_USER + 5, 0, 0);
            inject_click(owner, 10, 10);
            inject_click(other, 10, 10);
            a.wait = true;
        }
        return a;
    });
    EXPECT_EQ(MessageBox(owner, "busy", "box", MB_OK), IDOK);
    // Nothing is pumped between the box's return and these reads, so what the other window
    // received was dispatched from inside the modal loop.
    auto owner_got = logged_numbers(owner);
    auto other_got = logged_numbers(other);
    EXPECT_EQ(std::count(owner_got.begin(), owner_got.end(), WM_LBUTTONDOWN), 0);
    EXPECT_EQ(std::count(other_got.begin(), other_got.end(), WM_LBUTTONDOWN), 1);
    EXPECT_EQ(std::count(other_got.begin(), other_got.end(), WM_USER + 5), 1);
}

// A procedure that never ends its dialog does not hang a headless run.
bool stubborn(FwWindow, std::uint32_t message, WParam, LParam) {
    // Claims each command as handled without calling EndDialog, so pressing a button never closes
    // the dialog.
    return message == WM_COMMAND;
}

TEST_F(DialogTest, ADialogThatNeverEndsIsGivenUp) {
    // Giving up is reported as IDCANCEL, the same result as for a dialog that is destroyed without
    // being ended.
    EXPECT_EQ(DialogBoxIndirect(about_template(), nullptr, nullptr, stubborn), IDCANCEL);
}

// A box opened from inside a dialog's procedure runs a loop of its own, and both end.
int nested_answer = 0;
// The message box runs inside the handling of the outer dialog's OK command. EndDialog is reached
// only after the box has returned, so the inner loop must finish before the outer one can.
bool nesting_procedure(FwWindow dialog, std::uint32_t message, WParam wparam, LParam) {
    if (message == WM_COMMAND && wparam == WParam(IDOK)) {
        nested_answer = MessageBox(dialog, "inner", "Inner box", MB_YESNO);
        EndDialog(dialog, 5);
        return true;
    }
    return message == WM_INITDIALOG;
}

TEST_F(DialogTest, NestedModalLoopsEndInOrder) {
    FwWindow owner = make_top();
    std::vector<std::string> asked;
    // One responder serves both loops and tells them apart by kind. The empty answer to the outer
    // dialog presses OK, and that command is what opens the inner box.
    set_modal_responder([&](const ModalRequest& r) {
        asked.push_back(r.caption);
        ModalAnswer a;
        if (r.kind == ModalKind::MessageBox) {
            // The outer dialog is the inner box's owner and takes no input now.
            EXPECT_FALSE(IsWindowEnabled(r.owner));
            a.button = IDNO;
        }
        return a;
    });
    // The 5 comes from the outer EndDialog, so the inner box's IDNO has not leaked into the outer
    // result.
    EXPECT_EQ(DialogBoxIndirect(about_template(), nullptr, owner, nesting_procedure), 5);
    EXPECT_EQ(nested_answer, IDNO);
    EXPECT_EQ(asked, (std::vector<std::string>{"About Vizbench ...", "Inner box"}));
    EXPECT_TRUE(IsWindowEnabled(owner));
}

// A dialog destroyed outright, not ended, by its procedure or by the responder.
bool destroy_on_command(FwWindow dialog, std::uint32_t message, WParam, LParam) {
    // Reacts to any command, whichever button sent it. EndDialog is never called, so the loop has
    // to notice for itself that its window has gone.
    if (message == WM_COMMAND) {
        DestroyWindow(dialog);
        return true;
    }
    return message == WM_INITDIALOG;
}

TEST_F(DialogTest, ADestroyedDialogEndsItsLoop) {
    struct Case {
        const char* what;
        // Null in the second row, where the responder destroys the window and no procedure is
        // needed.
        DialogProc procedure;
        bool responder_destroys;
    };
    const Case cases[] = {
        {"the procedure, on the answer's command", destroy_on_command, false},
        {"the responder, before answering", nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FwWindow owner = make_top();
        FwWindow dialog = nullptr;
        int asked = 0;
        set_modal_responder([&](const ModalRequest& r) {
            dialog = r.dialog;
            ++asked;
            // The empty answer returned next finds no dialog left to press a button in. The loop
            // must stop there and not ask again, hence the count of 1 below.
            if (c.responder_destroys) DestroyWindow(r.dialog);
            return ModalAnswer{};
        });
        EXPECT_EQ(DialogBoxIndirect(about_template(), nullptr, owner, c.procedure), IDCANCEL);
        EXPECT_EQ(asked, 1);
        EXPECT_FALSE(IsWindow(dialog));
        // The owner was disabled for the dialog and must be enabled again even though the dialog
        // never ended normally.
        EXPECT_TRUE(IsWindowEnabled(owner));
    }
}

// A message box shows its text as given: its "Tom & Jerry" looks as a dialog's own text
// "Tom && Jerry" does, where "&&" stands for '&'.
TEST_F(DialogTest, MessageBoxShowsAmpersandsAsGiven) {
    // The part of a text control's pixels that is not background.
    auto ink = [](const Bitmap& b) {
        // Starts inside out, with left and top at the far edges and right and bottom at 0, so the
        // first inked pixel sets all four sides. Right and bottom are exclusive: ink in columns 5
        // to 9 gives left 5, right 10 and width 5.
        Rect r{b.width(), b.height(), 0, 0};
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x)
                if (b.pixel(x, y) != rgb(255, 255, 255))
                    r = {std::min(r.left, x), std::min(r.top, y), std::max(r.right, x + 1),
                         std::max(r.bottom, y + 1)};
        // With no ink the rectangle keeps its negative size. The result is then a 1 x 1 bitmap and
        // the copying loops below do not run.
        auto out = Bitmap::create(std::max(1, r.width()), std::max(1, r.height()));
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                out->set_pixel(x - r.left, y - r.top, b.pixel(x, y));
        return out;
    };
    std::unique_ptr<Bitmap> box_text, dialog_text;
    set_modal_responder([&](const ModalRequest& r) {
        bool box = r.kind == ModalKind::MessageBox;
        // The text control has id -1 in a message box; 7 is the id given to it in the template
        // below.
        auto pixels = read_window_pixels(GetDlgItem(r.dialog, box ? -1 : 7));
        if (pixels) (box ? box_text : dialog_text) = ink(*pixels);
        return ModalAnswer{};
    });
    EXPECT_EQ(MessageBox(nullptr, "Tom & Jerry", "Cartoon", MB_OK), IDOK);
    DialogTemplate t;
    t.caption = "Cartoon";
    t.width = 120;
    t.height = 50;
    t.style = WS_CAPTION;
    t.controls = {{ControlType::LeftText, 7, 4, 4, 100, 10, "Tom && Jerry", 0},
                  {ControlType::DefPushButton, IDOK, 40, 30, 40, 14, "OK", WS_TABSTOP}};
    // With no procedure, pressing a button ends the dialog with that button's id.
    EXPECT_EQ(DialogBoxIndirect(t, nullptr, nullptr, nullptr), IDOK);
    ASSERT_TRUE(box_text);
    ASSERT_TRUE(dialog_text);
    // The sizes must agree before the loops start, because they walk the box's bitmap and read the
    // dialog's at the same coordinates.
    ASSERT_EQ(box_text->width(), dialog_text->width());
    ASSERT_EQ(box_text->height(), dialog_text->height());
    for (int y = 0; y < box_text->height(); ++y)
        for (int x = 0; x < box_text->width(); ++x)
            ASSERT_EQ(box_text->pixel(x, y), dialog_text->pixel(x, y)) << x << ", " << y;
}

TEST_F(DialogTest, BadInputFailsCleanly) {
    FwWindow stale = make_top();
    DestroyWindow(stale);
    set_modal_responder([](const ModalRequest&) { return ModalAnswer{}; });
    std::string text = "kept";
    DialogTemplate huge = about_template();
    huge.width = 100000;
    // A template dialog refuses a stale owner with -1, unlike MessageBox and InputDialog further
    // down, which carry on without one.
    EXPECT_EQ(DialogBoxIndirect(about_template(), nullptr, stale, nullptr), -1);
    EXPECT_EQ(DialogBoxIndirect(huge, nullptr, nullptr, nullptr), -1);
    // Controls and a position anywhere in the int range still make a dialog.
    DialogTemplate far = about_template();
    far.x = INT_MIN;
    far.y = INT_MAX;
    // The second coordinate is the negated first, except for INT_MIN, whose negation does not fit
    // in an int; INT_MAX stands in there. The same values serve as width and height, so two of the
    // three controls have negative sizes.
    for (int v : {INT_MIN, INT_MAX, -100000})
        far.controls.push_back(
            {ControlType::LeftText, 20, v, v == INT_MIN ? INT_MAX : -v, v, v, "far", 0});
    EXPECT_EQ(DialogBoxIndirect(far, nullptr, make_top(), nullptr), IDOK);
    EXPECT_EQ(DialogBox(nullptr, "", nullptr, nullptr), -1);
    EXPECT_FALSE(EndDialog(nullptr, 1));
    EXPECT_FALSE(EndDialog(stale, 1));
    EXPECT_FALSE(SetDlgItemText(stale, 1, "x"));
    EXPECT_EQ(GetDlgItemText(nullptr, 1), "");
    // A stale owner is no owner: the box still asks and answers.
    EXPECT_EQ(MessageBox(stale, std::string(5000, 'w'), "", MB_OK), IDOK);
    // A limit of 0 does not cut the text that was already there: accepting the dialog untouched
    // still gives "kept".
    EXPECT_TRUE(InputDialog(stale, "", "", text, 0));
    EXPECT_EQ(text, "kept");
}

TEST_F(DialogTest, EditFieldKeys) {
    struct Case {
        const char* what;
        std::vector<int> keys; // virtual keys; a negative number types that character
        std::string expected;
    };
    // All rows start from "hello" with everything selected. Home drops the selection, so the
    // Delete after it removes only the h. End puts the caret at 5 and two Lefts bring it to 3, so
    // X lands between "hel" and "lo".
    const Case cases[] = {
        {"typing replaces the selection", {-'x'}, "x"},
        {"Home then Delete", {VK_HOME, VK_DELETE}, "ello"},
        {"End, Left twice, typing", {VK_END, VK_LEFT, VK_LEFT, -'X'}, "helXlo"},
        {"Right at the end stays", {VK_END, VK_RIGHT, -'!'}, "hello!"},
        {"Backspace at the start does nothing", {VK_HOME, -'\b'}, "hello"},
        {"Delete with everything selected clears", {VK_DELETE, -'z'}, "z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = "hello";
        set_modal_responder([&](const ModalRequest& r) {
            ModalAnswer a;
            if (r.asked == 0) {
                for (int key : c.keys) {
                    // Virtual keys are positive, so the sign is enough to tell the two kinds
                    // apart. Backspace is sent as the typed character '\b', not as a key.
                    if (key < 0)
                        inject_text(std::string(1, char(-key)));
                    else
                        inject_key_press(key);
                }
                // Accepts the dialog after the row's own keys; without it the edited text would
                // not be read back from the field.
                inject_key_press(VK_RETURN);
                a.wait = true;
            }
            return a;
        });
        ASSERT_TRUE(InputDialog(nullptr, "caption", "prompt", text, 100));
        EXPECT_EQ(text, c.expected);
    }
}

} // namespace
} // namespace fenwin::testing
