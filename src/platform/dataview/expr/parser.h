#pragma once

#include "platform/dataview/expr/expression.h"
#include "platform/dataview/expr/node.h"

#include <QString>

#include <optional>

namespace fv::expr {

struct ParseResult {
    Tree tree;  // slots not yet assigned
    bool usesPage = false;
    bool usesRow = false;
    bool usesToday = false;
};

// Parses an expression text by recursive descent, resolving every name through the scope.
// On failure returns nullopt with *error naming what was expected and the 1-based position.
std::optional<ParseResult> parseExpression(const QString &text, const ExpressionScope &scope,
                                           QString *error);

}  // namespace fv::expr
