#pragma once

#include "platform/dataview/expr/expression.h"
#include "platform/dataview/expr/node.h"
#include "platform/dataview/expr/scalar.h"

namespace fv::expr {

// Evaluates a parsed tree; the language and its NULL rules are described in expression.cpp.
Scalar evaluate(const Node &node, const EvalContext &ctx);

}  // namespace fv::expr
