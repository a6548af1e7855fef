#pragma once

// Modal dialogs, message boxes and the text-input dialog.
//
// A dialog is a top-level window made from a template whose positions and sizes are in
// dialog units: a horizontal unit is a quarter, a vertical unit an eighth of the dialog
// font's base cell (dialog_base_units(): 8 x 16 pixels; controls draw their text in a
// font with a 16-pixel cell). DialogBox runs a nested message loop until the
// dialog procedure calls EndDialog; meanwhile the owner (and its children) take no input,
// every other window keeps being painted and receiving its messages.
//
// Keys in a dialog: Enter chooses the default push button, Escape sends IDCANCEL, Tab and
// the arrows move the focus between controls, Alt with a mnemonic letter presses a button,
// an edit field takes typing, Backspace, Delete, Home, End and the arrows.
//
// Headless, nobody can answer a dialog, so a responder does: when the dialog's loop has
// nothing left to do it asks the responder (set_modal_responder), which names the button
// to press and the text to put into the edit field first. The default responder presses
// the default button and writes the caption and text to standard error.

#include <fenwin/geometry.h>
#include <fenwin/messages.h>
#include <fenwin/window_handles.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#pragma GCC visibility push(default)
namespace fenwin {

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

enum class ControlType : std::uint8_t {
    LeftText,      // static text, left aligned, word-wrapped
    CenteredText,  // static text, centred, word-wrapped
    RightText,     // static text, right aligned
    Icon,          // an icon resource of the dialog's module; `text` is its name (sized to it)
    GrayRect,      // a filled grey rectangle (a grey line when 1 unit high or wide)
    GrayFrame,     // a grey frame
    BlackRect,     // a filled black rectangle
    BlackFrame,    // a black frame
    PushButton,    // sends WM_COMMAND with its id to the dialog when pressed
    DefPushButton, // the default push button (Enter presses it); at most one per dialog
    Edit,          // a single-line edit field
};

struct DialogControl {
    ControlType type = ControlType::LeftText;
    int id = -1;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::string text;
    std::uint32_t style = 0; // WS_TABSTOP, WS_DISABLED, WS_BORDER (edit fields have one)
};

struct DialogTemplate {
    std::string caption;
    int x = 0; // relative to the owner's top-level window, in dialog units
    int y = 0;
    int width = 0;
    int height = 0;
    std::uint32_t style = 0; // WS_CAPTION, WS_SYSMENU; the dialog is always a pop-up
    std::vector<DialogControl> controls;
};

// Pixels per 4 horizontal and 8 vertical dialog units.
Size dialog_base_units();

// Returns whether it handled the message. WM_INITDIALOG: true lets the dialog set the
// focus to its first tab stop. WM_COMMAND: the control id in the first parameter.
using DialogProc = bool (*)(FwWindow dialog, std::uint32_t message, WParam wparam, LParam lparam);
// Procedures are plain functions here; these two exist for code written for systems that
// needed a callable instance.
DialogProc MakeProcInstance(DialogProc procedure, FwModule instance);
void FreeProcInstance(DialogProc procedure);

// The result given to EndDialog; -1 when the template is missing or the dialog cannot be
// made. A null procedure ends the dialog on IDOK and IDCANCEL with their numbers.
std::intptr_t DialogBox(FwModule instance, std::string_view template_name, FwWindow owner,
                        DialogProc procedure);
std::intptr_t DialogBoxParam(FwModule instance, std::string_view template_name, FwWindow owner,
                             DialogProc procedure, LParam init_parameter);
std::intptr_t DialogBoxIndirect(const DialogTemplate& dialog, FwModule instance, FwWindow owner,
                                DialogProc procedure, LParam init_parameter = 0);
bool EndDialog(FwWindow dialog, std::intptr_t result);
bool SetDlgItemText(FwWindow dialog, int id, std::string_view text);
std::string GetDlgItemText(FwWindow dialog, int id);
// The longest text an edit field takes (0: no limit besides 32767 characters).
bool set_edit_limit(FwWindow edit, std::size_t max_length);

// Message boxes.
constexpr unsigned MB_OK = 0x0000;
constexpr unsigned MB_OKCANCEL = 0x0001;
constexpr unsigned MB_YESNOCANCEL = 0x0003;
constexpr unsigned MB_YESNO = 0x0004;
constexpr unsigned MB_ICONSTOP = 0x0010;
constexpr unsigned MB_ICONHAND = 0x0010;
constexpr unsigned MB_ICONQUESTION = 0x0020;
constexpr unsigned MB_ICONEXCLAMATION = 0x0030;
constexpr unsigned MB_ICONINFORMATION = 0x0040;
constexpr unsigned MB_DEFBUTTON2 = 0x0100;

// Shows a modal box with the text, the caption, the buttons and the icon that `flags`
// ask for; returns the button chosen (IDOK, IDCANCEL, IDYES, IDNO). Escape gives IDCANCEL
// where there is a Cancel button and IDOK where OK is the only one; a Yes/No box takes no
// Escape. A null owner blocks no window; 0 when the box cannot be made.
int MessageBox(FwWindow owner, std::string_view text, std::string_view caption, unsigned flags);

// The text-input dialog: a caption, a prompt, an edit field holding `text` at first
// (taking at most `max_length` characters), OK and Cancel. True for OK, which stores the
// field's text in `text`; Cancel leaves `text` as it was.
bool InputDialog(FwWindow owner, std::string_view caption, std::string_view prompt,
                 std::string& text, std::size_t max_length);

// The file dialog for saving: a file name to edit (relative to the working folder, which
// the prompt names), OK and Cancel. It asks again for a folder, a name in a folder that
// does not exist, or an existing file the user does not want replaced. True for OK, with
// the absolute path in `path`; `path` holds the proposed name at first.
bool SaveFileDialog(FwWindow owner, std::string_view caption, std::string& path);

// The responder that answers modal boxes where no user can (headless).
enum class ModalKind : std::uint8_t { MessageBox, Dialog, InputDialog };
struct ModalRequest {
    ModalKind kind = ModalKind::Dialog;
    FwWindow dialog = nullptr; // the box itself: read its pixels, inspect its controls
    FwWindow owner = nullptr;
    std::string caption;
    std::string text;         // the message, or the input dialog's prompt
    std::vector<int> buttons; // ids of the push buttons, in template order
    int default_button = 0;   // id of the default push button, 0 for none
    std::string edit_text;    // the edit field's text now (input dialog)
    int asked = 0;            // how often this box was asked already
};
struct ModalAnswer {
    int button = 0; // id of the button to press; 0 presses the default button (or IDCANCEL)
    std::optional<std::string> edit_text; // typed into the edit field first
    // Let input queued by the responder (InjectKey, InjectText, ...) act first and ask
    // again when it is used up; after 100 such rounds the default button is pressed.
    bool wait = false;
};
using ModalResponder = std::function<ModalAnswer(const ModalRequest&)>;
// A responder set here answers every modal box, on any backend (a script beats the
// display); an empty one restores the default, which answers headless runs only.
void set_modal_responder(ModalResponder responder);

} // namespace fenwin
#pragma GCC visibility pop
