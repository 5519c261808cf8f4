#include "platform/dataview/expr/scalar.h"

#include "platform/dataview/expr/format.h"

#include <QDateTime>

namespace fv::expr {

Scalar Scalar::fromNumber(qint64 n) {
    Scalar s;
    s.kind = Kind::Number;
    s.number = n;
    return s;
}

Scalar Scalar::fromOwned(QString str) {
    Scalar s;
    s.kind = Kind::Text;
    s.owned = std::move(str);
    s.text = s.owned;
    return s;
}

Scalar Scalar::fromValue(const Value &v) {
    Scalar s;
    switch (v.kind()) {
        case Value::Kind::Null:
            break;
        case Value::Kind::String:
            s.kind = Kind::Text;
            s.whole = &v.asString();
            s.text = *s.whole;
            break;
        case Value::Kind::Integer:
            s.kind = Kind::Number;
            s.number = v.asInteger();
            break;
        case Value::Kind::DateTime:
            s.kind = Kind::DateTime;
            s.number = v.asDateTime().toMSecsSinceEpoch();
            break;
    }
    return s;
}

void Scalar::narrow(QStringView part) {
    if (part.data() != text.data() || part.size() != text.size())
        whole = nullptr;
    text = part;
}

bool Scalar::makeText() {
    switch (kind) {
        case Kind::Null:
            return false;
        case Kind::Text:
            return true;
        case Kind::Number:
            *this = fromOwned(QString::number(number));
            return true;
        case Kind::DateTime:
            *this = fromOwned(formatValue(std::move(*this).toValue(), QString()));
            return true;
    }
    return false;
}

bool Scalar::truth() const {
    switch (kind) {
        case Kind::Number:
            return number != 0;
        case Kind::Text:
            return textIsTrue(text);
        case Kind::Null:
        case Kind::DateTime:
            return false;
    }
    return false;
}

Value Scalar::toValue() && {
    switch (kind) {
        case Kind::Null:
            return Value();
        case Kind::Number:
            return Value::integer(number);
        case Kind::DateTime:
            return Value::dateTime(QDateTime::fromMSecsSinceEpoch(number, Qt::UTC));
        case Kind::Text:
            if (whole)
                return Value::string(*whole);
            if (text.data() == owned.constData() && text.size() == owned.size())
                return Value::string(std::move(owned));
            return Value::string(text.toString());
    }
    return Value();
}

bool textIsTrue(QStringView text) {
    return !text.isEmpty() && text != u"0";
}

}  // namespace fv::expr
