/*
 * Converts a database value to a Scalar by its kind, and a Scalar to the truth of a condition.
 */
#include "platform/dataview/expr/scalar.h"

#include <QDateTime>

namespace fv::expr {

Scalar Scalar::fromValue(const Value &v, Source source, qsizetype index) {
    switch (v.kind()) {
        case Value::Kind::Null:
            return Scalar();
        case Value::Kind::String:
            return fromString(v.asString(), source, index);
        case Value::Kind::Integer:
            return fromNumber(v.asInteger());
        case Value::Kind::DateTime:
            return fromDateTime(v.asDateTime().toMSecsSinceEpoch());
    }
    return Scalar();
}

// Null and date-times count as false, whatever the date.
bool Scalar::truth() const {
    switch (kind) {
        case Kind::Number:
            return number != 0;
        case Kind::Text:
            return textIsTrue(text());
        case Kind::Null:
        case Kind::DateTime:
            return false;
    }
    return false;
}

// The test is on the exact text: "00", "0.0" and a single space are all true.
bool textIsTrue(QStringView text) {
    return !text.isEmpty() && text != u"0";
}

}  // namespace fv::expr
