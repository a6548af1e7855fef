#include "core/handle_registry.h"

#include <array>
#include <unordered_set>

namespace fenplot::core {

namespace {

using LiveSet = std::unordered_set<const void*>;

// One set per kind. Never destroyed, so a caller's static objects that dispose handles at
// exit still find the registry.
std::array<LiveSet, 3>& live_sets() {
    static auto* sets = new std::array<LiveSet, 3>();
    return *sets;
}

LiveSet& live_set(HandleKind kind) {
    return live_sets()[static_cast<std::size_t>(kind)];
}

} // namespace

void register_handle(HandleKind kind, const void* object) {
    if (object) live_set(kind).insert(object);
}

bool unregister_handle(HandleKind kind, const void* object) {
    return object && live_set(kind).erase(object) != 0;
}

bool handle_is_live(HandleKind kind, const void* object) {
    return object && live_set(kind).count(object) != 0;
}

} // namespace fenplot::core
