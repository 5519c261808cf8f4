#pragma once

#include "platform/dataview/expr/expression.h"
#include "platform/dataview/expr/node.h"

#include <QString>

#include <vector>

namespace fv::expr {

struct ParseResult {
    Tree tree;  // slots not yet assigned
    bool usesPage = false;
    std::vector<int> columns;  // the row's columns read, ascending, each once
    bool usesToday = false;
};

// Parses an expression text by recursive descent, resolving every name through the scope.
// On failure the error names what was expected and the 1-based position.
Result<ParseResult> parseExpression(const QString &text, const ExpressionScope &scope);

}  // namespace fv::expr
