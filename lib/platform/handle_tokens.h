#pragma once

// Window, menu and module handles are tokens, not addresses: the id of the object's record
// (ids count up and are never reused while the program runs) shifted past the low bits, so
// that a handle never looks like a small integer and a stale one finds no record.

#include <cstdint>

namespace fenwin {

template <class Handle>
Handle handle_from_id(std::uint64_t id) {
    return reinterpret_cast<Handle>(std::uintptr_t(id) << 4);
}

template <class Handle>
std::uint64_t id_from_handle(Handle handle) {
    return std::uint64_t(reinterpret_cast<std::uintptr_t>(handle) >> 4);
}

} // namespace fenwin
