// Modal dialogs from templates, the message box and the text-input dialog, with their
// nested message loop and the keyboard interface of dialogs.
#include "window/controls.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace fenwin::wm {

namespace {

// State hung on a dialog window through its control member, where dialog_state finds it again. It
// belongs to the window and goes with it, so a pointer to it must be fetched anew after each call
// that can reach the dialog procedure.
struct DialogState : ControlState {
    DialogProc procedure = nullptr;
    bool ended = false;
    std::intptr_t result = 0;
    int default_id = 0;
    ModalKind kind = ModalKind::Dialog;
    std::string message; // the message box's text or the input dialog's prompt
    // Rounds already answered by a responder; run_modal counts it up and uses it to stop a dialog
    // that no answer ends.
    int asked = 0;
    // When false, Escape is swallowed without a command. MessageBox sets both fields after the
    // dialog is made, according to the buttons it has.
    bool escape_cancels = true;
    int escape_id = IDCANCEL;
};

// The one responder of the process, built on first use. An empty function means that none is set,
// which run_modal tests before each question.
ModalResponder& responder() {
    static ModalResponder r;
    return r;
}

// Null when the window is gone, and also when it holds another kind of control state or none, so
// callers can use it as the test for a living dialog.
DialogState* dialog_state(FwWindow handle) {
    auto* w = window(handle);
    return w ? dynamic_cast<DialogState*>(w->control.get()) : nullptr;
}

// Dialog units to pixels, held to the coordinate range of windows so that any value a
// template holds converts without overflow.
int px_x(int units) {
    // With a base width of 8 a unit is 2 pixels: 172 units give 344. The product is taken in 64
    // bits before the clamp, so 20000 units give 40000 and are held to 32767.
    return int(std::clamp<std::int64_t>(std::int64_t(units) * dialog_base_units().width / 4, -32767,
                                        32767));
}
int px_y(int units) {
    return int(std::clamp<std::int64_t>(std::int64_t(units) * dialog_base_units().height / 8,
                                        -32767, 32767));
}
// Rounds up, so that a size turned into units and back by px_x does not shrink: 33 pixels give
// (132 + 7) / 8 = 17 units, which are 34 pixels again.
int du_x(int pixels) {
    return int((std::int64_t(pixels) * 4 + dialog_base_units().width - 1) /
               dialog_base_units().width);
}
int du_y(int pixels) {
    return int((std::int64_t(pixels) * 8 + dialog_base_units().height - 1) /
               dialog_base_units().height);
}

// Returns a copy of the child list. The loops over it send messages and set texts, which may
// change the window's own list while they run.
std::vector<FwWindow> controls_of(FwWindow dialog) {
    auto* w = window(dialog);
    return w ? w->children : std::vector<FwWindow>{};
}

bool is_tab_stop(FwWindow control) {
    auto* w = window(control);
    return w && w->visible && w->enabled && (w->style & WS_TABSTOP);
}

// Sends the command as if the control had been pressed. A disabled control blocks it, but an id
// without a control still goes out with a null handle, so Escape can cancel a dialog that has no
// Cancel button. The send is synchronous: on return the dialog may have ended or been destroyed.
void press(FwWindow dialog, int id) {
    FwWindow control = GetDlgItem(dialog, id);
    if (control && !IsWindowEnabled(control)) return;
    SendMessage(dialog, WM_COMMAND, WParam(id), reinterpret_cast<LParam>(control));
}

void move_focus(FwWindow dialog, int step) {
    std::vector<FwWindow> stops;
    for (FwWindow c : controls_of(dialog)) {
        if (is_tab_stop(c)) stops.push_back(c);
    }
    if (stops.empty()) return;
    auto it = std::find(stops.begin(), stops.end(), GetFocus());
    // When the focus is on none of the stops, the start is chosen so that a step forward lands on
    // the first stop (-1 + 1 = 0) and a step back on the last (0 - 1 wraps round).
    int index = it == stops.end() ? (step > 0 ? -1 : 0) : int(it - stops.begin());
    int n = int(stops.size());
    // The added n keeps the index from going negative, as % keeps the sign in C++: with three
    // stops, one step back from 0 is (-1 + 3) % 3 = 2.
    SetFocus(stops[std::size_t(((index + step) % n + n) % n)]);
}

// The keyboard interface of a dialog; true when the message was used up here.
bool dialog_message(FwWindow dialog, const Msg& msg) {
    // Messages for windows outside the dialog are left to the normal dispatch, so other windows
    // keep painting while the dialog is up.
    if (!msg.window || !is_in_subtree(msg.window, dialog)) return false;
    DialogState* st = dialog_state(dialog);
    if (!st) return false;
    bool in_edit = is_class(GetFocus(), "Edit");
    if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
        int key = int(msg.wparam);
        switch (key) {
        case VK_RETURN: {
            FwWindow focus = GetFocus();
            // A focused button wins over the default one. In an edit or elsewhere Return presses
            // the default button, and without one the key is used up with no effect.
            if (is_class(focus, "Button") && is_in_subtree(focus, dialog))
                press(dialog, GetDlgCtrlID(focus));
            else if (st->default_id)
                press(dialog, st->default_id);
            return true;
        }
        case VK_ESCAPE:
            if (st->escape_cancels) press(dialog, st->escape_id);
            return true;
        case VK_TAB:
            move_focus(dialog, (state().modifiers & MK_SHIFT) ? -1 : 1);
            return true;
        case VK_UP:
        case VK_DOWN:
            move_focus(dialog, key == VK_UP ? -1 : 1);
            return true;
        case VK_LEFT:
        case VK_RIGHT:
            // In an edit these keys belong to the text, so they go on to the control. Up and Down
            // move the focus even from there.
            if (in_edit) return false;
            move_focus(dialog, key == VK_LEFT ? -1 : 1);
            return true;
        default:
            break;
        }
        bool mnemonic_key = (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
        // A plain letter or digit counts as a mnemonic outside an edit, where it would be text;
        // with WM_SYSKEYDOWN it counts inside one too. So Y presses a button labelled "&Yes"
        // directly.
        if (mnemonic_key && (msg.message == WM_SYSKEYDOWN || !in_edit)) {
            for (FwWindow c : controls_of(dialog)) {
                auto* w = window(c);
                if (w && is_class(c, "Button") && ui::mnemonic_of(w->text) == char(key)) {
                    press(dialog, w->child_id);
                    return true;
                }
            }
            // A system key that matches no button stops here; an unmatched plain key is still
            // dispatched to the focused window.
            return msg.message == WM_SYSKEYDOWN;
        }
    }
    // Characters outside an edit are dropped, since the key press before them has already been
    // looked at as a mnemonic.
    if (msg.message == WM_CHAR && !in_edit) return true;
    return false;
}

// Takes a snapshot for the responder: the texts and button ids are copied, so the request stays
// valid even if the answer destroys the dialog. Buttons are listed in child order, and the edit
// text is that of the first edit that is not empty.
ModalRequest make_request(FwWindow dialog, FwWindow owner, const DialogState& st) {
    ModalRequest r;
    r.kind = st.kind;
    r.dialog = dialog;
    r.owner = owner;
    r.caption = GetWindowText(dialog);
    r.text = st.message;
    r.default_button = st.default_id;
    r.asked = st.asked;
    for (FwWindow c : controls_of(dialog)) {
        if (is_class(c, "Button")) r.buttons.push_back(GetDlgCtrlID(c));
        if (is_class(c, "Edit") && r.edit_text.empty()) r.edit_text = GetWindowText(c);
    }
    if (st.kind == ModalKind::Dialog && r.text.empty()) {
        // For a dialog from a template, its static texts stand for the message.
        for (FwWindow c : controls_of(dialog)) {
            auto* w = window(c);
            // The low four bits hold the kind of static. Kinds 0 to 2 are the left, centred and
            // right texts; icons, rectangles and frames start at 3 and are left out.
            if (w && is_class(c, "Static") && (w->style & 0xF) <= static_style_right &&
                !w->text.empty()) {
                if (!r.text.empty()) r.text += '\n';
                r.text += w->text;
            }
        }
    }
    return r;
}

// The text goes into the first edit before the button is pressed, because the command handler
// reads the edit at once, as input_procedure does on IDOK.
void apply_answer(FwWindow dialog, const ModalAnswer& answer) {
    if (answer.edit_text) {
        for (FwWindow c : controls_of(dialog)) {
            if (is_class(c, "Edit")) {
                SetWindowText(c, *answer.edit_text);
                break;
            }
        }
    }
    // Read again: the dialog's procedure may have destroyed it on a notification.
    DialogState* st = dialog_state(dialog);
    // An answer that asks to wait may still have changed the text, but presses nothing; run_modal
    // then goes round again and counts the round.
    if (answer.wait || !st) return;
    int id = answer.button;
    // Button 0 stands for the default button, or IDCANCEL in a dialog that has none.
    if (id == 0) id = st->default_id ? st->default_id : IDCANCEL;
    press(dialog, id);
}

// The nested loop: runs until the dialog ends; its owner takes no input meanwhile.
std::intptr_t run_modal(FwWindow dialog, FwWindow owner, bool owner_was_enabled,
                        FwWindow owner_focus) {
    auto& s = state();
    FwWindow owner_top = GetTopLevel(owner);
    ShowWindow(dialog, SW_SHOW);
    // The result when the loop is left without EndDialog, that is when the dialog is destroyed
    // from inside or the program is quitting.
    std::intptr_t result = IDCANCEL;
    constexpr int max_rounds = 100;
    for (;;) {
        // Fetched anew each round, since the message dispatched in the last one may have destroyed
        // the window and this state with it.
        DialogState* st = dialog_state(dialog);
        if (!st) break; // destroyed from inside
        if (st->ended) {
            result = st->result;
            break;
        }
        if (s.quit_posted) break;
        Msg msg;
        // Pending messages are drained first without blocking. A responder is asked once the queue
        // is empty, so it sees the dialog after its earlier messages have taken effect.
        if (fetch(&msg, nullptr, 0, 0, Removal::Remove, Wait::Return)) {
            if (msg.message == WM_QUIT) {
                // The quit message was taken from the queue here, so it is posted again for the
                // loops further out; otherwise just this dialog would end and the program would
                // run on.
                PostQuitMessage(int(msg.wparam));
                break;
            }
            if (!dialog_message(dialog, msg)) DispatchMessage(&msg);
            continue;
        }
        auto& b = backend::current();
        // A responder set by the program answers on any backend; without one, the
        // backend's own (headless) does, or a person at the display.
        auto answer_modal = responder() ? backend::ask_responder : b.answer_modal;
        if (answer_modal) {
            ModalRequest request = make_request(dialog, owner, *st);
            // A responder is asked at most 100 times, with asked from 0 to 99. Two rounds with an
            // empty answer follow, and if the dialog is still there after the second, at asked =
            // 102, it is ended with IDCANCEL below.
            ModalAnswer answer = st->asked >= max_rounds ? ModalAnswer{} : answer_modal(request);
            // The responder, and the procedure the answer reaches, may destroy the dialog
            // (DestroyWindow rather than EndDialog), and its state with it.
            st = dialog_state(dialog);
            if (!st) break;
            ++st->asked;
            apply_answer(dialog, answer);
            st = dialog_state(dialog);
            if (!st) break;
            if (st->asked > max_rounds + 1) {
                // Nothing ends this dialog: give up on it rather than spin for ever.
                EndDialog(dialog, IDCANCEL);
            }
            continue;
        }
        // A failed blocking wait would fail again at once, so the dialog is cancelled instead; the
        // next round sees the ended flag and leaves.
        if (!fetch(&msg, nullptr, 0, 0, Removal::Remove, Wait::Block)) {
            EndDialog(dialog, IDCANCEL);
            continue;
        }
        if (msg.message == WM_QUIT) {
            PostQuitMessage(int(msg.wparam));
            break;
        }
        if (!dialog_message(dialog, msg)) DispatchMessage(&msg);
    }
    // The owner is enabled before the dialog goes, so that it can take the activation back. An
    // owner that was disabled beforehand, say by an outer dialog, stays disabled.
    if (owner_was_enabled && IsWindow(owner_top)) EnableWindow(owner_top, Input::Enabled);
    DestroyWindow(dialog);
    if (owner_top && IsWindow(owner_top)) {
        set_active(owner_top);
        // On top again, and on a display its native window takes the keyboard back (without
        // a desktop's window manager none would give it back).
        BringWindowToTop(owner_top);
        // The keyboard goes back to the window of the owner that had it (a graph in a frame,
        // say), not to the frame: keys typed next reach what they reached before.
        if (owner_focus && IsWindow(owner_focus) && IsWindowEnabled(owner_focus) &&
            is_in_subtree(owner_focus, owner_top))
            SetFocus(owner_focus);
    }
    return result;
}

struct ControlKind {
    const char* class_name;
    unsigned style;
};

// Maps a template's control type to a window class and its style bits. Buttons and edits get
// WS_TABSTOP here, so they can be reached by keyboard even if the template does not ask for it.
ControlKind kind_of(ControlType type) {
    switch (type) {
    case ControlType::LeftText:
        return {"Static", static_style_left};
    case ControlType::CenteredText:
        return {"Static", static_style_center};
    case ControlType::RightText:
        return {"Static", static_style_right};
    case ControlType::Icon:
        return {"Static", static_style_icon};
    case ControlType::GrayRect:
        return {"Static", static_style_gray_rect};
    case ControlType::GrayFrame:
        return {"Static", static_style_gray_frame};
    case ControlType::BlackRect:
        return {"Static", static_style_black_rect};
    case ControlType::BlackFrame:
        return {"Static", static_style_black_frame};
    case ControlType::PushButton:
        return {"Button", button_style_push | WS_TABSTOP};
    case ControlType::DefPushButton:
        return {"Button", button_style_default | WS_TABSTOP};
    case ControlType::Edit:
        return {"Edit", WS_TABSTOP};
    }
    return {"Static", 0};
}

// Makes the dialog window and its controls (hidden); null when it cannot be made.
FwWindow make_dialog(const DialogTemplate& t, FwModule instance, FwWindow owner,
                     DialogProc procedure, ModalKind kind, std::string message) {
    register_system_classes();
    // Bounds the size before any arithmetic: 4000 units are at most 8000 pixels, so adding the
    // frame cannot overflow. The null result becomes -1 in run_dialog.
    if (t.width < 0 || t.height < 0 || t.width > 4000 || t.height > 4000) return nullptr;
    FwWindow owner_top = GetTopLevel(owner);
    std::uint32_t style =
        WS_POPUP | WS_CAPTION | WS_SYSMENU | (t.style & (WS_CAPTION | WS_SYSMENU));
    // A template with a style but no caption bit gets a plain dialog frame. A style of 0 counts as
    // not given and keeps the caption and system menu.
    if ((t.style & WS_CAPTION) == 0 && t.style != 0) style = WS_POPUP | WS_DLGFRAME;
    // The frame's thickness depends on the style, so a window record with just the style set is
    // measured before the real window exists. The template's size is that of the client area, and
    // border and caption are added to it.
    WindowData probe;
    probe.style = style;
    Frame f = frame_of(probe);
    int width = px_x(t.width) + 2 * f.border;
    int height = px_y(t.height) + 2 * f.border + f.caption;
    int x, y;
    Rect base = desktop_rect();
    // The template's position counts from the top left of the owner's window. Without an owner it
    // is ignored: the dialog is centred across and has a third of the spare height above it, so
    // 600 spare pixels leave 200 on top.
    if (auto* o = window(owner_top)) {
        x = o->rect.left + px_x(t.x);
        y = o->rect.top + px_y(t.y);
    } else {
        x = base.left + (base.width() - width) / 2;
        y = base.top + (base.height() - height) / 3;
    }
    FwModule module = instance ? instance : program_module();
    FwWindow dialog = CreateWindow(dialog_class_name, t.caption, style, x, y, width, height,
                                   owner_top, nullptr, module, nullptr);
    auto* w = window(dialog);
    if (!w) return nullptr;
    auto st = std::make_unique<DialogState>();
    st->procedure = procedure;
    st->kind = kind;
    st->message = std::move(message);
    // From here the window owns the state. Messages that reach dialog_window_procedure earlier,
    // during creation, find none and take the default path, so the dialog's procedure does not see
    // them.
    w->control = std::move(st);
    int default_id = 0;
    for (const auto& c : t.controls) {
        ControlKind k = kind_of(c.type);
        // Of the template's control style just the tab stop and disabled bits are taken over;
        // other bits are dropped, which is why MessageBox sets its no-prefix bit afterwards.
        std::uint32_t cstyle =
            WS_CHILD | WS_VISIBLE | k.style | (c.style & (WS_TABSTOP | WS_DISABLED));
        int cw = px_x(c.width), ch = px_y(c.height);
        // An icon control takes the size of its icon, whatever the template says.
        if (c.type == ControlType::Icon)
            if (const ResourceImage* icon = icon_image(LoadIcon(module, c.text))) {
                cw = icon->width;
                ch = icon->height;
            }
        // Sizes are raised to at least one pixel, so a template entry of zero width or height
        // still makes a window.
        FwWindow control =
            CreateWindow(k.class_name, c.text, cstyle, px_x(c.x), px_y(c.y), std::max(1, cw),
                         std::max(1, ch), dialog, nullptr, module, nullptr, c.id);
        if (!control) {
            // One failed control fails the whole dialog, so that none runs with, say, its OK
            // button lacking.
            DestroyWindow(dialog);
            return nullptr;
        }
        // With several default buttons in a template the first one counts.
        if (c.type == ControlType::DefPushButton && !default_id) default_id = c.id;
    }
    dialog_state(dialog)->default_id = default_id;
    return dialog;
}

// Tries the first edit, then the default button, then the first tab stop. The dialog itself is the
// last resort: the focus must lie inside it, because dialog_message passes over keys sent to
// windows outside.
void focus_first(FwWindow dialog) {
    DialogState* st = dialog_state(dialog);
    for (FwWindow c : controls_of(dialog)) {
        if (is_tab_stop(c) && is_class(c, "Edit")) {
            SetFocus(c);
            return;
        }
    }
    if (st && st->default_id) {
        if (FwWindow d = GetDlgItem(dialog, st->default_id); d && is_tab_stop(d)) {
            SetFocus(d);
            return;
        }
    }
    for (FwWindow c : controls_of(dialog)) {
        if (is_tab_stop(c)) {
            SetFocus(c);
            return;
        }
    }
    SetFocus(dialog);
}

std::intptr_t run_dialog(FwWindow dialog, FwWindow owner, LParam init) {
    if (!dialog) return -1;
    FwWindow owner_top = GetTopLevel(owner);
    // Noted before the owner is disabled and the dialog activated, as both can move the focus;
    // run_modal gives it back at the end.
    const FwWindow owner_focus = GetFocus();
    bool owner_was_enabled = owner_top && IsWindowEnabled(owner_top);
    if (owner_was_enabled) EnableWindow(owner_top, Input::Disabled);
    set_active(dialog);
    FwWindow first = nullptr;
    for (FwWindow c : controls_of(dialog)) {
        if (is_tab_stop(c)) {
            first = c;
            break;
        }
    }
    // The first tab stop goes along as wparam. A nonzero answer asks for the focus to be set here;
    // zero means that the procedure has placed it itself.
    LResult wants_focus = SendMessage(dialog, WM_INITDIALOG, WParam(first), init);
    // A dialog destroyed during its initialisation never reaches run_modal, so the owner has to be
    // enabled again here.
    if (!IsWindow(dialog)) {
        if (owner_was_enabled && IsWindow(owner_top)) EnableWindow(owner_top, Input::Enabled);
        return -1;
    }
    if (wants_focus) focus_first(dialog);
    return run_modal(dialog, owner, owner_was_enabled, owner_focus);
}

} // namespace

// The dialog's own procedure sees each message first, and what it does not handle gets the default
// treatment below. With no procedure, OK and Cancel end the dialog by themselves.
LResult dialog_window_procedure(FwWindow handle, std::uint32_t message, WParam wparam,
                                LParam lparam) {
    DialogState* st = dialog_state(handle);
    if (st && st->procedure) {
        bool handled = st->procedure(handle, message, wparam, lparam);
        // For this message the answer is about the focus, not about whether it was handled, so
        // false must not fall through to the default below, which returns 1.
        if (message == WM_INITDIALOG) return handled ? 1 : 0;
        if (handled) return 1;
        // Read again because the procedure may have destroyed the dialog and still returned false.
        st = dialog_state(handle);
    }
    switch (message) {
    case WM_INITDIALOG:
        return 1;
    case WM_COMMAND:
        if (st && !st->procedure && (wparam == IDOK || wparam == IDCANCEL))
            EndDialog(handle, std::intptr_t(wparam));
        return 0;
    case WM_CLOSE:
        // Closing sends the same command as Escape. Where Escape is switched off it sends
        // IDCANCEL, so a Yes/No box closed this way returns IDCANCEL, and callers do best to
        // compare with IDYES.
        if (st) press(handle, st->escape_cancels ? st->escape_id : IDCANCEL);
        return 0;
    default:
        return DefWindowProc(handle, message, wparam, lparam);
    }
}

} // namespace fenwin::wm

namespace fenwin::backend {

// Passes the request to the program's responder. With none set, the caption and text go to stderr
// in the first round alone, so repeated questions do not print the message again.
ModalAnswer ask_responder(const ModalRequest& request) {
    if (auto& r = wm::responder()) return r(request);
    if (request.asked == 0)
        std::fprintf(stderr, "fenwin: %s: %s\n", request.caption.c_str(), request.text.c_str());
    return {};
}

} // namespace fenwin::backend

namespace fenwin {

using namespace wm;

// Fixes the dialog unit at 8 / 4 = 2 pixels across and 16 / 8 = 2 down. px_x, px_y, du_x and du_y
// divide by or multiply with these, so neither value may be 0.
Size dialog_base_units() {
    // The cell of the dialog font: 8 pixels wide on average, 16 high.
    return {8, 16};
}

DialogProc MakeProcInstance(DialogProc procedure, FwModule) {
    return procedure;
}
void FreeProcInstance(DialogProc) {}

std::intptr_t DialogBox(FwModule instance, std::string_view template_name, FwWindow owner,
                        DialogProc procedure) {
    return DialogBoxParam(instance, template_name, owner, procedure, 0);
}

std::intptr_t DialogBoxParam(FwModule instance, std::string_view template_name, FwWindow owner,
                             DialogProc procedure, LParam init_parameter) {
    FwModule module = instance ? instance : program_module();
    const DialogTemplate* t = find_dialog_resource(module, template_name);
    if (!t) return -1;
    DialogTemplate copy = *t; // the resource may be replaced while the dialog runs
    return DialogBoxIndirect(copy, module, owner, procedure, init_parameter);
}

std::intptr_t DialogBoxIndirect(const DialogTemplate& dialog, FwModule instance, FwWindow owner,
                                DialogProc procedure, LParam init_parameter) {
    // A stale owner is refused here, while MessageBox and InputDialog go on without one. The -1
    // also stands for a failed creation, so a procedure that ends its dialog with -1 cannot be
    // told from a failure.
    if (owner && !IsWindow(owner)) return -1;
    FwWindow w = make_dialog(dialog, instance, owner, procedure, ModalKind::Dialog, {});
    return run_dialog(w, owner, init_parameter);
}

// Just marks the dialog: the window lives on until run_modal sees the flag in its next round and
// destroys it. The procedure may therefore still read its controls after this call, and a second
// call replaces the result.
bool EndDialog(FwWindow dialog, std::intptr_t result) {
    DialogState* st = dialog_state(dialog);
    if (!st) return false;
    st->ended = true;
    st->result = result;
    return true;
}

bool SetDlgItemText(FwWindow dialog, int id, std::string_view text) {
    FwWindow c = GetDlgItem(dialog, id);
    return c && SetWindowText(c, text);
}

std::string GetDlgItemText(FwWindow dialog, int id) {
    return GetWindowText(GetDlgItem(dialog, id));
}

bool set_edit_limit(FwWindow edit, std::size_t max_length) {
    return edit_set_limit(edit, max_length);
}

namespace {

// Every command ends the box with its id as the result, since its buttons are the choices offered.
bool message_box_procedure(FwWindow dialog, std::uint32_t message, WParam wparam, LParam) {
    if (message == WM_INITDIALOG) return true; // focus on the default button
    if (message == WM_COMMAND) {
        EndDialog(dialog, std::intptr_t(wparam));
        return true;
    }
    return false;
}

} // namespace

// Builds a template from measured text and runs it like any other dialog. Returns the id of the
// pressed button, or 0 when the box could not be made or run.
int MessageBox(FwWindow owner, std::string_view text, std::string_view caption, unsigned flags) {
    if (owner && !IsWindow(owner)) owner = nullptr;
    struct Button {
        int id;
        const char* text;
    };
    std::vector<Button> buttons;
    // The low four bits choose the set of buttons and the next four the icon; an unknown set falls
    // back to a single OK.
    switch (flags & 0xF) {
    case MB_OKCANCEL:
        buttons = {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
        break;
    case MB_YESNOCANCEL:
        buttons = {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
        break;
    case MB_YESNO:
        buttons = {{IDYES, "&Yes"}, {IDNO, "&No"}};
        break;
    default:
        buttons = {{IDOK, "OK"}};
        break;
    }
    const char* icon = nullptr;
    switch (flags & 0xF0) {
    case MB_ICONSTOP:
        icon = box_icon_stop;
        break;
    case MB_ICONQUESTION:
        icon = box_icon_question;
        break;
    case MB_ICONEXCLAMATION:
        icon = box_icon_exclamation;
        break;
    case MB_ICONINFORMATION:
        icon = box_icon_information;
        break;
    default:
        break;
    }
    // MB_DEFBUTTON2 has no effect on a box with one button, so the index stays within the list.
    std::size_t default_index = (flags & MB_DEFBUTTON2) && buttons.size() > 1 ? 1 : 0;

    // Lay out in pixels, then give the template in dialog units.
    Font& font = ui::dialog_font();
    int line_height = font.metrics().height;
    // Limits what is wrapped and drawn. The responder still gets the full text, which is handed to
    // make_dialog as the message.
    std::string shown(text.substr(0, 4000));
    auto lines = ui::wrap(shown, 320, font);
    int text_w = 0;
    for (auto& l : lines)
        text_w = std::max(text_w, ui::text_width(l, ui::Mnemonics::Literal, font));
    int text_h = int(lines.size()) * line_height;
    int icon_w = icon ? 32 + 14 : 0;
    int button_w = 66, button_h = 22, gap = 8;
    int buttons_w = int(buttons.size()) * button_w + (int(buttons.size()) - 1) * gap;
    // The widest of icon with text, button row and caption decides, with 40 pixels added to the
    // caption and 120 as the least. Three buttons need 3 * 66 + 2 * 8 = 214.
    int inner_w =
        std::max({icon_w + text_w, buttons_w,
                  ui::text_width(caption, ui::Mnemonics::Literal, ui::bold_font()) + 40, 120});
    int body_h = std::max(text_h, icon ? 32 : 0);
    int width = inner_w + 2 * 14;
    // Margin, body, gap, buttons and lower margin: one line beside an icon gives 14 + 32 + 14 + 22
    // + 12 = 94 pixels, which are 47 units.
    int height = 14 + body_h + 14 + button_h + 12;

    DialogTemplate t;
    t.caption = std::string(caption);
    t.width = du_x(width);
    t.height = du_y(height);
    t.style = WS_CAPTION | WS_SYSMENU;
    // Taken back from the units, as rounding up may have widened the box: 149 pixels become 75
    // units and so 150. The buttons are centred in this real width.
    int width_px = px_x(t.width);
    if (icon)
        t.controls.push_back(
            {ControlType::Icon, -1, du_x(14), du_y(14), du_x(32), du_y(32), icon, 0});
    t.controls.push_back({ControlType::LeftText, -1, du_x(14 + icon_w),
                          du_y(14 + std::max(0, (body_h - text_h) / 2)), du_x(text_w + 4),
                          du_y(text_h + 2), shown, 0});
    int bx = (width_px - buttons_w) / 2;
    int by = 14 + body_h + 14;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        t.controls.push_back(
            {i == default_index ? ControlType::DefPushButton : ControlType::PushButton,
             buttons[i].id, du_x(bx + int(i) * (button_w + gap)), du_y(by), du_x(button_w),
             du_y(button_h), buttons[i].text, 0});
    }
    if (auto* o = window(GetTopLevel(owner))) {
        // Centred on the owner (make_dialog centres boxes without one on the desktop).
        int outer_w = px_x(t.width) + 6, outer_h = px_y(t.height) + 6 + 20;
        // The pixel offset is turned into units because make_dialog converts it back and adds the
        // owner's corner. For an owner 640 wide and an outer width of 306, (640 - 306) / 2 = 167
        // pixels become 83 units. A box larger than its owner starts at the owner's corner.
        t.x = std::max(0, (o->rect.width() - outer_w) / 2) * 4 / dialog_base_units().width;
        t.y = std::max(0, (o->rect.height() - outer_h) / 2) * 8 / dialog_base_units().height;
    }
    FwWindow dialog = make_dialog(t, system_module(), owner, message_box_procedure,
                                  ModalKind::MessageBox, std::string(text));
    if (!dialog) return 0;
    // The message shows as given: an '&' in it is no mnemonic mark.
    for (FwWindow c : controls_of(dialog)) {
        auto* w = window(c);
        // The flag lies above the four bits of the static's kind, so the text stays left-aligned.
        if (w && is_class(c, "Static") && (w->style & 0xF) == static_style_left)
            w->style |= static_style_no_prefix;
    }
    DialogState* st = dialog_state(dialog);
    bool has_cancel =
        std::any_of(buttons.begin(), buttons.end(), [](auto& b) { return b.id == IDCANCEL; });
    // Escape gives IDCANCEL if there is such a button and IDOK in a box with OK alone. A Yes/No
    // box ignores it, as neither answer could be assumed.
    st->escape_cancels = has_cancel || buttons.size() == 1;
    st->escape_id = has_cancel ? IDCANCEL : IDOK;
    std::intptr_t result = run_dialog(dialog, owner, 0);
    return result < 0 ? 0 : int(result);
}

namespace {

// Links the dialog to InputDialog's local variables. The pointers hold because the modal loop
// returns before those variables go.
struct InputData {
    std::string* text;
    std::size_t max_length;
};
constexpr int input_edit_id = 100;
// Index of the extra window word that keeps the InputData pointer between messages.
constexpr int user_word = 8;

bool input_procedure(FwWindow dialog, std::uint32_t message, WParam wparam, LParam lparam) {
    switch (message) {
    case WM_INITDIALOG: {
        SetWindowLong(dialog, user_word, lparam);
        auto* data = reinterpret_cast<InputData*>(lparam);
        FwWindow edit = GetDlgItem(dialog, input_edit_id);
        // The limit is set before the text, so it is already in force when the old value goes in.
        set_edit_limit(edit, data->max_length);
        SetWindowText(edit, *data->text);
        return true;
    }
    case WM_COMMAND: {
        auto* data = reinterpret_cast<InputData*>(GetWindowLong(dialog, user_word));
        if (wparam == WParam(IDOK)) {
            if (data) {
                *data->text = GetDlgItemText(dialog, input_edit_id);
                // Holds the result to the limit whatever the edit contained, as a responder can
                // set its text too.
                if (data->text->size() > data->max_length) data->text->resize(data->max_length);
            }
            // Ends with 1 or 0 rather than a button id, so InputDialog can tell OK from both
            // Cancel and the -1 of a failed run.
            EndDialog(dialog, 1);
            return true;
        }
        if (wparam == WParam(IDCANCEL)) {
            EndDialog(dialog, 0);
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

} // namespace

bool InputDialog(FwWindow owner, std::string_view caption, std::string_view prompt,
                 std::string& text, std::size_t max_length) {
    if (owner && !IsWindow(owner)) owner = nullptr;
    // A limit of 0 means the largest one, 32767.
    if (max_length == 0 || max_length > 32767) max_length = 32767;
    DialogTemplate t;
    t.caption = std::string(caption);
    t.width = 172;
    t.height = 62;
    t.x = 20;
    t.y = 30;
    t.style = WS_CAPTION | WS_SYSMENU;
    t.controls = {
        {ControlType::LeftText, -1, 6, 5, 160, 16, std::string(prompt), 0},
        {ControlType::Edit, input_edit_id, 6, 24, 160, 12, "", WS_TABSTOP},
        {ControlType::DefPushButton, IDOK, 66, 43, 46, 13, "OK", WS_TABSTOP},
        {ControlType::PushButton, IDCANCEL, 120, 43, 46, 13, "Cancel", WS_TABSTOP},
    };
    FwWindow dialog = make_dialog(t, system_module(), owner, input_procedure,
                                  ModalKind::InputDialog, std::string(prompt));
    if (!dialog) return false;
    // The dialog edits a copy, so the caller's text stays as it was on Cancel or failure.
    std::string working = text;
    InputData data{&working, max_length};
    std::intptr_t result = run_dialog(dialog, owner, reinterpret_cast<LParam>(&data));
    if (result != 1) return false;
    text = working;
    return true;
}

namespace {

// "<before>\"<name>\"<after>", put together piece by piece.
std::string quoted(std::string_view before, std::string_view name, std::string_view after) {
    std::string text;
    text.reserve(before.size() + name.size() + after.size() + 2);
    text.append(before).append(1, '"').append(name).append(1, '"').append(after);
    return text;
}

} // namespace

// Asks until a usable name is given, the user cancels or eight rounds have passed. The path
// changes on success alone, and then holds the absolute name.
bool SaveFileDialog(FwWindow owner, std::string_view caption, std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    // Kept across the rounds, so a refused name comes back in the edit to be corrected.
    std::string name = path;
    const std::string title(caption);
    // A box that cannot be answered otherwise (a responder that always presses OK on a
    // name that does not do) gives up after a few rounds instead of asking for ever.
    for (int round = 0; round < 8; ++round) {
        // The overloads with an error code are used throughout, so a file system failure does not
        // throw out of the dialog; here it just shows "." as the folder.
        const fs::path folder = fs::current_path(error);
        std::string prompt = "File name (.svg, .pdf or .png) in ";
        prompt.append(error ? std::string(".") : folder.string());
        if (!InputDialog(owner, caption, prompt, name, 4096)) return false;
        if (name.empty()) continue;
        const fs::path chosen = fs::absolute(fs::path(name), error);
        if (error) continue;
        if (fs::is_directory(chosen, error)) {
            MessageBox(owner, quoted("", name, " is a folder; give a file name."), title,
                       MB_OK | MB_ICONEXCLAMATION);
            continue;
        }
        // The folder must exist already, as nothing here creates one. A relative name was joined
        // to the current folder above, so there is a parent to test.
        if (!fs::is_directory(chosen.parent_path(), error)) {
            MessageBox(owner, quoted("There is no folder ", chosen.parent_path().string(), "."),
                       title, MB_OK | MB_ICONEXCLAMATION);
            continue;
        }
        // Any answer but Yes, closing the box included, leads back to the name and uses up a
        // round.
        if (fs::exists(chosen, error) &&
            MessageBox(owner, quoted("", chosen.string(), " exists. Replace it?"), title,
                       MB_YESNO | MB_ICONQUESTION) != IDYES)
            continue;
        path = chosen.string();
        return true;
    }
    return false;
}

// Replaces the responder for the whole process. run_modal looks it up each time it is about to
// wait, so a change also affects a dialog already open; an empty function hands the answers back
// to the backend or the user.
void set_modal_responder(ModalResponder r) {
    responder() = std::move(r);
}

} // namespace fenwin
