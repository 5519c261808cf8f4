// The view expression language.
//
// Operands: texts in single or double quotes (no escapes; a text holding one kind of quote
// is written in the other), whole numbers, column and argument names (a column wins over an
// argument of the same name), parentheses. Operators, loosest first: or; and; not;
// = <> < > <= >=; + and binary -; unary -. Functions, names in any case: if(c, a, b),
// isNull(x), trim(s), left(s, n), right(s, n), mid(s, start[, length]),
// pos(s, sub[, start]), today(), page(), pageCount(). Parentheses, function arguments, unary
// minus and `not` nest at most 100 levels deep.
//
// Kinds: NULL, text, whole number, date-time. Booleans are the numbers 1 and 0. `+` adds two
// numbers and joins anything else with a text (a number as its decimal digits, a date-time in
// its general form, see format.h); a chain a + b + c runs left to right, so 1 + 2 + 'x' is
// "3x" and 'x' + 1 + 2 is "x12". `-` takes numbers only. Comparisons take two operands of the
// same kind: texts by UTF-16 code unit, case-sensitive, without trimming; numbers and
// date-times by value. Text functions take a number or a date-time as its text; their
// positions and lengths must be numbers. Positions count from 1; left/right with n beyond
// the text give the whole text, n below 1 gives ""; mid with a start before 1 or past the
// end gives ""; pos gives 0 when sub is absent or empty or start is before 1 or past the end.
//
// NULL rules:
//  - a column on no row, a NULL cell or argument, and today() without a date give NULL;
//  - every operator and function with a NULL operand gives NULL, except:
//    isNull(x) gives 1 or 0; if(c, a, b) takes b when c is NULL (a NULL condition is false)
//    and gives whatever the branch taken gives; `and` gives 0 when either side is false and
//    `or` gives 1 when either side is true, whatever the other side is;
//  - comparisons with NULL give NULL, so NULL = NULL is NULL (false as a condition);
//  - operands of kinds an operator does not take (a text minus a number, a text compared
//    with a number, a date-time plus a number) and overflowing arithmetic give NULL.
// Truth of a condition: isTrue() below.

#include "platform/dataview/expr/expression.h"

#include "platform/dataview/expr/common_subtrees.h"
#include "platform/dataview/expr/evaluator.h"
#include "platform/dataview/expr/parser.h"

namespace fv {

Expression::Expression() = default;
Expression::~Expression() = default;
Expression::Expression(const Expression &) = default;
Expression &Expression::operator=(const Expression &) = default;
Expression::Expression(Expression &&) noexcept = default;
Expression &Expression::operator=(Expression &&) noexcept = default;

Result<Expression> Expression::parse(const QString &text, const ExpressionScope &scope) {
    Result<expr::ParseResult> parsed = expr::parseExpression(text, scope);
    if (!parsed)
        return parsed.error();
    Expression e;
    parsed->tree.slots = expr::shareCommonSubtrees(parsed->tree.root);
    e.m_tree = std::make_shared<const expr::Tree>(std::move(parsed->tree));
    e.m_text = text;
    e.m_usesPage = parsed->usesPage;
    e.m_columns = std::move(parsed->columns);
    e.m_usesToday = parsed->usesToday;
    return e;
}

Value Expression::evaluate(const EvalContext &ctx) const {
    if (!m_tree)
        return Value();
    return expr::Evaluator(*m_tree, ctx).run();
}

bool Expression::usesPage() const {
    return m_usesPage;
}

bool Expression::usesRow() const {
    return !m_columns.empty();
}

bool Expression::usesToday() const {
    return m_usesToday;
}

const QString &Expression::text() const {
    return m_text;
}

bool isTrue(const Value &v) {
    if (v.isInteger())
        return v.asInteger() != 0;
    return v.isString() && expr::textIsTrue(v.asString());
}

}  // namespace fv
