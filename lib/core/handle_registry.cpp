#include "core/handle_registry.h"

#include "core/misuse.h"

#include <algorithm>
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

// The innermost export holding handles; each links to the one it runs inside.
HandlesInUse* g_innermost_in_use = nullptr;

} // namespace

HandlesInUse::HandlesInUse(std::initializer_list<const void*> objects)
    : m_outer(g_innermost_in_use) {
    std::size_t i = 0;
    for (const void* object : objects)
        if (object && i < std::size(m_objects)) m_objects[i++] = object;
    g_innermost_in_use = this;
}

HandlesInUse::~HandlesInUse() {
    g_innermost_in_use = m_outer;
}

bool HandlesInUse::holds(const void* object) const {
    return std::find(std::begin(m_objects), std::end(m_objects), object) != std::end(m_objects);
}

void require_handles_held() {
    for (const HandlesInUse* in_use = g_innermost_in_use; in_use; in_use = in_use->outer())
        if (in_use->released()) throw GraphChanged{};
}

void register_handle(HandleKind kind, const void* object) {
    if (object) live_set(kind).insert(object);
}

bool unregister_handle(HandleKind kind, const void* object) {
    if (!object || live_set(kind).erase(object) == 0) return false;
    for (HandlesInUse* in_use = g_innermost_in_use; in_use; in_use = in_use->outer())
        if (in_use->holds(object)) in_use->note_released();
    return true;
}

bool handle_is_live(HandleKind kind, const void* object) {
    return object && live_set(kind).count(object) != 0;
}

} // namespace fenplot::core
