#pragma once

// Small blocks that several subsystems take from the library heap (fenwin::heap), per call,
// and give back before the call returns. Each routine that cannot get its block records the
// heap shortage (code 1, "Not enough memory on heap") and returns null.

#include "core/pstring.h"

#include <cstddef>

namespace fenplot::core {

// n uninitialised doubles; null (heap shortage recorded) when the heap has no room or
// n * 8 bytes does not fit a size. n = 0 gives a valid empty block.
double* NewRealVector(std::size_t n);
// Frees the block, if any, and sets the variable to null; returns whether there was one.
// n is the count given to NewRealVector (kept for the callers' symmetry; the heap knows
// the size).
bool DisposeRealVector(double*& vector, std::size_t n);

// A heap copy of the text occupying length + 1 bytes: only the length byte and the first
// `length` characters of the result exist, so never copy the whole struct out of it.
PString* NewTextCopy(const PString& text);
PString* NewTextCopy(std::string_view text);
// Frees a copy (null does nothing) and sets the variable to null.
void DisposeTextCopy(PString*& text);

// One node of a singly linked list of text copies.
struct TextNode {
    PString* text = nullptr;
    TextNode* next = nullptr;
};

// A new node {copy of text, next = null}; null (heap shortage recorded) without room.
TextNode* NewTextNode(const PString& text);
TextNode* NewTextNode(std::string_view text);
// Frees every node and its text, leaving the variable null.
void DisposeTextList(TextNode*& first);

} // namespace fenplot::core
