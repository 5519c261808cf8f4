#pragma once

#include "platform/dataview/expr/expression.h"
#include "platform/dataview/expr/node.h"
#include "platform/dataview/expr/scalar.h"

#include <QVarLengthArray>

#include <optional>

namespace fv::expr {

// One evaluation of a parsed tree against a context; the language and its NULL rules are
// described in expression.cpp. Texts built on the way are kept here until the result is taken.
class Evaluator {
  public:
    Evaluator(const Tree &tree, const EvalContext &ctx);

    Value run();

  private:
    Scalar eval(const Node &n);  // through the cache for a shared subtree
    Scalar compute(const Node &n);
    Scalar keep(QString text);
    // Turns a number or a date-time into its text; false for NULL.
    bool makeText(Scalar &s) { return s.kind == Scalar::Kind::Text || convertToText(s); }
    bool convertToText(Scalar &s);
    Value take(const Scalar &s);

    Scalar concat(const Node &n);
    Scalar subtract(const Node &n);
    Scalar comparison(const Node &n);
    Scalar logical(const Node &n);
    Scalar trim(const Node &n);
    Scalar leftOrRight(const Node &n);
    Scalar mid(const Node &n);
    Scalar pos(const Node &n);
    bool textAndNumber(const Node &text, const Node &number, Scalar *s, qint64 *n);

    const Tree &m_tree;
    const EvalContext &m_ctx;
    QVarLengthArray<QString, 4> m_built;
    QVarLengthArray<std::optional<Scalar>, 8> m_cache;  // by Node::slot
};

}  // namespace fv::expr
