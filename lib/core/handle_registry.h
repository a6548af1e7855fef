#pragma once

// Which images, arrays and ODE objects the library handed out and has not taken back. An
// export looks a caller's handle up here before it reads through it, so a handle that was
// never given, or was given and then disposed, is refused like NULL instead of reaching
// freed memory. Graphs have a registry of their own (core/graph_registry.h).

namespace fenplot::core {

enum class HandleKind { image, array, ode };

// Enters a new object; throws std::bad_alloc when there is no room (the caller frees the
// object and reports the shortage).
void register_handle(HandleKind kind, const void* object);
// Takes an object out; false (nothing done) when it was not in.
bool unregister_handle(HandleKind kind, const void* object);
// The object is in the registry. False for null.
bool handle_is_live(HandleKind kind, const void* object);

// `object` when it is live, else null.
template <typename T>
T* live_or_null(HandleKind kind, T* object) {
    return handle_is_live(kind, object) ? object : nullptr;
}

} // namespace fenplot::core
