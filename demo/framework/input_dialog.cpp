/*
 * Runs the modal edit on a copy, which replaces m_text, cut to m_max_length, only after
 * acceptance.
 */
#include "framework/input_dialog.h"

#include <fenwin/dialog.h>

namespace fenshow {

bool InputDialog::execute() {
    std::string edited = m_text;
    if (!fenwin::InputDialog(m_owner, m_caption, m_prompt, edited, m_max_length)) return false;
    if (edited.size() > m_max_length) edited.resize(m_max_length);
    m_text = std::move(edited);
    return true;
}

} // namespace fenshow
