/*
 * Keeps the names an expression can use in hashed chains and finds them without regard to letter
 * case, unless a symbol asks for exact spelling. The functions share the single g_symbols, which
 * the first define, lookup or reset builds through ensure_table. A new symbol goes to the front of
 * its chain, so the newest match wins and a reset can pop each chain back to the mark taken after
 * the built-ins. Symbols handed out by a lookup stay owned by the table, and pointers to them
 * dangle once they are dropped.
 */
#include "eval/symbol_table.h"

#include "core/last_error.h"

#include <fenwin/heap.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace fenplot::eval {

namespace {

// The one symbol table of the library: made at start-up, freed at exit.
struct SymbolTable {
    bool made = false;
    Symbol* chains[symbol_chain_count] = {};
    // The chain heads right after the built-ins were entered.
    Symbol* builtin_mark[symbol_chain_count] = {};
};

SymbolTable g_symbols;

constexpr char upper_case(char c) {
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

// Same length and equal after a..z became A..Z.
bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (upper_case(a[i]) != upper_case(b[i])) return false;
    }
    return true;
}

void ensure_table() {
    if (!g_symbols.made) make_symbol_table();
}

// Leaves the datum zeroed and the symbol outside any chain; the caller fills the datum and then
// calls enter.
Symbol* new_symbol(std::string_view name, SymbolKind kind, LetterCase letter_case) {
    void* block = fenwin::heap::allocate(sizeof(Symbol));
    if (!block) {
        core::RecordHeapShortage();
        return nullptr;
    }
    // The heap gives raw memory, so the symbol is constructed in place; free_symbol undoes this in
    // reverse order.
    auto* symbol = new (block) Symbol;
    name = name.substr(0, std::min(name.size(), Symbol::name_capacity));
    symbol->name_length = std::uint8_t(name.size());
    if (!name.empty()) std::memcpy(symbol->name, name.data(), name.size());
    symbol->kind = kind;
    symbol->letter_case = letter_case;
    return symbol;
}

void enter(Symbol* symbol) {
    // Hashes the stored, already cut name, so a lookup by that name walks the same chain.
    int chain = symbol_chain(symbol->view());
    symbol->next = g_symbols.chains[chain];
    g_symbols.chains[chain] = symbol;
}

void free_symbol(Symbol* symbol) {
    symbol->~Symbol();
    fenwin::heap::release(symbol);
}

// The function names in the order of their codes -1, -2, ..., each ending at a comma.
constexpr std::string_view builtin_function_names =
    "exp,log,ln,sqrt,sin,cos,tan,atan,acos,asin,cosh,sinh,tanh,abs,rnd,fnH,";

} // namespace

int symbol_chain(std::string_view name) {
    // 2 * 255 + 2 * 10 + 255 stays far inside int.
    int h = int(2 * name.size() % symbol_chain_count);
    // Upper-casing puts spellings that differ only in case into one chain, and the unsigned cast
    // keeps the index from going negative. For "pi", h starts at 4, 'P' (80) gives 88 mod 11 = 0,
    // and 'I' (73) gives chain 7.
    for (char c : name) {
        h = (2 * h + static_cast<unsigned char>(upper_case(c))) % symbol_chain_count;
    }
    return h;
}

bool DefineConstant(std::string_view name, LetterCase letter_case, double value) {
    ensure_table();
    Symbol* symbol = new_symbol(name, SymbolKind::Constant, letter_case);
    if (!symbol) return false;
    symbol->datum.value = value;
    enter(symbol);
    return true;
}

bool DefineVariable(std::string_view name, LetterCase letter_case, double* reference) {
    ensure_table();
    Symbol* symbol = new_symbol(name, SymbolKind::Variable, letter_case);
    if (!symbol) return false;
    // Keeps the pointer, not the number, so the double must live as long as the symbol is read.
    symbol->datum.reference = reference;
    enter(symbol);
    return true;
}

const Symbol* FindSymbol(std::string_view name) {
    ensure_table();
    // Stored names have at most 8 characters, so a longer name cannot match.
    if (name.size() > Symbol::name_capacity) return nullptr;
    for (const Symbol* s = g_symbols.chains[symbol_chain(name)]; s; s = s->next) {
        if (!equal_ignoring_case(s->view(), name)) continue;
        // Goes on to older symbols instead of giving up: with an exact-case "Pi" entered, "PI"
        // still reaches the built-in pi.
        if (s->letter_case == LetterCase::Exact && s->view() != name) continue;
        return s;
    }
    return nullptr;
}

bool name_is_defined(std::string_view name) {
    ensure_table();
    if (name.size() > Symbol::name_capacity) return false;
    for (const Symbol* s = g_symbols.chains[symbol_chain(name)]; s; s = s->next) {
        if (equal_ignoring_case(s->view(), name)) return true;
    }
    return false;
}

void ResetSymbols() {
    ensure_table();
    for (int i = 0; i < symbol_chain_count; ++i) {
        // Entries are only added in front, so the marked head is still in the chain and everything
        // before it is newer.
        while (g_symbols.chains[i] && g_symbols.chains[i] != g_symbols.builtin_mark[i]) {
            Symbol* first = g_symbols.chains[i];
            g_symbols.chains[i] = first->next;
            free_symbol(first);
        }
    }
}

void make_symbol_table() {
    free_symbol_table();
    // Set even if allocations below fail, so later calls don't rebuild the table and lose what was
    // defined since.
    g_symbols.made = true;
    // The built-ins are a few dozen bytes; without them the table stays empty, and every
    // name is simply unknown.
    if (Symbol* pi = new_symbol("pi", SymbolKind::Constant, LetterCase::Ignore)) {
        pi->datum.value = 3.141592653589793;
        enter(pi);
    }
    std::string_view names = builtin_function_names;
    std::int16_t code = -1;
    while (!names.empty()) {
        std::size_t comma = names.find(',');
        std::string_view name = names.substr(0, comma);
        names.remove_prefix(comma == std::string_view::npos ? names.size() : comma + 1);
        if (Symbol* f = new_symbol(name, SymbolKind::Function, LetterCase::Ignore)) {
            f->datum.function = FunctionCode(code);
            enter(f);
        }
        // Counts down even when a symbol could not be made, so the names after it keep their own
        // codes.
        --code;
    }
    std::copy(std::begin(g_symbols.chains), std::end(g_symbols.chains),
              std::begin(g_symbols.builtin_mark));
}

void free_symbol_table() {
    for (Symbol*& head : g_symbols.chains) {
        while (head) {
            Symbol* first = head;
            head = first->next;
            free_symbol(first);
        }
    }
    // The marks point at symbols just freed and must not outlive them.
    std::fill(std::begin(g_symbols.builtin_mark), std::end(g_symbols.builtin_mark), nullptr);
    g_symbols.made = false;
}

} // namespace fenplot::eval
