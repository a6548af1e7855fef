// The headless backend: framebuffers stay in memory (the window manager owns them), input
// comes only from injection, and modal boxes are answered by the responder.
#include "backend.h"

namespace fenwin::backend {

namespace {

bool poll_nothing(int) {
    return false;
}

} // namespace

Backend* create_headless() {
    static Backend headless = [] {
        Backend b;
        b.name = "headless";
        b.presents = false;
        b.poll_events = poll_nothing;
        b.answer_modal = ask_responder;
        return b;
    }();
    return &headless;
}

} // namespace fenwin::backend
