#include "core/last_error.h"
#include "eval/compiled_expression.h"
#include "eval/compiler.h"
#include "eval/expression_math.h"

#include <cmath>
#include <new>
#include <vector>

namespace fenplot::eval {

void clear_error_flag() {
    // FIXME: the last-error state has no way yet to clear its flag alone; until it has,
    // the code goes with it.
    if (core::error_flag()) core::ClearError();
}

double evaluate_nodes(const CompiledExpression& expression, int& error) {
    const NumericLimits& limits = numeric_limits();
    const HeapVector<Node>& nodes = expression.nodes;
    if (expression.root < 0) {
        math::raise(error, ExpressionError::Unknown);
        return 0;
    }
    // An explicit stack, so that a tree of any depth costs no machine stack. `result` is
    // the value of the node that finished last.
    struct Frame {
        std::int32_t node;
        std::uint8_t state;
        double saved;
    };
    std::vector<Frame> stack;
    stack.push_back({expression.root, 0, 0});
    double result = 0;
    while (!stack.empty()) {
        Frame& frame = stack.back();
        const Node& node = nodes[frame.node];
        auto finish = [&](double value) {
            result = math::bounded(value, limits, error);
            stack.pop_back();
        };
        switch (node.kind) {
        case NodeKind::Number:
            finish(node.datum.value);
            break;
        case NodeKind::Symbol:
            if (node.symbol_kind == SymbolKind::Constant) {
                finish(node.datum.value);
            } else if (node.symbol_kind == SymbolKind::Variable) {
                finish(*node.datum.reference);
            } else if (frame.state == 0) {
                frame.state = 1;
                stack.push_back({node.left, 0, 0});
            } else {
                finish(math::apply_function(node.datum.function, result, limits, error));
            }
            break;
        case NodeKind::Unary:
            if (frame.state == 0) {
                frame.state = 1;
                stack.push_back({node.left, 0, 0});
            } else {
                finish(-result);
            }
            break;
        case NodeKind::Binary: {
            BinaryOp op = BinaryOp(node.op);
            if (op == BinaryOp::Divide) {
                // The divisor first; when it is 0 the dividend is never evaluated.
                if (frame.state == 0) {
                    frame.state = 1;
                    stack.push_back({node.right, 0, 0});
                } else if (frame.state == 1) {
                    if (result == 0) {
                        math::raise(error, ExpressionError::DivisionByZero);
                        finish(0);
                    } else {
                        frame.state = 2;
                        frame.saved = result;
                        stack.push_back({node.left, 0, 0});
                    }
                } else {
                    finish(result / frame.saved);
                }
                break;
            }
            if (frame.state == 0) {
                frame.state = 1;
                stack.push_back({node.left, 0, 0});
            } else if (frame.state == 1) {
                frame.state = 2;
                frame.saved = result;
                stack.push_back({node.right, 0, 0});
            } else {
                double a = frame.saved;
                double b = result;
                switch (op) {
                case BinaryOp::Add:
                    finish(a + b);
                    break;
                case BinaryOp::Subtract:
                    finish(a - b);
                    break;
                case BinaryOp::Multiply:
                    finish(a * b);
                    break;
                default:
                    finish(math::power(a, b, limits, error));
                    break;
                }
            }
            break;
        }
        }
    }
    return result;
}

namespace {

// The program loop over variables already read, bounded and known to be within U.
double run_program(const Instruction* program, const double* vars, double* stack,
                   const NumericLimits& limits, int& error) {
    double acc = 0;
    double* sp = stack;
    const Instruction* ip = program;
    auto bounded = [&](double v) { return math::bounded(v, limits, error); };
    for (;; ++ip) {
        switch (ip->op) {
        case Op::End:
            return acc;
        case Op::LoadK:
            acc = ip->k;
            break;
        case Op::LoadV:
            acc = vars[ip->index];
            break;
        case Op::Push:
            *sp++ = acc;
            break;
        case Op::PushLoadK:
            *sp++ = acc;
            acc = ip->k;
            break;
        case Op::PushLoadV:
            *sp++ = acc;
            acc = vars[ip->index];
            break;
        case Op::Fail:
            math::raise(error, ExpressionError(ip->index));
            acc = 0;
            break;
        case Op::Negate:
            acc = bounded(-acc);
            break;
        case Op::AddS:
            acc = bounded(*--sp + acc);
            break;
        case Op::AddK:
            acc = bounded(acc + ip->k);
            break;
        case Op::AddV:
            acc = bounded(acc + vars[ip->index]);
            break;
        case Op::SubS:
            acc = bounded(*--sp - acc);
            break;
        case Op::SubK:
            acc = bounded(acc - ip->k);
            break;
        case Op::SubV:
            acc = bounded(acc - vars[ip->index]);
            break;
        case Op::RSubK:
            acc = bounded(ip->k - acc);
            break;
        case Op::RSubV:
            acc = bounded(vars[ip->index] - acc);
            break;
        case Op::MulS:
            acc = bounded(*--sp * acc);
            break;
        case Op::MulK:
            acc = bounded(acc * ip->k);
            break;
        case Op::MulV:
            acc = bounded(acc * vars[ip->index]);
            break;
        case Op::DivK:
            acc = bounded(acc / ip->k);
            break;
        case Op::RDivK:
            if (acc == 0) {
                math::raise(error, ExpressionError::DivisionByZero);
            } else {
                acc = bounded(ip->k / acc);
            }
            break;
        case Op::RDivV:
            if (acc == 0) {
                math::raise(error, ExpressionError::DivisionByZero);
            } else {
                acc = bounded(vars[ip->index] / acc);
            }
            break;
        case Op::RDivS:
            acc = bounded(acc / *--sp);
            break;
        case Op::DivZeroPush:
            if (acc == 0) {
                math::raise(error, ExpressionError::DivisionByZero);
                ip = program + ip->index - 1;
            } else {
                *sp++ = acc;
            }
            break;
        case Op::Square:
            acc = bounded(acc * acc);
            break;
        case Op::PowS: {
            double base = *--sp;
            acc = bounded(math::power(base, acc, limits, error));
            break;
        }
        case Op::PowK:
            acc = bounded(math::power(acc, ip->k, limits, error));
            break;
        case Op::RPowK:
            acc = bounded(math::power(ip->k, acc, limits, error));
            break;
        case Op::Sin:
            acc = bounded(std::sin(acc));
            break;
        case Op::Cos:
            acc = bounded(std::cos(acc));
            break;
        case Op::Abs:
            acc = std::fabs(acc);
            break;
        case Op::Exp:
        case Op::Log:
        case Op::Ln:
        case Op::Sqrt:
        case Op::Tan:
        case Op::Atan:
        case Op::Acos:
        case Op::Asin:
        case Op::Cosh:
        case Op::Sinh:
        case Op::Tanh:
        case Op::Rnd:
        case Op::FnH: {
            auto code = FunctionCode(-(int(ip->op) - int(Op::Exp) + 1));
            acc = bounded(math::apply_function(code, acc, limits, error));
            break;
        }
        }
    }
}

} // namespace

double evaluate_program(const CompiledExpression& expression, int& error) {
    const NumericLimits& limits = numeric_limits();
    std::size_t variable_count = expression.variables.size();
    std::size_t needed = variable_count + std::size_t(expression.stack_depth);
    double local[32];
    double* room = local;
    if (needed > std::size(local)) {
        if (expression.scratch.size() < needed) expression.scratch.resize(needed);
        room = expression.scratch.data();
    }
    // Every variable node would read, bound and check its variable; they cannot change
    // during one evaluation, so read them once. One beyond U (or NaN) raises error 16 at
    // its first use, which only the node-by-node evaluation places right.
    for (std::size_t i = 0; i < variable_count; ++i) {
        double v = *expression.variables[i];
        double m = std::fabs(v);
        if (!(m <= limits.upper)) return evaluate_nodes(expression, error);
        room[i] = m < limits.lower ? 0.0 : v;
    }
    return run_program(expression.program.data(), room, room + variable_count, limits, error);
}

double EvaluateExpression(const CompiledExpression* expression) {
    clear_error_flag();
    if (!expression) {
        ReportExpressionError(int(ExpressionError::Unknown));
        return 0;
    }
    int error = -1;
    double value = 0;
    try {
        value = evaluate_program(*expression, error);
    } catch (const std::bad_alloc&) {
        // Only a very deep expression needs heap to evaluate.
        core::RecordHeapShortage();
        return 0;
    }
    if (error >= 0) {
        ReportExpressionError(error);
        return 0;
    }
    return value;
}

} // namespace fenplot::eval
