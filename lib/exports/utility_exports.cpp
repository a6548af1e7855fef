// Exports of the mathematical and text utilities and the about box. None of them takes a
// graph; SHOWABOUTBOX uses the current graph's window as the owner of the box.

#include "core/about_box.h"
#include "core/utility.h"
#include "exports/guard.h"

#include <fenplot.h>

#include <cstring>

using fenplot::core::PString;
using fenplot::exports::guarded;

namespace {

// A caller's text, read no further than its length byte's count.
PString read_text(const VZPSTRING& text) {
    PString copy;
    copy.length = text.length;
    std::memcpy(copy.chars, text.chars, text.length);
    return copy;
}

VZPSTRING to_caller(const PString& text) {
    VZPSTRING result{};
    result.length = text.length;
    std::memcpy(result.chars, text.chars, text.length);
    return result;
}

} // namespace

extern "C" {

double RAISE(double x, double y) {
    return fenplot::core::raise_power(x, y);
}

int16_t SGN(double x) {
    return fenplot::core::sign_of(x);
}

double TAN(double x) {
    return fenplot::core::tangent(x);
}

double ARCCOS(double x) {
    return fenplot::core::arc_cosine(x);
}

double ARCSIN(double x) {
    return fenplot::core::arc_sine(x);
}

char* MAKEPCHAR(VZPSTRING* text) {
    if (!text) return nullptr;
    PString copy = read_text(*text);
    fenplot::core::make_pchar(copy);
    // The length byte, the characters and the zero after them: never past byte 256.
    text->length = copy.length;
    std::memcpy(text->chars, copy.chars, std::size_t(copy.length) + 1);
    return text->chars;
}

void TRIM(VZPSTRING* text) {
    if (!text) return;
    PString copy = read_text(*text);
    fenplot::core::trim(copy);
    text->length = copy.length;
    std::memcpy(text->chars, copy.chars, copy.length);
}

VZPSTRING INTTOSTR(int32_t n) {
    return to_caller(fenplot::core::int_to_text(n));
}

VZPSTRING REALTOSTR(double x, int16_t decimals) {
    return to_caller(fenplot::core::real_to_text(x, decimals));
}

int32_t TIMER(void) {
    return guarded(int32_t(0), [] { return fenplot::core::timer_hundredths(); });
}

void SHOWABOUTBOX(VZMODULE instance, const char* name) {
    if (!name) return;
    guarded([&] { fenplot::core::show_about_box(instance, name); });
}

} // extern "C"
