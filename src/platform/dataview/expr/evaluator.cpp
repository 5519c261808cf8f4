#include "platform/dataview/expr/evaluator.h"

#include <QDateTime>
#include <QVarLengthArray>
#include <QtNumeric>

#include <algorithm>
#include <limits>
#include <optional>

namespace fv::expr {

namespace {

using Kind = Scalar::Kind;

template <typename Values>
Scalar cell(const Values *values, int index) {
    if (!values || index >= static_cast<qsizetype>(values->size()))
        return Scalar();
    return Scalar::fromValue((*values)[index]);
}

Scalar join(QVarLengthArray<Scalar, 8> &parts) {
    qsizetype length = 0;
    for (const Scalar &p : parts)
        length += p.text.size();
    QString out;
    out.reserve(length);
    for (const Scalar &p : parts)
        out.append(p.text);
    return Scalar::fromOwned(std::move(out));
}

// Repeated '+', left to right: numbers add until a text comes; from then on every operand
// joins as text. A date-time joins a text but adds to nothing.
Scalar concat(const Node &n, const EvalContext &ctx) {
    QVarLengthArray<Scalar, 8> parts;
    Scalar acc = evaluate(n.args.front(), ctx);
    if (acc.isNull())
        return acc;
    if (acc.kind == Kind::Text)
        parts.append(std::move(acc));
    for (auto it = n.args.begin() + 1; it != n.args.end(); ++it) {
        Scalar s = evaluate(*it, ctx);
        if (s.isNull())
            return Scalar();
        if (parts.isEmpty()) {
            if (acc.kind == Kind::Number && s.kind == Kind::Number) {
                if (qAddOverflow(acc.number, s.number, &acc.number))
                    return Scalar();
                continue;
            }
            if (s.kind != Kind::Text)
                return Scalar();
            acc.makeText();
            parts.append(std::move(acc));
        }
        s.makeText();
        parts.append(std::move(s));
    }
    return parts.isEmpty() ? acc : join(parts);
}

Scalar subtract(const Node &n, const EvalContext &ctx) {
    const Scalar a = evaluate(n.args[0], ctx);
    const Scalar b = evaluate(n.args[1], ctx);
    qint64 r = 0;
    if (a.kind != Kind::Number || b.kind != Kind::Number || qSubOverflow(a.number, b.number, &r))
        return Scalar();
    return Scalar::fromNumber(r);
}

// -1, 0, 1, or nullopt when either side is NULL or the kinds differ.
std::optional<int> order(const Scalar &a, const Scalar &b) {
    if (a.kind != b.kind || a.isNull())
        return std::nullopt;
    if (a.kind == Kind::Text) {
        const int c = a.text.compare(b.text);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
}

Scalar comparison(const Node &n, const EvalContext &ctx) {
    const std::optional<int> c = order(evaluate(n.args[0], ctx), evaluate(n.args[1], ctx));
    if (!c)
        return Scalar();
    switch (n.op) {
        case Op::Equal:
            return Scalar::fromBool(*c == 0);
        case Op::NotEqual:
            return Scalar::fromBool(*c != 0);
        case Op::Less:
            return Scalar::fromBool(*c < 0);
        case Op::Greater:
            return Scalar::fromBool(*c > 0);
        case Op::LessEqual:
            return Scalar::fromBool(*c <= 0);
        default:
            return Scalar::fromBool(*c >= 0);
    }
}

// and / or: a known deciding operand wins over NULL (false and NULL is false, true or NULL is
// true); otherwise NULL in gives NULL out.
Scalar logical(const Node &n, const EvalContext &ctx) {
    const bool deciding = n.op == Op::Or;
    const Scalar a = evaluate(n.args[0], ctx);
    if (!a.isNull() && a.truth() == deciding)
        return Scalar::fromBool(deciding);
    const Scalar b = evaluate(n.args[1], ctx);
    if (!b.isNull() && b.truth() == deciding)
        return Scalar::fromBool(deciding);
    if (a.isNull() || b.isNull())
        return Scalar();
    return Scalar::fromBool(!deciding);
}

// The text operand and whole-number operands of a text function; false when one is NULL or a
// position is not a number.
bool textAndNumbers(Scalar &s, const Node &n, const EvalContext &ctx, qint64 *numbers,
                    std::size_t count) {
    s = evaluate(n.args[0], ctx);
    if (!s.makeText())
        return false;
    for (std::size_t i = 0; i < count; ++i) {
        const Scalar v = evaluate(n.args[i + 1], ctx);
        if (v.kind != Kind::Number)
            return false;
        numbers[i] = v.number;
    }
    return true;
}

Scalar leftOrRight(const Node &n, const EvalContext &ctx) {
    Scalar s;
    qint64 count = 0;
    if (!textAndNumbers(s, n, ctx, &count, 1))
        return Scalar();
    const qsizetype k = std::clamp<qint64>(count, 0, s.text.size());
    s.narrow(n.op == Op::Left ? s.text.first(k) : s.text.last(k));
    return s;
}

// mid(s, start[, length]): from the 1-based start to the end or for length characters; a
// start before 1 or past the end gives "".
Scalar mid(const Node &n, const EvalContext &ctx) {
    Scalar s;
    qint64 numbers[2] = {0, 0};
    const bool hasLength = n.args.size() == 3;
    if (!textAndNumbers(s, n, ctx, numbers, hasLength ? 2 : 1))
        return Scalar();
    const qint64 size = s.text.size();
    const qint64 from = numbers[0] - 1;
    if (from < 0 || from >= size) {
        s.narrow(s.text.first(0));
        return s;
    }
    const qint64 length = hasLength ? std::clamp<qint64>(numbers[1], 0, size - from) : size - from;
    s.narrow(s.text.sliced(from, length));
    return s;
}

// pos(s, sub[, start]): 1-based position of the first sub at or after start, 0 when absent,
// when sub is empty or when start is before 1.
Scalar pos(const Node &n, const EvalContext &ctx) {
    Scalar s = evaluate(n.args[0], ctx);
    Scalar sub = evaluate(n.args[1], ctx);
    if (!s.makeText() || !sub.makeText())
        return Scalar();
    qint64 start = 1;
    if (n.args.size() == 3) {
        const Scalar v = evaluate(n.args[2], ctx);
        if (v.kind != Kind::Number)
            return Scalar();
        start = v.number;
    }
    if (start < 1 || start > s.text.size() || sub.text.isEmpty())
        return Scalar::fromNumber(0);
    return Scalar::fromNumber(s.text.indexOf(sub.text, start - 1) + 1);
}

}  // namespace

Scalar evaluate(const Node &n, const EvalContext &ctx) {
    switch (n.op) {
        case Op::Constant:
            return Scalar::fromValue(n.constant);
        case Op::Column:
            return cell(ctx.row, n.index);
        case Op::Argument:
            return cell(ctx.arguments, n.index);
        case Op::Page:
            return Scalar::fromNumber(ctx.page);
        case Op::PageCount:
            return Scalar::fromNumber(ctx.pageCount);
        case Op::Today: {
            Scalar s;
            if (ctx.today.isValid()) {
                s.kind = Kind::DateTime;
                s.number = ctx.today.startOfDay(Qt::UTC).toMSecsSinceEpoch();
            }
            return s;
        }
        case Op::Negate: {
            const Scalar a = evaluate(n.args[0], ctx);
            if (a.kind != Kind::Number || a.number == std::numeric_limits<qint64>::min())
                return Scalar();
            return Scalar::fromNumber(-a.number);
        }
        case Op::Not: {
            const Scalar a = evaluate(n.args[0], ctx);
            return a.isNull() ? Scalar() : Scalar::fromBool(!a.truth());
        }
        case Op::Concat:
            return concat(n, ctx);
        case Op::Subtract:
            return subtract(n, ctx);
        case Op::Equal:
        case Op::NotEqual:
        case Op::Less:
        case Op::Greater:
        case Op::LessEqual:
        case Op::GreaterEqual:
            return comparison(n, ctx);
        case Op::And:
        case Op::Or:
            return logical(n, ctx);
        case Op::If:
            return evaluate(n.args[evaluate(n.args[0], ctx).truth() ? 1 : 2], ctx);
        case Op::IsNull:
            return Scalar::fromBool(evaluate(n.args[0], ctx).isNull());
        case Op::Trim: {
            Scalar s = evaluate(n.args[0], ctx);
            if (!s.makeText())
                return Scalar();
            s.narrow(s.text.trimmed());
            return s;
        }
        case Op::Left:
        case Op::Right:
            return leftOrRight(n, ctx);
        case Op::Mid:
            return mid(n, ctx);
        case Op::Pos:
            return pos(n, ctx);
    }
    return Scalar();
}

}  // namespace fv::expr
