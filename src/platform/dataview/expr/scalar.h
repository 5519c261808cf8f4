#pragma once

#include "platform/db/value.h"

#include <QString>
#include <QStringView>

#include <cstdint>

namespace fv::expr {

// The value an expression node gives while it is evaluated: 16 trivially copyable bytes, so
// nodes hand it back in registers. A text is a view: into a cell of the row or an argument,
// into a literal of the tree, or into a text the evaluation built (the Evaluator keeps those
// until it ends). Narrowing a text (trim, left, mid...) only moves the view. Texts of views
// are short; their lengths fit 32 bits.
struct Scalar {
    enum class Kind : std::uint8_t { Null, Text, Number, DateTime };
    // Where a text lies whole, so that a result can share that string instead of copying.
    enum class Source : std::uint8_t { None, Row, Argument, Literal, Built };

    union {
        const QChar *chars = nullptr;  // Text
        qint64 number;  // Number; DateTime: milliseconds since the epoch of its wall clock
    };
    std::int32_t size = 0;  // Text
    Kind kind = Kind::Null;
    Source source = Source::None;
    std::uint16_t sourceIndex = 0;

    static Scalar fromNumber(qint64 n) {
        Scalar s;
        s.kind = Kind::Number;
        s.number = n;
        return s;
    }
    static Scalar fromBool(bool b) { return fromNumber(b ? 1 : 0); }
    static Scalar fromDateTime(qint64 msecs) {
        Scalar s;
        s.kind = Kind::DateTime;
        s.number = msecs;
        return s;
    }
    // A text lying whole in str; the source is recorded when its index fits.
    static Scalar fromString(const QString &str, Source source, qsizetype index) {
        Scalar s;
        s.kind = Kind::Text;
        s.chars = str.constData();
        s.size = static_cast<std::int32_t>(str.size());
        if (index <= UINT16_MAX) {
            s.source = source;
            s.sourceIndex = static_cast<std::uint16_t>(index);
        }
        return s;
    }
    // A cell's value; a text is recorded as lying whole in that cell.
    static Scalar fromValue(const Value &v, Source source, qsizetype index);

    bool isNull() const { return kind == Kind::Null; }
    QStringView text() const { return QStringView(chars, size); }
    // Replaces the text by a part of itself.
    void narrow(QStringView part) {
        if (part.size() != size)
            source = Source::None;
        chars = part.data();
        size = static_cast<std::int32_t>(part.size());
    }
    bool truth() const;
};

static_assert(sizeof(Scalar) == 16);

// Truth of a text used as a condition: non-empty and not "0".
bool textIsTrue(QStringView text);

}  // namespace fv::expr
