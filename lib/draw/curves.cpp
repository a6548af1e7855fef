#include "draw/curves.h"

#include "core/current_graph.h"
#include "core/last_error.h"
#include "core/misuse.h"
#include "core/utility.h"
#include "draw/curve_tracer.h"
#include "draw/plot_services.h"
#include "eval/block_evaluator.h"
#include "eval/compiler.h"
#include "eval/expression.h"

#include <algorithm>
#include <array>
#include <span>

namespace fenplot::draw {

namespace {

// Points per block of the first pass.
constexpr std::int32_t chunk = std::int32_t(eval::block_lanes) * 4;

double plane_height() {
    core::GraphRecord* graph = core::current_graph();
    return graph ? graph->grap.plane_height : 0.0;
}

// Fills ts with the parameters from t on, accumulated by addition; returns the next t.
double fill_parameters(double t, double dt, std::int32_t count, double* ts) {
    for (std::int32_t k = 0; k < count; ++k) {
        ts[k] = t;
        t += dt;
    }
    return t;
}

// The index of the first failing point of a block, or count.
std::int32_t first_failure(const std::int16_t* codes, std::int32_t count) {
    return std::int32_t(std::find_if(codes, codes + count, [](std::int16_t c) { return c != 0; }) -
                        codes);
}

// y = the current expression at x = t.
class CurrentExpressionSource final : public CurveSource {
public:
    bool evaluate(double t, CurvePoint& point) override {
        point = {t, eval::EvaluateAtX(t), plane_height()};
        return true;
    }

    // The first pass evaluates whole blocks of parameters and stops at the first failing
    // point, with the last-error state as the point-by-point pass would leave it.
    bool evaluate_samples(double from, double dt, std::int32_t n, double* xs, double* ys,
                          double* zs, std::uint8_t* marks) override {
        const double z = plane_height();
        std::array<std::int16_t, chunk> codes;
        double t = from;
        for (std::int32_t start = 0; start < n; start += chunk) {
            const std::int32_t count = std::min(chunk, n - start);
            t = fill_parameters(t, dt, count, xs + start);
            eval::EvaluateBlockAtX(xs + start, std::size_t(count), ys + start, codes.data());
            const std::int32_t failed = first_failure(codes.data(), count);
            if (failed < count) {
                eval::record_block_codes(codes.data(), std::size_t(failed) + 1);
                return false;
            }
            std::fill(zs + start, zs + start + count, z);
            std::fill(marks + start, marks + start + count, std::uint8_t(1));
            if (interruption_poll()) return false;
        }
        return true;
    }
};

// Component expressions of t, owned for the call.
class ComponentSource final : public CurveSource {
public:
    ComponentSource(eval::CompiledExpression* const* components, int count)
        : m_components(components), m_count(count) {}

    bool evaluate(double t, CurvePoint& point) override {
        double* out[] = {&point.x, &point.y, &point.z};
        point.z = plane_height();
        for (int c = 0; c < m_count; ++c) {
            eval::expression_state().x = t;
            *out[c] = eval::EvaluateExpression(m_components[c]);
            if (core::error_flag()) return true; // the tracer sees the flag
        }
        return true;
    }

    bool evaluate_samples(double from, double dt, std::int32_t n, double* xs, double* ys,
                          double* zs, std::uint8_t* marks) override {
        double* out[] = {xs, ys, zs};
        const double z = plane_height();
        std::array<double, chunk> ts;
        std::array<std::int16_t, chunk> codes;
        double t = from;
        for (std::int32_t start = 0; start < n; start += chunk) {
            const std::int32_t count = std::min(chunk, n - start);
            t = fill_parameters(t, dt, count, ts.data());
            if (m_count < 3) std::fill(zs + start, zs + start + count, z);
            // Point by point, the components of one point are evaluated before the next
            // point's; so the first failure is the lowest failing point, and at that point
            // the first failing component.
            std::int32_t failed = count;
            std::array<std::int16_t, chunk> first_codes{};
            for (int c = 0; c < m_count; ++c) {
                const eval::BlockVariable t_variable{&eval::expression_state().x, ts.data()};
                eval::evaluate_block(*m_components[c], std::span(&t_variable, 1),
                                     std::size_t(count), out[c] + start, codes.data());
                std::int32_t at = first_failure(codes.data(), count);
                if (at < failed) {
                    failed = at;
                    first_codes = codes;
                }
            }
            if (failed < count) {
                eval::record_block_codes(first_codes.data(), std::size_t(failed) + 1);
                return false;
            }
            std::fill(marks + start, marks + start + count, std::uint8_t(1));
            if (interruption_poll()) return false;
        }
        return true;
    }

private:
    eval::CompiledExpression* const* m_components;
    int m_count;
};

// A call of the caller's code, which may close or use graphs through the exports: the
// plot goes on only while its own graph exists unchanged (else GraphChanged ends the
// export), and that graph is made current again.
class CallerCall {
public:
    CallerCall() : m_token(core::token_of(core::current_graph())) {}
    double operator()(CurveFunction f, double t) const {
        const double result = core::CallRealFunction1(f, t);
        core::require_graph_unchanged(m_token);
        core::set_current_graph(m_token.record);
        return result;
    }

private:
    core::GraphToken m_token;
};

// y = the caller's function of x.
class FunctionSource final : public CurveSource {
public:
    explicit FunctionSource(CurveFunction f) : m_f(f) {}
    bool evaluate(double t, CurvePoint& point) override {
        const double z = plane_height();
        point = {t, m_call(m_f, t), z};
        return true;
    }

private:
    CurveFunction m_f;
    CallerCall m_call;
};

// The caller's procedure writes the point into its variables.
class ProcedureSource final : public CurveSource {
public:
    ProcedureSource(CurveFunction procedure, double* x, double* y, double* z)
        : m_procedure(procedure), m_x(x), m_y(y), m_z(z ? z : &m_own_z) {}
    bool evaluate(double t, CurvePoint& point) override {
        *m_x = t;
        *m_y = 0;
        *m_z = plane_height();
        bool valid = m_call(m_procedure, t) != 0;
        point = {*m_x, *m_y, *m_z};
        return valid;
    }

private:
    CurveFunction m_procedure;
    double* m_x;
    double* m_y;
    double* m_z;
    double m_own_z = 0;
    CallerCall m_call;
};

// Nudges the range inwards and runs the tracer on the current graph.
std::int16_t trace_nudged(int dimension, CurveSource& source, double from, double to,
                          std::int32_t n, std::uint32_t color, std::uint8_t option) {
    inward_nudge(from, to);
    return trace_curve(dimension, source, from, to, n, color, option);
}

} // namespace

std::int16_t draw_expression_curve(core::GraphRecord* graph, const char* text, const char* name,
                                   double from, double to, std::int32_t n, std::uint32_t color,
                                   std::uint8_t option) {
    if (!graph) return 0;
    core::ClearError();
    if (!eval::CompileCurrentExpression(graph, text, name, "", "")) return core::error_code();
    core::set_current_graph(graph);
    CurrentExpressionSource source;
    return trace_nudged(1, source, from, to, n, color, option);
}

std::int16_t draw_expression_curve_xyz(core::GraphRecord* graph, const char* x_text,
                                       const char* y_text, const char* z_text, const char* name,
                                       double from, double to, std::int32_t n, std::uint32_t color,
                                       std::uint8_t option) {
    if (!graph) return 0;
    core::ClearError();
    const char* texts[] = {x_text, y_text, z_text};
    const int count = z_text ? 3 : 2;
    eval::OwnedExpression owned[3];
    eval::CompiledExpression* components[3] = {};
    for (int c = 0; c < count; ++c) {
        owned[c] = eval::CompileForVariables(graph, texts[c], name, "", "");
        if (!owned[c]) return core::error_code();
        components[c] = owned[c].get();
    }
    core::set_current_graph(graph);
    ComponentSource source(components, count);
    return trace_nudged(count == 3 ? 3 : 2, source, from, to, n, color, option);
}

std::int16_t draw_function_curve(core::GraphRecord* graph, CurveFunction function, double from,
                                 double to, std::int32_t n, std::uint32_t color,
                                 std::uint8_t option) {
    if (!graph) return 0;
    core::ClearError();
    core::set_current_graph(graph);
    if (!function) return RecordPlotError(PlotError::BadData);
    FunctionSource source(function);
    return trace_nudged(1, source, from, to, n, color, option);
}

std::int16_t draw_procedure_curve(core::GraphRecord* graph, CurveFunction procedure, double* x,
                                  double* y, double* z, double from, double to, std::int32_t n,
                                  std::uint32_t color, std::uint8_t option) {
    if (!graph) return 0;
    core::ClearError();
    core::set_current_graph(graph);
    if (!procedure || !x || !y) return RecordPlotError(PlotError::BadData);
    ProcedureSource source(procedure, x, y, z);
    return trace_nudged(z ? 3 : 2, source, from, to, n, color, option);
}

} // namespace fenplot::draw
