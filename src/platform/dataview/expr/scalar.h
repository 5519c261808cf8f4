#pragma once

#include "platform/db/value.h"

#include <QString>
#include <QStringView>

#include <cstdint>

namespace fv::expr {

// The value an expression node gives while it is evaluated. Texts are views: into a row's or
// an argument's cell, into a literal of the tree, or into `owned` when the node built the
// text. A node that narrows a text (trim, left, mid...) moves the operand's storage along, so
// views stay valid without copying characters.
struct Scalar {
    enum class Kind : std::uint8_t { Null, Text, Number, DateTime };

    Kind kind = Kind::Null;
    qint64 number = 0;  // Number; DateTime: milliseconds since the epoch of its wall clock
    QStringView text;   // Text
    // Set while text is the whole of a string that outlives the evaluation, so that the
    // result can share it instead of copying.
    const QString *whole = nullptr;
    QString owned;  // storage of text when this evaluation made it

    static Scalar fromNumber(qint64 n);
    static Scalar fromBool(bool b) { return fromNumber(b ? 1 : 0); }
    static Scalar fromOwned(QString s);
    static Scalar fromValue(const Value &v);

    bool isNull() const { return kind == Kind::Null; }
    // Replaces text by a part of itself; the storage stays.
    void narrow(QStringView part);
    // Turns a number or date-time into its display text; false for NULL.
    bool makeText();
    bool truth() const;
    Value toValue() &&;
};

// Truth of a text used as a condition: non-empty and not "0".
bool textIsTrue(QStringView text);

}  // namespace fv::expr
