#pragma once

// The class library's modal text-input dialog: a caption, a prompt and an edit field with
// OK and Cancel.

#include <fenwin/window_handles.h>

#include <cstddef>
#include <string>

namespace fenshow {

class InputDialog {
public:
    InputDialog(FwWindow owner, std::string caption, std::string prompt, std::string text,
                std::size_t max_length)
        : m_owner(owner), m_caption(std::move(caption)), m_prompt(std::move(prompt)),
          m_text(std::move(text)), m_max_length(max_length) {}

    // Shows the dialog until the user leaves it (the field holds at most max_length
    // characters). True for OK, which takes the edited text; Cancel keeps the text as it
    // was given, even where it is longer than the field.
    bool execute();

    const std::string& text() const { return m_text; }

private:
    FwWindow m_owner;
    std::string m_caption;
    std::string m_prompt;
    std::string m_text;
    std::size_t m_max_length;
};

} // namespace fenshow
