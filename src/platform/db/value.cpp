#include "platform/db/value.h"

namespace fv {

namespace {

// Text = QStringView or QLatin1StringView.
template <typename Text>
int digits(Text s, qsizetype at, int count, bool *ok) {
    int v = 0;
    for (int i = 0; i < count; ++i) {
        const auto c = s[at + i];
        if (c.unicode() < '0' || c.unicode() > '9') {
            *ok = false;
            return 0;
        }
        v = v * 10 + (c.unicode() - '0');
    }
    return v;
}

}  // namespace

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

namespace {

struct WallClock {
    QDate date;
    QTime time;
};

template <typename Text>
std::optional<WallClock> parseParts(Text s) {
    if (s.size() < 10 || s[4] != QLatin1Char('-') || s[7] != QLatin1Char('-'))
        return std::nullopt;
    bool ok = true;
    const QDate d(digits(s, 0, 4, &ok), digits(s, 5, 2, &ok), digits(s, 8, 2, &ok));
    if (!ok || !d.isValid())
        return std::nullopt;
    if (s.size() == 10)
        return WallClock{d, QTime(0, 0)};
    if (s.size() < 19 || (s[10] != QLatin1Char(' ') && s[10] != QLatin1Char('T')) ||
        s[13] != QLatin1Char(':') || s[16] != QLatin1Char(':'))
        return std::nullopt;
    int ms = 0;
    if (s.size() > 19) {
        if (s[19] != QLatin1Char('.') || s.size() < 21)
            return std::nullopt;
        const int n = static_cast<int>(qMin<qsizetype>(s.size() - 20, 3));
        ms = digits(s, 20, n, &ok);
        for (int i = n; i < 3; ++i)
            ms *= 10;
    }
    const QTime t(digits(s, 11, 2, &ok), digits(s, 14, 2, &ok), digits(s, 17, 2, &ok), ms);
    if (!ok || !t.isValid())
        return std::nullopt;
    return WallClock{d, t};
}

}  // namespace

std::optional<Value> parseWallClock(QStringView s) {
    const std::optional<WallClock> parts = parseParts(s);
    if (!parts)
        return std::nullopt;
    return Value::dateTime(parts->date, parts->time);
}

qint64 wallClockMs(QDate date, QTime time) {
    constexpr qint64 kEpochDay = 2440588;  // Julian day of 1970-01-01
    constexpr qint64 kMsPerDay = 86'400'000;
    return (date.toJulianDay() - kEpochDay) * kMsPerDay + time.msecsSinceStartOfDay();
}

namespace {
template <typename Text>
std::optional<qint64> wallClockMsOf(Text s) {
    const std::optional<WallClock> parts = parseParts(s);
    if (!parts)
        return std::nullopt;
    return wallClockMs(parts->date, parts->time);
}
}  // namespace

std::optional<qint64> parseWallClockMs(QStringView s) {
    return wallClockMsOf(s);
}

std::optional<qint64> parseWallClockMs(QLatin1StringView s) {
    return wallClockMsOf(s);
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
