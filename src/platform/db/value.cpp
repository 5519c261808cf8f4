#include "platform/db/value.h"

namespace fv {

Value Value::dateTime(const QDateTime &dt) {
    if (!dt.isValid())
        return Value();
    return Value(Storage(QDateTime(dt.date(), dt.time(), Qt::UTC)));
}

Value Value::dateTime(QDate d, QTime t) {
    if (!d.isValid())
        return Value();
    return Value(Storage(QDateTime(d, t.isValid() ? t : QTime(0, 0), Qt::UTC)));
}

const QString &Value::asString() const {
    static const QString empty;
    return isString() ? std::get<QString>(m_v) : empty;
}

QString Value::toText() const {
    switch (kind()) {
        case Kind::Null:
            return QString();
        case Kind::String:
            return std::get<QString>(m_v);
        case Kind::Integer:
            return QString::number(std::get<qint64>(m_v));
        case Kind::DateTime:
            return std::get<QDateTime>(m_v).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    return QString();
}

int compare(const Value &a, const Value &b) {
    if (a.kind() != b.kind())
        return a.kind() < b.kind() ? -1 : 1;
    switch (a.kind()) {
        case Value::Kind::Null:
            return 0;
        case Value::Kind::String:
            return QString::compare(a.asString(), b.asString(), Qt::CaseSensitive) < 0
                       ? -1
                       : (a.asString() == b.asString() ? 0 : 1);
        case Value::Kind::Integer:
            return a.asInteger() < b.asInteger() ? -1 : (a.asInteger() == b.asInteger() ? 0 : 1);
        case Value::Kind::DateTime: {
            const qint64 x = a.asDateTime().toMSecsSinceEpoch();
            const qint64 y = b.asDateTime().toMSecsSinceEpoch();
            return x < y ? -1 : (x == y ? 0 : 1);
        }
    }
    return 0;
}

}  // namespace fv
