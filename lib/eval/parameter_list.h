#pragma once

namespace fenplot::eval {

// A graph's named parameters for its expressions.
struct ParameterList {};

} // namespace fenplot::eval
