#pragma once

// The library-wide symbol table of the expression language: built-in functions, named
// constants (pi, a graph's parameters) and variables. Names of up to 8 characters in 11
// chains; a symbol entered later hides an earlier one of the same name. The built-in mark
// remembers the chain heads right after the built-ins, so ResetSymbols can drop everything
// entered since.

#include <cstdint>
#include <string_view>

namespace fenplot::eval {

enum class SymbolKind : std::uint8_t {
    Constant = 0,
    Variable = 1,
    Function = 4,
};

// Function codes of the built-in functions, in the order of their names.
enum class FunctionCode : std::int16_t {
    Exp = -1,
    Log = -2,
    Ln = -3,
    Sqrt = -4,
    Sin = -5,
    Cos = -6,
    Tan = -7,
    Atan = -8,
    Acos = -9,
    Asin = -10,
    Cosh = -11,
    Sinh = -12,
    Tanh = -13,
    Abs = -14,
    Rnd = -15,
    FnH = -16,
};

// Whether a name matches only when spelled exactly, or without regard to letter case.
enum class LetterCase : std::uint8_t {
    Ignore = 0,
    Exact = 1,
};

// What a symbol stands for: a constant's value, a variable's reference to a double owned
// elsewhere, or a function's code.
union SymbolDatum {
    double value;
    double* reference;
    FunctionCode function;
};
static_assert(sizeof(SymbolDatum) == 8);

struct Symbol {
    static constexpr std::size_t name_capacity = 8;

    std::uint8_t name_length = 0;
    char name[name_capacity] = {};
    SymbolKind kind = SymbolKind::Constant;
    SymbolDatum datum{};
    LetterCase letter_case = LetterCase::Ignore;
    Symbol* next = nullptr;

    std::string_view view() const { return {name, name_length}; }
};

constexpr int symbol_chain_count = 11;

// The chain of a name: h = 2 * length, then h = (2 * h + upper-case code) mod 11 per
// character.
int symbol_chain(std::string_view name);

// Enter a symbol in front of its chain, the name cut to 8 characters. False (heap
// shortage recorded) when there is no room.
bool DefineConstant(std::string_view name, LetterCase letter_case, double value);
bool DefineVariable(std::string_view name, LetterCase letter_case, double* reference);

// The first symbol of the name's chain whose name equals the name without regard to
// letter case and, for an exact-case symbol, also exactly; null when there is none.
const Symbol* FindSymbol(std::string_view name);

// Whether any symbol's name equals the name without regard to letter case, whatever its
// own letter-case rule. Changes nothing.
bool name_is_defined(std::string_view name);

// Drops every symbol entered after the built-in mark.
void ResetSymbols();

// Makes the table afresh with the built-ins and takes the built-in mark; frees it all.
void make_symbol_table();
void free_symbol_table();

} // namespace fenplot::eval
