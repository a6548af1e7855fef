#pragma once

// What code that must not let an exception out (the C entries, the graph window procedure
// that a caller's message loop runs) does with one that reached it.

namespace fenplot::core {

// Records the exception being handled (call it only inside a catch block) in the last-error
// state: heap shortage for bad_alloc, the internal-failure code with its text for anything
// else. A graph that changed while the debug box was open (GraphChanged) records nothing:
// the box has reported the misuse.
void record_escaped_exception() noexcept;

} // namespace fenplot::core
