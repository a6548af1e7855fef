/*
 * Turns expression text into a node tree and then into a flat program, handing the caller either a
 * finished expression or nothing. CompileExpression clears the error flag, runs a one-pass
 * recursive-descent parser that appends nodes as it reads, and calls build_program only if the
 * flag is still clear. The scanner looks one character and one token ahead, and the parsing
 * methods expect the current token to be loaded on entry and leave the next one loaded on return.
 * Errors travel through the library's error flag, not through return values; the first one wins,
 * empties the remaining input and causes the tree to be dropped at the end.
 */
#include "eval/compiler.h"

#include "core/last_error.h"
#include "eval/compiled_expression.h"
#include "eval/expression_unit.h"
#include "eval/symbol_table.h"

#include <fenwin/heap.h>

#include <charconv>
#include <cmath>
#include <new>
#include <string>
#include <vector>

namespace fenplot::eval {

namespace {

// Indexed by the error number n, so the order must match ExpressionError and the numbers the
// evaluator raises: entry 14, for instance, is the division by zero that DivZeroPush reports.
// Inserting a text in the middle would shift the messages after it.
constexpr std::string_view error_texts[] = {
    "unexpected '.'",
    "digit expected in mantissa",
    "digit expected in exponent",
    "number out of range",
    "unexpected character in expression",
    "')' expected",
    "number or identifier expected",
    "end-of-expression expected",
    "unknown variable name",
    "subscript expected",
    "function argument expected",
    "unexpected subscript on constant",
    "unexpected subscript on simple variable",
    "constant expected",
    "division by zero",
    "square root of negative number",
    "result too large",
    "log of zero or negative number",
    "argument to ASIN or ACOS out of range",
    "fractional power of negative number",
    "negative power of zero",
    "subscript out of range",
    "argument to RND out of range",
};

// A carriage return inside the text reads as the end too, so anything after it is ignored.
constexpr char end_of_text = '\r';

enum class Token : std::uint8_t {
    Open,
    Close,
    Plus,
    Minus,
    Times,
    Divide,
    Power,
    Number,
    Name,
    End,
};

constexpr bool is_digit(unsigned char c) {
    return c >= '0' && c <= '9';
}
// Takes an unsigned char because bytes from 128 up count as letters; as a signed char they would
// be negative and fail the test.
constexpr bool is_letter(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 128;
}

// The scanner and recursive-descent compiler of one compilation.
class Compiler {
public:
    Compiler(const core::TextNode* pieces, CompiledExpression& out) : m_piece(pieces), m_out(out) {}

    // Both calls before the descent are needed: next_char loads the first character, and
    // next_token turns it into the first token.
    void compile() {
        m_out.nodes.reserve(32);
        next_char();
        next_token();
        std::int32_t root = expression();
        // Catches leftovers such as the second number in "2 3" or a stray ")". After an earlier
        // failure the token is already End, so this adds no second error.
        if (m_token != Token::End) fail(ExpressionError::EndExpected);
        m_out.root = root;
    }

private:
    // Reads the pieces as one text; past the last piece it reads carriage returns.
    void next_char() {
        while (m_piece) {
            const core::PString* text = m_piece->text;
            if (text && m_index < text->length) {
                m_char = static_cast<unsigned char>(text->chars[m_index++]);
                return;
            }
            // Null and empty pieces fall through to here and are skipped, so a number or name may
            // be split across pieces at any point.
            m_piece = m_piece->next;
            m_index = 0;
        }
        m_char = end_of_text;
    }

    // Records the first error and moves to the end of the text, so the descent ends.
    void fail(ExpressionError n) {
        ReportExpressionError(int(n));
        m_piece = nullptr;
        m_char = end_of_text;
        m_token = Token::End;
    }

    // Only the space is skipped; a tab is an unexpected character. Single-character tokens leave
    // the switch by break and are consumed below, while numbers and names have already read past
    // their last character and return directly.
    void next_token() {
        while (m_char == ' ') next_char();
        unsigned char c = m_char;
        switch (c) {
        case '(':
        // Both bracket styles give the same token, so "(x]" is a matching pair.
        case '[':
            m_token = Token::Open;
            break;
        case ')':
        case ']':
            m_token = Token::Close;
            break;
        case '+':
            m_token = Token::Plus;
            break;
        case '-':
            m_token = Token::Minus;
            break;
        case '*':
            m_token = Token::Times;
            break;
        case '/':
            m_token = Token::Divide;
            break;
        case '^':
            m_token = Token::Power;
            break;
        case end_of_text:
            m_token = Token::End;
            // Returns without reading on, so further calls keep giving End.
            return;
        default:
            if (is_digit(c) || c == '.') {
                scan_number();
            } else if (is_letter(c)) {
                scan_name();
            } else {
                fail(ExpressionError::UnexpectedCharacter);
            }
            return;
        }
        next_char();
    }

    // number = digits with at most one "." [("E" | "e") ["+" | "-"] digit {digit}]
    void scan_number() {
        m_text.clear();
        // from a leading point, ".5" becomes "0.5". The added zero does not count as a digit, so
        // "." alone still fails with MantissaDigit.
        if (m_char == '.') m_text.push_back('0');
        bool point = false;
        bool digit = false;
        for (;;) {
            if (m_char == '.') {
                if (point) return fail(ExpressionError::UnexpectedPoint);
                point = true;
            } else if (is_digit(m_char)) {
                digit = true;
            } else {
                break;
            }
            m_text.push_back(char(m_char));
            next_char();
        }
        if (!digit) return fail(ExpressionError::MantissaDigit);
        // An "e" straight after the digits is taken as an exponent, never as the start of a name:
        // "2e" fails with ExponentDigit.
        if (m_char == 'E' || m_char == 'e') {
            m_text.push_back('e');
            next_char();
            if (m_char == '+' || m_char == '-') {
                m_text.push_back(char(m_char));
                next_char();
            }
            if (!is_digit(m_char)) return fail(ExpressionError::ExponentDigit);
            while (is_digit(m_char)) {
                m_text.push_back(char(m_char));
                next_char();
            }
        }
        double value = 0;
        const char* first = m_text.data();
        const char* last = first + m_text.size();
        auto [end, status] = std::from_chars(first, last, value, std::chars_format::general);
        const NumericLimits& limits = numeric_limits();
        double magnitude = std::fabs(value);
        // The negated comparison also rejects a NaN. Overflow and underflow in from_chars arrive
        // through status; a literal zero passes because the lower limit applies to non-zero values
        // only.
        if (status != std::errc() || end != last || !(magnitude <= limits.upper) ||
            (value != 0 && magnitude < limits.lower))
            return fail(ExpressionError::NumberRange);
        m_value = value;
        m_token = Token::Number;
    }

    // name = letter {letter | digit | "'"}; only names of up to 8 characters can match a
    // symbol, so longer ones are kept only as far as that needs.
    void scan_name() {
        m_text.clear();
        do {
            // Keeps one character more than a symbol can have. A name of 9 characters therefore
            // stays different from the symbol made of its first 8, instead of matching it by
            // truncation.
            if (m_text.size() <= Symbol::name_capacity) m_text.push_back(char(m_char));
            next_char();
        } while (is_letter(m_char) || is_digit(m_char) || m_char == '\'');
        m_token = Token::Name;
    }

    // Operands are added before the node that links to them, which gives the children-first order
    // that the node array promises. Links are indices, so they stay valid when the array grows.
    std::int32_t add_node(const Node& node) {
        m_out.nodes.push_back(node);
        return std::int32_t(m_out.nodes.size() - 1);
    }

    std::int32_t number_node(double value) {
        Node node;
        node.kind = NodeKind::Number;
        node.datum.value = value;
        return add_node(node);
    }

    std::int32_t binary_node(BinaryOp op, std::int32_t left, std::int32_t right) {
        Node node;
        node.kind = NodeKind::Binary;
        node.op = std::uint8_t(op);
        node.left = left;
        node.right = right;
        return add_node(node);
    }

    // expression = ["+" | "-"] term {("+" | "-") term}; a leading "-" negates the first
    // term only.
    std::int32_t expression() {
        // A sign is accepted only here, at the start of an expression: "2*(-3)" compiles, "2*-3"
        // fails with OperandExpected. The negation covers the whole term, so "-2^2" is -(2^2) =
        // -4.
        std::int32_t left;
        if (m_token == Token::Plus) {
            next_token();
            left = term();
        } else if (m_token == Token::Minus) {
            next_token();
            Node node;
            node.kind = NodeKind::Unary;
            node.op = std::uint8_t(UnaryOp::Negate);
            node.left = term();
            left = add_node(node);
        } else {
            left = term();
        }
        while (m_token == Token::Plus || m_token == Token::Minus) {
            BinaryOp op = m_token == Token::Plus ? BinaryOp::Add : BinaryOp::Subtract;
            next_token();
            std::int32_t right = term();
            // The result so far becomes the left operand, which makes the operators
            // left-associative: "8-3-2" is (8-3)-2 = 3.
            left = binary_node(op, left, right);
        }
        return left;
    }

    // term = power {("*" | "/") power}
    [[gnu::always_inline]] std::int32_t term() {
        std::int32_t left = power();
        while (m_token == Token::Times || m_token == Token::Divide) {
            BinaryOp op = m_token == Token::Times ? BinaryOp::Multiply : BinaryOp::Divide;
            next_token();
            std::int32_t right = power();
            left = binary_node(op, left, right);
        }
        return left;
    }

    // power = factor ["^" power]: right-associative. The chain is read in a loop and
    // joined from its right end, so a long chain costs no depth of the machine stack.
    [[gnu::always_inline]] std::int32_t power() {
        std::int32_t first = factor();
        if (m_token != Token::Power) return first;
        return power_chain(first);
    }

    // For "2^3^2" the list holds 2, 3, 2; the loop starts at the last but one, joins 3^2 first and
    // then 2^9, giving 512. Kept apart from power so that a factor without "^" builds no vector.
    std::int32_t power_chain(std::int32_t first) {
        std::vector<std::int32_t> factors{first};
        while (m_token == Token::Power) {
            next_token();
            factors.push_back(factor());
        }
        std::int32_t right = factors.back();
        for (std::size_t i = factors.size() - 1; i-- > 0;) {
            right = binary_node(BinaryOp::Power, factors[i], right);
        }
        return right;
    }

    // "(" expression ")", after the open parenthesis was seen.
    [[gnu::always_inline]] std::int32_t parenthesised() {
        // The descent recurses only through parentheses, including those of function arguments, so
        // this limit bounds the machine stack used.
        if (m_depth >= nesting_limit) {
            fail(ExpressionError::CloseExpected);
            return number_node(0);
        }
        ++m_depth;
        next_token();
        std::int32_t inner = expression();
        --m_depth;
        if (m_token != Token::Close) {
            fail(ExpressionError::CloseExpected);
        } else {
            next_token();
        }
        return inner;
    }

    // factor = number | name ["(" expression ")"] | "(" expression ")"
    [[gnu::always_inline]] std::int32_t factor() {
        switch (m_token) {
        case Token::Open:
            return parenthesised();
        case Token::Number: {
            std::int32_t node = number_node(m_value);
            next_token();
            return node;
        }
        case Token::Name:
            return name_factor();
        default:
            fail(ExpressionError::OperandExpected);
            return number_node(0);
        }
    }

    [[gnu::always_inline]] std::int32_t name_factor() {
        // The lookup comes before next_token, which may overwrite m_text with the following name.
        const Symbol* symbol = FindSymbol(m_text);
        if (!symbol) {
            fail(ExpressionError::UnknownName);
            return number_node(0);
        }
        Node node;
        node.kind = NodeKind::Symbol;
        node.symbol_kind = symbol->kind;
        node.datum = symbol->datum;
        next_token();
        if (m_token == Token::Open) {
            // The argument is parsed even for a constant or variable, so an error inside the
            // parentheses is reported in preference to the unexpected subscript.
            node.left = parenthesised();
            if (node.symbol_kind == SymbolKind::Constant) {
                fail(ExpressionError::ConstantSubscript);
            } else if (node.symbol_kind == SymbolKind::Variable) {
                fail(ExpressionError::VariableSubscript);
            }
        } else if (node.symbol_kind == SymbolKind::Function) {
            fail(ExpressionError::ArgumentExpected);
        }
        if (node.symbol_kind != SymbolKind::Function) node.left = -1;
        return add_node(node);
    }

    const core::TextNode* m_piece;
    std::size_t m_index = 0;
    unsigned char m_char = end_of_text;
    Token m_token = Token::End;
    std::string m_text;
    double m_value = 0;
    int m_depth = 0;
    CompiledExpression& m_out;
};

CompiledExpression* new_expression() {
    void* block = fenwin::heap::allocate(sizeof(CompiledExpression));
    if (!block) throw std::bad_alloc();
    return new (block) CompiledExpression;
}

} // namespace

std::string_view expression_error_text(int n) {
    if (n < 0 || n >= int(std::size(error_texts))) return "unknown error";
    return error_texts[n];
}

void ReportExpressionError(int n) {
    // Keeps the first error: a later one in the same compilation is a consequence of the aborted
    // parse.
    if (core::error_flag()) return;
    core::RecordError(std::int16_t(expression_error_base + n), expression_error_text(n));
}

OwnedExpression CompileExpression(const core::TextNode* pieces) {
    // A flag left over from earlier work would silence new errors and discard a good expression at
    // the end.
    core::ClearErrorFlag();
    OwnedExpression expression;
    try {
        expression.reset(new_expression());
        Compiler compiler(pieces, *expression);
        compiler.compile();
        if (!core::error_flag()) build_program(*expression);
    } catch (const std::bad_alloc&) {
        // Memory can also run out after a syntax error was recorded; that error is then kept.
        if (!core::error_flag()) core::RecordHeapShortage();
    }
    if (core::error_flag()) expression.reset();
    return expression;
}

// The copy and the node live on the stack, which is enough because the text is read only during
// the call.
OwnedExpression CompileText(const core::PString& text) {
    core::TextNode piece;
    core::PString copy = text;
    piece.text = &copy;
    return CompileExpression(&piece);
}

// The object was built by placement new in a block of the fenwin heap, so plain delete would not
// fit: the destructor runs first, while the members still exist, and then the block is released.
void ExpressionDeleter::operator()(CompiledExpression* expression) const noexcept {
    if (!expression) return;
    expression->~CompiledExpression();
    fenwin::heap::release(expression);
}

} // namespace fenplot::eval
