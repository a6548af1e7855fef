#include "core/heap_routines.h"

#include "core/last_error.h"

#include <fenwin/heap.h>

#include <cstring>
#include <limits>
#include <new>

namespace fenplot::core {

namespace {

// A block of `bytes` from the library heap, or null with the shortage recorded. The
// largest-free-block test comes first so that a request the budget cannot meet never
// reaches the allocator; the allocator may still refuse (an armed failure).
void* take_block(std::size_t bytes) {
    if (fenwin::heap::largest_free_block() < bytes) {
        RecordHeapShortage();
        return nullptr;
    }
    void* block = fenwin::heap::allocate(bytes);
    if (!block) RecordHeapShortage();
    return block;
}

} // namespace

double* NewRealVector(std::size_t n) {
    if (n > std::numeric_limits<std::size_t>::max() / sizeof(double)) {
        RecordHeapShortage();
        return nullptr;
    }
    return static_cast<double*>(take_block(n * sizeof(double)));
}

bool DisposeRealVector(double*& vector, std::size_t) {
    if (!vector) return false;
    fenwin::heap::release(vector);
    vector = nullptr;
    return true;
}

PString* NewTextCopy(const PString& text) {
    std::size_t bytes = std::size_t(text.length) + 1;
    void* block = take_block(bytes);
    if (!block) return nullptr;
    // The block is a PString cut short after its last character.
    std::memcpy(block, &text, bytes);
    return static_cast<PString*>(block);
}

PString* NewTextCopy(std::string_view text) {
    return NewTextCopy(PString::from(text));
}

void DisposeTextCopy(PString*& text) {
    if (!text) return;
    fenwin::heap::release(text);
    text = nullptr;
}

TextNode* NewTextNode(const PString& text) {
    void* block = take_block(sizeof(TextNode));
    if (!block) return nullptr;
    PString* copy = NewTextCopy(text);
    if (!copy) {
        fenwin::heap::release(block);
        return nullptr;
    }
    return new (block) TextNode{copy, nullptr};
}

TextNode* NewTextNode(std::string_view text) {
    return NewTextNode(PString::from(text));
}

void DisposeTextList(TextNode*& first) {
    while (first) {
        TextNode* next = first->next;
        DisposeTextCopy(first->text);
        fenwin::heap::release(first);
        first = next;
    }
}

} // namespace fenplot::core
