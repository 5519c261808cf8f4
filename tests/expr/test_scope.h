#pragma once

#include "platform/dataview/expr/expression.h"

#include <QStringList>

#include <ostream>
#include <vector>

namespace fv {

void PrintTo(const Value &v, std::ostream *os);

namespace test {

// Columns and arguments by name, matched without regard to case like a compiled view does,
// with one row and one set of argument values to evaluate against.
struct TestScope {
    QStringList columns;
    QStringList arguments;
    std::vector<Value> row;
    QList<Value> argumentValues;
    int page = 0;
    int pageCount = 0;
    QDate today;

    ExpressionScope scope() const;
    EvalContext context() const;
    // Parses and evaluates; a parse error fails the calling test.
    Value eval(const QString &text) const;
};

}  // namespace test
}  // namespace fv
