/*
 * Turns an expression's node tree into a flat program for an accumulator with a stack. A forward
 * pass over the nodes first works out which subtrees are constant. The tree is then walked from
 * its root with an explicit list of tasks: planning a node picks the shortest instruction form its
 * operands allow, and emitting merges neighbouring instructions and tracks the stack depth. The
 * facts must be complete before the walk starts, because each choice of instruction reads them.
 * Program, variable list and stack depth are written back into the same expression that supplies
 * the nodes.
 */
#include "eval/compiled_expression.h"
#include "eval/expression_math.h"

#include <algorithm>
#include <optional>

namespace fenplot::eval {

namespace {

// What the builder knows of each node before it emits anything.
struct NodeFacts {
    bool constant = false; // always the same value, no error and no rnd: `value`
    double value = 0;
};

// The instruction of a built-in function: the function table names both alike.
Op function_op(FunctionCode code) {
    // The macro expands to one case per entry of the function table; a code outside the table
    // falls through to Fail.
    switch (code) {
#define FENPLOT_FUNCTION_CASE(name, how)                                                           \
    case FunctionCode::name:                                                                       \
        return Op::name;
        FENPLOT_FUNCTION_OPS(FENPLOT_FUNCTION_CASE)
#undef FENPLOT_FUNCTION_CASE
    }
    return Op::Fail;
}

class ProgramBuilder {
public:
    // Only references are kept, so the expression must outlive the builder and its node list must
    // not change during the build.
    explicit ProgramBuilder(CompiledExpression& expression)
        : m_expression(expression), m_nodes(expression.nodes), m_limits(numeric_limits()) {}

    void build() {
        find_facts();
        m_expression.program.clear();
        m_expression.program.reserve(m_nodes.size() + 1);
        m_expression.variables.clear();
        // A negative root means there is no tree; the program is then End alone.
        if (m_expression.root >= 0) emit_tree(m_expression.root);
        emit({Op::End, 0, 0});
        m_expression.stack_depth = m_max_depth;
        find_plain_instructions(m_expression);
    }

private:
    // Children come before their parents, so one forward pass sees every operand first.
    // A subtree is folded only when evaluating it can give nothing but its value.
    void find_facts() {
        m_facts.assign(m_nodes.size(), NodeFacts{});
        for (std::size_t i = 0; i < m_nodes.size(); ++i) {
            const Node& node = m_nodes[i];
            NodeFacts& facts = m_facts[i];
            // Each node starts with no error of its own, so a failing subtree elsewhere cannot
            // stop this one from being folded.
            int error = -1;
            double value = 0;
            switch (node.kind) {
            case NodeKind::Number:
                value = node.datum.value;
                break;
            case NodeKind::Symbol:
                if (node.symbol_kind == SymbolKind::Constant) {
                    value = node.datum.value;
                } else if (node.symbol_kind == SymbolKind::Function &&
                           node.datum.function != FunctionCode::Rnd &&
                           m_facts[node.left].constant) {
                    // Rnd is kept out because calling it here would advance the seeds and freeze
                    // one random value into the program.
                    value = math::apply_function(node.datum.function, m_facts[node.left].value,
                                                 m_limits, error);
                } else {
                    // Leaving early keeps the default facts, so the node counts as not constant
                    // and so does every operator above it.
                    continue;
                }
                break;
            case NodeKind::Unary:
                if (!m_facts[node.left].constant) continue;
                value = -m_facts[node.left].value;
                break;
            case NodeKind::Binary:
                if (!m_facts[node.left].constant || !m_facts[node.right].constant) continue;
                value = math::binary_value(BinaryOp(node.op), m_facts[node.left].value,
                                           m_facts[node.right].value, m_limits, error);
                break;
            }
            // The same bounds as at evaluation apply to each folded step. For 1E100 * 1E100 the
            // product 1E200 exceeds U, about 1.3E154, so an error is raised, the node stays
            // unfolded and its multiplication is emitted. A magnitude below the lower bound folds
            // to 0.
            value = math::bounded(value, m_limits, error);
            if (error < 0) {
                facts.constant = true;
                facts.value = value;
            }
        }
    }

    bool is_variable(std::int32_t n) const {
        const Node& node = m_nodes[n];
        return node.kind == NodeKind::Symbol && node.symbol_kind == SymbolKind::Variable;
    }
    bool is_constant(std::int32_t n) const { return m_facts[n].constant; }
    // A leaf the program reads without evaluating anything: a constant or a variable.
    bool is_leaf(std::int32_t n) const { return is_constant(n) || is_variable(n); }

    // Gives each distinct address one slot, so x * x reads a single entry. Slots follow the order
    // of planning, not of the text: in y - x the right operand is planned first, so x gets slot 0
    // and y slot 1.
    std::int32_t variable_slot(std::int32_t n) {
        double* reference = m_nodes[n].datum.reference;
        auto& variables = m_expression.variables;
        auto found = std::find(variables.begin(), variables.end(), reference);
        if (found != variables.end()) return std::int32_t(found - variables.begin());
        variables.push_back(reference);
        return std::int32_t(variables.size() - 1);
    }

    // Appends an instruction or merges it into the last one. Merging rewrites the last entry in
    // place and never removes one, so program indices already recorded for jumps stay right.
    void emit(Instruction instruction) {
        auto& program = m_expression.program;
        switch (instruction.op) {
        case Op::Push:
        case Op::PushLoadK:
        case Op::PushLoadV:
        case Op::PushSquareV:
        case Op::DivZeroPush:
            // A push is counted when it arrives. Its later rewrite into a combined form edits the
            // entry directly, so the depth is not raised twice.
            m_max_depth = std::max(m_max_depth, ++m_depth);
            break;
        case Op::AddS:
        case Op::SubS:
        case Op::MulS:
        case Op::PowS:
        case Op::RDivS:
            --m_depth;
            break;
        case Op::RDivK:
        case Op::Square:
            // A variable's load and the node above it become one instruction (no jump
            // lands between them, as below).
            if (!program.empty() && program.back().op == Op::LoadV) {
                program.back().op = instruction.op == Op::Square ? Op::SquareV : Op::KDivV;
                // The slot in index stays from the load and only k is taken over: for 3 / x, LoadV
                // of x followed by RDivK with 3 becomes KDivV with x's slot and k = 3.
                program.back().k = instruction.k;
                return;
            }
            // This is the second merge in a row: for sin(x) + y^2, Push and LoadV of y have
            // already become PushLoadV, and Square now turns that into PushSquareV.
            if (instruction.op == Op::Square && !program.empty() &&
                program.back().op == Op::PushLoadV) {
                program.back().op = Op::PushSquareV;
                return;
            }
            break;
        case Op::LoadK:
        case Op::LoadV:
            // A push right before a load becomes one instruction. No jump lands between
            // them: jumps land only after a division.
            if (!program.empty() && program.back().op == Op::Push) {
                program.back() = {instruction.op == Op::LoadK ? Op::PushLoadK : Op::PushLoadV,
                                  instruction.index, instruction.k};
                return;
            }
            break;
        default:
            break;
        }
        program.push_back(instruction);
    }

    // Loads a leaf into the accumulator.
    void emit_leaf(std::int32_t n) {
        // The constant test comes first because a folded subtree of any kind lands here: 2 + 3
        // loads 5 and its operands are never visited.
        if (is_constant(n)) {
            emit({Op::LoadK, 0, m_facts[n].value});
        } else {
            emit({Op::LoadV, variable_slot(n), 0});
        }
    }

    // Work items of the emitter, so that trees of any depth need no machine stack.
    struct Task {
        enum Kind : std::uint8_t { Node, Emit, EmitJump, Patch } kind;
        std::int32_t node = -1;
        Instruction instruction{};
        std::int32_t slot = -1; // jump slot of EmitJump and Patch
    };

    // The task list is last in, first out, so whatever is pushed last is emitted first.
    void emit_tree(std::int32_t root) {
        std::vector<Task> tasks;
        tasks.reserve(32);
        std::vector<std::int32_t> jumps; // program index of each jump, by slot
        tasks.push_back({Task::Node, root});
        while (!tasks.empty()) {
            // Copied before the pop, since planning a node pushes onto the same vector and may
            // move its storage.
            Task task = tasks.back();
            tasks.pop_back();
            switch (task.kind) {
            case Task::Emit:
                emit(task.instruction);
                break;
            case Task::EmitJump:
                // Must be taken before emitting. DivZeroPush is never merged into an earlier
                // instruction, so the current size is the index it gets.
                jumps[task.slot] = std::int32_t(m_expression.program.size());
                emit(task.instruction);
                break;
            case Task::Patch:
                // The jump lands on whatever is emitted next; the closing End guarantees that
                // something is there.
                m_expression.program[jumps[task.slot]].index =
                    std::int32_t(m_expression.program.size());
                break;
            case Task::Node:
                plan_node(task.node, tasks, jumps);
                break;
            }
        }
    }

    // Pushes the tasks that emit node n, last task first.
    void plan_node(std::int32_t n, std::vector<Task>& tasks, std::vector<std::int32_t>& jumps) {
        const Node& node = m_nodes[n];
        auto then_node = [&](std::int32_t child) { tasks.push_back({Task::Node, child}); };
        auto then_emit = [&](Op op, std::int32_t index = 0, double k = 0) {
            tasks.push_back({Task::Emit, -1, {op, index, k}});
        };
        if (is_leaf(n)) {
            emit_leaf(n);
            return;
        }
        switch (node.kind) {
        case NodeKind::Number:
            emit_leaf(n); // numbers are always constant
            return;
        case NodeKind::Symbol:
            if (node.symbol_kind == SymbolKind::Constant) {
                // A parameter beyond U: the node raises error 16 every time.
                emit({Op::Fail, int(ExpressionError::TooLarge), 0});
            } else {
                // Pushed in reverse: the argument is emitted first and leaves its value for the
                // function.
                then_emit(function_op(node.datum.function));
                then_node(node.left);
            }
            return;
        case NodeKind::Unary:
            then_emit(Op::Negate);
            then_node(node.left);
            return;
        case NodeKind::Binary:
            break;
        }
        std::int32_t left = node.left;
        std::int32_t right = node.right;
        BinaryOp op = BinaryOp(node.op);
        // Not a pure query: for a variable it also enters the address in the variable list.
        // Constants get slot 0, which their instructions do not use.
        auto slot_of = [&](std::int32_t leaf) {
            return is_variable(leaf) ? variable_slot(leaf) : 0;
        };
        auto k_of = [&](std::int32_t leaf) { return is_constant(leaf) ? m_facts[leaf].value : 0; };

        if (op == BinaryOp::Divide) {
            // The divisor first; a zero divisor skips the dividend.
            if (is_constant(right)) {
                // The dividend is not emitted at all. Constants are already bounded here, so a
                // divisor of 1E-200 has become 0 and also counts as a division by zero.
                if (k_of(right) == 0) {
                    emit({Op::Fail, int(ExpressionError::DivisionByZero), 0});
                    return;
                }
                then_emit(Op::DivK, 0, k_of(right));
                then_node(left);
                return;
            }
            if (is_leaf(left)) {
                // Evaluating a leaf can neither fail nor change anything: read it after.
                then_emit(is_constant(left) ? Op::RDivK : Op::RDivV, slot_of(left), k_of(left));
                then_node(right);
                return;
            }
            // Tasks run as divisor, DivZeroPush, dividend, RDivS, Patch. sin(x) / cos(x) gives
            // LoadV, Cos, DivZeroPush, LoadV, Sin, RDivS at 0 to 5, and the jump at 2 is patched
            // to 6. Nested divisions keep apart because each has its own entry in jumps.
            std::int32_t slot = std::int32_t(jumps.size());
            jumps.push_back(-1);
            tasks.push_back({Task::Patch, -1, {}, slot});
            then_emit(Op::RDivS);
            then_node(left);
            tasks.push_back({Task::EmitJump, -1, {Op::DivZeroPush, 0, 0}, slot});
            then_node(right);
            return;
        }

        // With a leaf on the right, the left value stays in the accumulator and the leaf is part
        // of the instruction, so most forms need no stack.
        if (is_leaf(right)) {
            bool k = is_constant(right);
            switch (op) {
            case BinaryOp::Add:
                then_emit(k ? Op::AddK : Op::AddV, slot_of(right), k_of(right));
                break;
            case BinaryOp::Subtract:
                then_emit(k ? Op::SubK : Op::SubV, slot_of(right), k_of(right));
                break;
            case BinaryOp::Multiply:
                then_emit(k ? Op::MulK : Op::MulV, slot_of(right), k_of(right));
                break;
            case BinaryOp::Power:
                // Matches power(), which also computes an exponent of exactly 2 as a * a. A folded
                // exponent such as 1 + 1 qualifies too.
                if (k && k_of(right) == 2) {
                    then_emit(Op::Square);
                } else if (k) {
                    then_emit(Op::PowK, 0, k_of(right));
                } else {
                    // No combined form is used for a variable exponent. Emitted in the order Push,
                    // LoadV, PowS, the first two merge into PushLoadV.
                    then_emit(Op::PowS);
                    then_emit(Op::LoadV, slot_of(right));
                    then_emit(Op::Push);
                }
                break;
            case BinaryOp::Divide:
                break;
            }
            then_node(left);
            return;
        }
        if (is_leaf(left)) {
            // The left leaf can be read after the right operand: it cannot fail.
            bool k = is_constant(left);
            // Stays empty for a variable raised to a computed exponent, such as x^sin(x), which
            // then takes the general path below.
            std::optional<Op> fused;
            switch (op) {
            case BinaryOp::Add:
                fused = k ? Op::AddK : Op::AddV; // a + b and b + a are the same bits
                break;
            case BinaryOp::Subtract:
                // The operands arrive swapped: for 5 - sin(x) the accumulator holds sin(x), so the
                // reversed form is needed to subtract it from 5.
                fused = k ? Op::RSubK : Op::RSubV;
                break;
            case BinaryOp::Multiply:
                fused = k ? Op::MulK : Op::MulV;
                break;
            case BinaryOp::Power:
                if (k) fused = Op::RPowK;
                break;
            case BinaryOp::Divide:
                break;
            }
            if (fused) {
                then_emit(*fused, slot_of(left), k_of(left));
                then_node(right);
                return;
            }
        }
        // Both operands need evaluating, and the left one goes first. The order matters, since
        // only the first error is kept and rnd advances its seeds with each call. Divisions have
        // all returned earlier.
        Op general = Op::AddS;
        switch (op) {
        case BinaryOp::Add:
            general = Op::AddS;
            break;
        case BinaryOp::Subtract:
            general = Op::SubS;
            break;
        case BinaryOp::Multiply:
            general = Op::MulS;
            break;
        case BinaryOp::Power:
            general = Op::PowS;
            break;
        case BinaryOp::Divide:
            break;
        }
        then_emit(general);
        then_node(right);
        then_emit(Op::Push);
        then_node(left);
    }

    CompiledExpression& m_expression;
    const HeapVector<Node>& m_nodes;
    const NumericLimits& m_limits;
    std::vector<NodeFacts> m_facts;
    std::int32_t m_depth = 0;
    std::int32_t m_max_depth = 0;
};

} // namespace

// Needs children stored before their parents in the node list. An earlier program and variable
// list are replaced, while nodes and root stay as they are.
void build_program(CompiledExpression& expression) {
    ProgramBuilder(expression).build();
}

} // namespace fenplot::eval
