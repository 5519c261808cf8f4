/*
 * Lets a test write an expression as text and evaluate it against one row held in memory. Names
 * resolve to positions while parsing and evaluation reads the values at those positions, so
 * columns must line up with row, and arguments with argumentValues. A failed comparison prints its
 * values through PrintTo, which GoogleTest finds by argument-dependent lookup in fv.
 */
#include "test_scope.h"

#include <gtest/gtest.h>

namespace fv {

void PrintTo(const Value &v, std::ostream *os) {
    switch (v.kind()) {
        case Value::Kind::Null:
            *os << "NULL";
            return;
        case Value::Kind::String:
            *os << '"' << v.asString().toStdString() << '"';
            return;
        case Value::Kind::Integer:
            *os << v.asInteger();
            return;
        case Value::Kind::DateTime:
            *os << "datetime " << v.toText().toStdString();
            return;
    }
}

namespace test {

namespace {

// The first match wins, so of two names differing only in case the later is never found.
int indexIn(const QStringList &names, const QString &name) {
    for (int i = 0; i < names.size(); ++i) {
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

}  // namespace

ExpressionScope TestScope::scope() const {
    return {[this](const QString &n) { return indexIn(columns, n); },
            [this](const QString &n) { return indexIn(arguments, n); }};
}

EvalContext TestScope::context() const {
    EvalContext ctx;
    // The context points into this TestScope, which must outlive it.
    ctx.row = &row;
    ctx.arguments = &argumentValues;
    ctx.page = page;
    ctx.pageCount = pageCount;
    ctx.today = today;
    return ctx;
}

Value TestScope::eval(const QString &text) const {
    const Result<Expression> e = Expression::parse(text, scope());
    EXPECT_TRUE(e) << text.toStdString() << ": " << e.error().toString().toStdString();
    // After a parse error the caller gets NULL, since EXPECT_TRUE lets the test carry on.
    return e ? e->evaluate(context()) : Value();
}

}  // namespace test
}  // namespace fv
