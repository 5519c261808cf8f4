#pragma once

#include "platform/db/value.h"
#include "platform/result.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace fv {

// Resolves the names an expression uses, once, at parse time. Each returns the index of the
// column or argument, or -1 when the name is not one.
struct ExpressionScope {
    std::function<int(const QString &)> column;
    std::function<int(const QString &)> argument;
};

// What an expression reads when evaluated. row may be null (no row: header of an empty
// report); column references then give NULL. Only the row's values at Expression::columns() are
// read.
struct EvalContext {
    const std::vector<Value> *row = nullptr;
    const QList<Value> *arguments = nullptr;
    int page = 0;
    int pageCount = 0;
    QDate today;
};

namespace expr {
struct Tree;
}

// A view expression parsed once into a tree and evaluated per row (and per page for the page
// counters). See expression.cpp for the language and its NULL rules.
class Expression {
  public:
    Expression();
    ~Expression();
    Expression(const Expression &);
    Expression &operator=(const Expression &);
    Expression(Expression &&) noexcept;
    Expression &operator=(Expression &&) noexcept;

    // On failure the error says what is wrong and at which position (1-based character
    // offset) of the text.
    static Result<Expression> parse(const QString &text, const ExpressionScope &scope);

    Value evaluate(const EvalContext &ctx) const;

    bool usesPage() const;  // page() or pageCount() occur
    bool usesRow() const;   // a column occurs
    // The row's columns it reads, ascending, each once: EvalContext::row needs only those.
    const std::vector<int> &columns() const { return m_columns; }
    bool usesToday() const;  // today() occurs
    const QString &text() const;

  private:
    std::shared_ptr<const expr::Tree> m_tree;  // immutable, shared between copies
    QString m_text;
    bool m_usesPage = false;
    std::vector<int> m_columns;
    bool m_usesToday = false;
};

// Truth of a condition value: a non-zero number, or a non-empty text that is not "0";
// NULL is false.
bool isTrue(const Value &v);

}  // namespace fv
