/*
 * Computes the value of a parsed expression tree against one context. run() evaluates the root;
 * eval() answers shared nodes from m_cache and sends the rest to compute(), which produces simple
 * results itself or hands over to a method for the operator, and these call eval() again for their
 * operands. Intermediate results are Scalars whose texts point at characters held elsewhere: in
 * the context, the tree's literals or m_built. Context and tree must therefore outlive the
 * evaluation, and take() finally turns the last Scalar into a Value.
 */
#include "platform/dataview/expr/evaluator.h"

#include "platform/dataview/expr/format.h"

#include <QDateTime>
#include <QtNumeric>

#include <algorithm>
#include <limits>
#include <optional>

namespace fv::expr {

namespace {

using Kind = Scalar::Kind;

// Most cells have no blank at either end; they skip the library's scan.
QStringView trimmed(QStringView text) {
    if (text.isEmpty() || (!text.front().isSpace() && !text.back().isSpace()))
        return text;
    return text.trimmed();
}

template <typename Values>
Scalar cell(const Values *values, int index, Scalar::Source source) {
    // An absent row or argument list and an index past its end both read as NULL, so an expression
    // can be evaluated without a row.
    if (!values || index >= static_cast<qsizetype>(values->size()))
        return Scalar();
    return Scalar::fromValue((*values)[index], source, index);
}

// -1, 0, 1, or nullopt when either side is NULL or the kinds differ.
std::optional<int> order(const Scalar &a, const Scalar &b) {
    // Two NULLs have equal kinds, so the second test is needed to leave them unordered as well.
    if (a.kind != b.kind || a.isNull())
        return std::nullopt;
    if (a.kind == Kind::Text) {
        const int c = a.text().compare(b.text());
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
}

}  // namespace

// The cache gets its full size here and is not resized later, so tree.slots must already be larger
// than the highest slot of any node.
Evaluator::Evaluator(const Tree &tree, const EvalContext &ctx)
    : m_tree(tree), m_ctx(ctx), m_cache(tree.slots) {}

Value Evaluator::run() {
    return take(eval(m_tree.root));
}

Scalar Evaluator::eval(const Node &n) {
    if (n.slot < 0)
        return compute(n);
    // The reference stays good while compute() recurses, since nested calls fill other entries but
    // do not move them. A NULL result also fills the entry, so it is not computed again.
    std::optional<Scalar> &cached = m_cache[n.slot];
    if (!cached)
        cached = compute(n);
    return *cached;
}

Scalar Evaluator::keep(QString text) {
    // The size read before the append is the index the text is about to get, which lets take()
    // find it later.
    const Scalar s = Scalar::fromString(text, Scalar::Source::Built, m_built.size());
    m_built.append(std::move(text));  // the characters stay where they are
    return s;
}

bool Evaluator::convertToText(Scalar &s) {
    switch (s.kind) {
        case Kind::Null:
            return false;
        case Kind::Text:
            return true;
        case Kind::Number:
            s = keep(QString::number(s.number));
            return true;
        case Kind::DateTime:
            // take() empties nothing here, as a date-time has no text in m_built.
            s = keep(formatValue(take(s), QString()));
            return true;
    }
    return false;
}

// A source other than None stands for the whole stored value: these cases return it by index
// without looking at the characters of s. A built text is moved out of m_built, so a Scalar that
// points to it must not be read afterwards; run() takes the root's result as its last step.
Value Evaluator::take(const Scalar &s) {
    switch (s.kind) {
        case Kind::Null:
            return Value();
        case Kind::Number:
            return Value::integer(s.number);
        case Kind::DateTime:
            return Value::dateTime(QDateTime::fromMSecsSinceEpoch(s.number, Qt::UTC));
        case Kind::Text:
            switch (s.source) {
                case Scalar::Source::Row:
                    return (*m_ctx.row)[s.sourceIndex];
                case Scalar::Source::Argument:
                    return (*m_ctx.arguments)[s.sourceIndex];
                case Scalar::Source::Literal:
                    return Value::string(m_tree.literals[s.sourceIndex]);
                case Scalar::Source::Built:
                    return Value::string(std::move(m_built[s.sourceIndex]));
                case Scalar::Source::None:
                    break;
            }
            return Value::string(s.text().toString());
    }
    return Value();
}

Scalar Evaluator::compute(const Node &n) {
    switch (n.op) {
        case Op::Text:
            return Scalar::fromString(m_tree.literals[n.index], Scalar::Source::Literal, n.index);
        case Op::Number:
            return Scalar::fromNumber(n.number);
        case Op::Column:
            return cell(m_ctx.row, n.index, Scalar::Source::Row);
        case Op::Argument:
            return cell(m_ctx.arguments, n.index, Scalar::Source::Argument);
        case Op::Page:
            return Scalar::fromNumber(m_ctx.page);
        case Op::PageCount:
            return Scalar::fromNumber(m_ctx.pageCount);
        case Op::Today:
            if (!m_ctx.today.isValid())
                return Scalar();
            // Midnight is taken in UTC because take() reads the milliseconds back in UTC; another
            // zone here could shift the day.
            return Scalar::fromDateTime(m_ctx.today.startOfDay(Qt::UTC).toMSecsSinceEpoch());
        case Op::Negate: {
            const Scalar a = eval(n.args[0]);
            // The lowest 64-bit number has no positive counterpart, so negating it gives NULL
            // instead of overflowing.
            if (a.kind != Kind::Number || a.number == std::numeric_limits<qint64>::min())
                return Scalar();
            return Scalar::fromNumber(-a.number);
        }
        case Op::Not: {
            const Scalar a = eval(n.args[0]);
            return a.isNull() ? Scalar() : Scalar::fromBool(!a.truth());
        }
        case Op::Concat:
            return concat(n);
        case Op::Subtract:
            return subtract(n);
        case Op::Equal:
        case Op::NotEqual:
        case Op::Less:
        case Op::Greater:
        case Op::LessEqual:
        case Op::GreaterEqual:
            return comparison(n);
        case Op::And:
        case Op::Or:
            return logical(n);
        case Op::If:
            // Only the branch taken is evaluated: operand 1 for a true condition, operand 2
            // otherwise.
            return eval(n.args[eval(n.args[0]).truth() ? 1 : 2]);
        case Op::IsNull:
            return Scalar::fromBool(eval(n.args[0]).isNull());
        case Op::Trim:
            return trim(n);
        case Op::Left:
        case Op::Right:
            return leftOrRight(n);
        case Op::Mid:
            return mid(n);
        case Op::Pos:
            return pos(n);
    }
    return Scalar();
}

// Repeated '+', left to right: numbers add until a text comes; from then on every operand
// joins as text. A date-time joins a text but adds to nothing.
Scalar Evaluator::concat(const Node &n) {
    // While parts is empty the chain is still adding and acc holds the sum; once parts has an
    // entry, acc is no longer used. For 1 + 2 + 'x', acc grows to 3, the text then turns it into
    // "3", and parts ends as "3", "x".
    QVarLengthArray<Scalar, 8> parts;
    Scalar acc = eval(n.args.front());
    if (acc.isNull())
        return acc;
    if (acc.kind == Kind::Text)
        parts.append(acc);
    for (auto it = n.args.begin() + 1; it != n.args.end(); ++it) {
        Scalar s = eval(*it);
        if (s.isNull())
            return Scalar();
        if (parts.isEmpty()) {
            if (acc.kind == Kind::Number && s.kind == Kind::Number) {
                if (qAddOverflow(acc.number, s.number, &acc.number))
                    return Scalar();
                continue;
            }
            // Without a text so far, the only pair that adds is two numbers; a date-time next to a
            // number or another date-time ends as NULL.
            if (s.kind != Kind::Text)
                return Scalar();
            makeText(acc);
            parts.append(acc);
        }
        makeText(s);
        parts.append(s);
    }
    if (parts.isEmpty())
        return acc;
    // The total length is summed first so that the result is allocated once and each part is
    // copied once. The string starts uninitialized, so the parts must fill exactly this length.
    qsizetype length = 0;
    for (const Scalar &p : parts)
        length += p.size;
    QString joined(length, Qt::Uninitialized);
    QChar *out = joined.data();
    for (const Scalar &p : parts)
        out = std::copy_n(p.chars, p.size, out);
    return keep(std::move(joined));
}

Scalar Evaluator::subtract(const Node &n) {
    const Scalar a = eval(n.args[0]);
    const Scalar b = eval(n.args[1]);
    qint64 r = 0;
    if (a.kind != Kind::Number || b.kind != Kind::Number || qSubOverflow(a.number, b.number, &r))
        return Scalar();
    return Scalar::fromNumber(r);
}

Scalar Evaluator::comparison(const Node &n) {
    const std::optional<int> c = order(eval(n.args[0]), eval(n.args[1]));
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
Scalar Evaluator::logical(const Node &n) {
    // The operand value that settles the result alone: true for or, false for and.
    const bool deciding = n.op == Op::Or;
    const Scalar a = eval(n.args[0]);
    // A deciding left side returns at once, leaving the right side unevaluated. A NULL on the left
    // cannot, because the right side may still decide.
    if (!a.isNull() && a.truth() == deciding)
        return Scalar::fromBool(deciding);
    const Scalar b = eval(n.args[1]);
    if (!b.isNull() && b.truth() == deciding)
        return Scalar::fromBool(deciding);
    if (a.isNull() || b.isNull())
        return Scalar();
    // Both sides are known here and neither decides, so the result is the opposite value: true for
    // and, false for or.
    return Scalar::fromBool(!deciding);
}

Scalar Evaluator::trim(const Node &n) {
    Scalar s = eval(n.args[0]);
    if (!makeText(s))
        return Scalar();
    // Trimming only moves the ends of the view; no characters are copied.
    s.narrow(trimmed(s.text()));
    return s;
}

// A text operand and a whole-number operand; false when either is NULL or the number is not
// one.
bool Evaluator::textAndNumber(const Node &text, const Node &number, Scalar *s, qint64 *num) {
    *s = eval(text);
    // A NULL text returns before the number operand is evaluated.
    if (!makeText(*s))
        return false;
    const Scalar v = eval(number);
    if (v.kind != Kind::Number)
        return false;
    *num = v.number;
    return true;
}

Scalar Evaluator::leftOrRight(const Node &n) {
    Scalar s;
    qint64 count = 0;
    if (!textAndNumber(n.args[0], n.args[1], &s, &count))
        return Scalar();
    // The clamp works on 64 bits and keeps the count within the text, as first() and last()
    // require. For 'abc', a count of 5 becomes 3 and a count of -1 becomes 0.
    const qsizetype k = std::clamp<qint64>(count, 0, s.size);
    s.narrow(n.op == Op::Left ? s.text().first(k) : s.text().last(k));
    return s;
}

// mid(s, start[, length]): from the 1-based start to the end or for length characters; a
// start before 1 or past the end gives "".
Scalar Evaluator::mid(const Node &n) {
    Scalar s;
    qint64 start = 0;
    if (!textAndNumber(n.args[0], n.args[1], &s, &start))
        return Scalar();
    const qint64 size = s.size;
    // Without a third operand the length is the whole text, which the clamp below cuts to what
    // remains after the start.
    qint64 length = size;
    if (n.args.size() == 3) {
        const Scalar v = eval(n.args[2]);
        if (v.kind != Kind::Number)
            return Scalar();
        length = v.number;
    }
    const qint64 from = start - 1;
    if (from < 0 || from >= size) {
        s.narrow(s.text().first(0));
        return s;
    }
    // Here from is below size, so the upper bound is at least 1 and the clamp's limits are in
    // order. mid('abcdef', 3, 10) has from 2 and a length cut from 10 to 4, giving "cdef"; a
    // negative length gives "".
    s.narrow(s.text().sliced(from, std::clamp<qint64>(length, 0, size - from)));
    return s;
}

// pos(s, sub[, start]): 1-based position of the first sub at or after start, 0 when absent,
// when sub is empty or when start is before 1 or past the end.
Scalar Evaluator::pos(const Node &n) {
    Scalar s = eval(n.args[0]);
    Scalar sub = eval(n.args[1]);
    // Converting sub may add a second text to m_built, yet s stays readable because the characters
    // of kept texts do not move.
    if (!makeText(s) || !makeText(sub))
        return Scalar();
    qint64 start = 1;
    if (n.args.size() == 3) {
        const Scalar v = eval(n.args[2]);
        if (v.kind != Kind::Number)
            return Scalar();
        start = v.number;
    }
    if (start < 1 || start > s.size || sub.size == 0)
        return Scalar::fromNumber(0);
    // indexOf() counts from 0 and gives -1 when nothing is found, so adding 1 yields both the
    // 1-based position and the 0 for absent. pos('abcabc', 'b', 3) searches from offset 2, finds
    // offset 4 and gives 5.
    return Scalar::fromNumber(s.text().indexOf(sub.text(), start - 1) + 1);
}

}  // namespace fv::expr
