#pragma once

// Which images, arrays and ODE objects the library handed out and has not taken back. An
// export looks a caller's handle up here before it reads through it, so a handle that was
// never given, or was given and then disposed, is refused like NULL instead of reaching
// freed memory. Graphs have a registry of their own (core/graph_registry.h).

#include <initializer_list>

namespace fenplot::core {

enum class HandleKind { image, array, ode };

// Enters a new object; throws std::bad_alloc when there is no room (the caller frees the
// object and reports the shortage).
void register_handle(HandleKind kind, const void* object);
// Takes an object out; false (nothing done) when it was not in.
bool unregister_handle(HandleKind kind, const void* object);
// The object is in the registry. False for null.
bool handle_is_live(HandleKind kind, const void* object);

// The objects a running export reads, held for its length (the arrays of a plot). The
// caller's code that runs inside it (a handler during the debug box, a caller function, the
// interruption poll) may dispose one of them: that is noted here, and the export stops at
// its next check, require_handles_held(), as it does for a graph closed under it.
class HandlesInUse {
public:
    explicit HandlesInUse(std::initializer_list<const void*> objects);
    ~HandlesInUse();
    HandlesInUse(const HandlesInUse&) = delete;
    HandlesInUse& operator=(const HandlesInUse&) = delete;

    bool holds(const void* object) const;
    void note_released() { m_released = true; }
    bool released() const { return m_released; }
    HandlesInUse* outer() const { return m_outer; }

private:
    const void* m_objects[4] = {};
    bool m_released = false;
    HandlesInUse* m_outer;
};

// Throws GraphChanged (core/misuse.h) when an object held by a running export was released
// meanwhile; the export guard then ends that export with its failure value.
void require_handles_held();

// `object` when it is live, else null.
template <typename T>
T* live_or_null(HandleKind kind, T* object) {
    return handle_is_live(kind, object) ? object : nullptr;
}

} // namespace fenplot::core
