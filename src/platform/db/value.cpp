/*
 * Makes and reads database cells, turns date texts into date-times or plain milliseconds, and
 * orders cells for sorting. Both text parsers share parseParts for shape and ranges and part only
 * afterwards: one builds a QDateTime, the other reaches the same number by integer arithmetic. A
 * rule changed in parseParts reaches both, while isValidDate and daysSinceEpoch have to keep
 * agreeing with QDate.
 */
#include "platform/db/value.h"

namespace fv {

namespace {

// Text = QStringView or QLatin1StringView.
template <typename Text>
int digits(Text s, qsizetype at, int count, bool *ok) {
    // The caller checks the length first, since s[at + i] is read unguarded. ok is cleared but
    // never set, so several calls can share one flag tested at the end.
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
    // The fields are relabelled, not converted: 14:30 in any zone is kept as 14:30 UTC, where
    // toUTC() would shift it.
    return Value(Storage(QDateTime(dt.date(), dt.time(), Qt::UTC)));
}

Value Value::dateTime(QDate d, QTime t) {
    if (!d.isValid())
        return Value();
    return Value(Storage(QDateTime(d, t.isValid() ? t : QTime(0, 0), Qt::UTC)));
}

const QString &Value::asString() const {
    // Static because the function returns a reference, which must outlive the call.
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
    int year, month, day;
    int hour = 0, minute = 0, second = 0, ms = 0;
};

// Years as QDate counts them, with no year 0 (1 BCE is -1), to the astronomical count.
int astronomical(int year) {
    // -1 becomes 0 and -5 becomes -4, which closes the gap at year 0 so that the division by 4
    // finds the leap years.
    return year < 0 ? year + 1 : year;
}

bool isLeapYear(int year) {
    const int y = astronomical(year);
    return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
}

// A date QDate takes.
bool isValidDate(int year, int month, int day) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return year != 0 && month >= 1 && month <= 12 && day >= 1 &&
           day <= kDays[month - 1] + (month == 2 && isLeapYear(year) ? 1 : 0);
}

// Days from 1970-01-01 to a valid date (proleptic Gregorian, as QDate).
qint64 daysSinceEpoch(int year, int month, int day) {
    // Years run from March here, so that a leap day comes last: 1970-01-01 has y 1969, era 4,
    // yearOfEra 369, dayOfYear 306 and dayOfEra 135080, and 4 * 146097 + 135080 - 719468 is 0.
    const qint64 y = astronomical(year) - (month <= 2 ? 1 : 0);
    // Rounds down for negative years as well: -1 gives era -1 and yearOfEra 399, where plain
    // division would give era 0 and a negative yearOfEra.
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const qint64 yearOfEra = y - era * 400;
    const qint64 dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const qint64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

template <typename Text>
std::optional<WallClock> parseParts(Text s) {
    if (s.size() < 10 || s[4] != QLatin1Char('-') || s[7] != QLatin1Char('-'))
        return std::nullopt;
    bool ok = true;
    WallClock w{digits(s, 0, 4, &ok), digits(s, 5, 2, &ok), digits(s, 8, 2, &ok)};
    if (!ok || !isValidDate(w.year, w.month, w.day))
        return std::nullopt;
    if (s.size() == 10)
        return w;
    if (s.size() < 19 || (s[10] != QLatin1Char(' ') && s[10] != QLatin1Char('T')) ||
        s[13] != QLatin1Char(':') || s[16] != QLatin1Char(':'))
        return std::nullopt;
    if (s.size() > 19) {
        if (s[19] != QLatin1Char('.') || s.size() < 21)
            return std::nullopt;
        // At most three digits count, and the loop pads what is missing: .5 reads 5 and becomes
        // 500 ms, .1239 is cut to 123.
        const int n = static_cast<int>(qMin<qsizetype>(s.size() - 20, 3));
        w.ms = digits(s, 20, n, &ok);
        for (int i = n; i < 3; ++i)
            w.ms *= 10;
    }
    w.hour = digits(s, 11, 2, &ok);
    w.minute = digits(s, 14, 2, &ok);
    w.second = digits(s, 17, 2, &ok);
    // Upper bounds suffice, as digits gives no negative number; a leap second such as 23:59:60 is
    // refused.
    if (!ok || w.hour > 23 || w.minute > 59 || w.second > 59)
        return std::nullopt;
    return w;
}

}  // namespace

std::optional<Value> parseWallClock(QStringView s) {
    const std::optional<WallClock> w = parseParts(s);
    if (!w)
        return std::nullopt;
    return Value::dateTime(QDate(w->year, w->month, w->day),
                           QTime(w->hour, w->minute, w->second, w->ms));
}

qint64 wallClockMs(QDate date, QTime time) {
    constexpr qint64 kEpochDay = 2440588;  // Julian day of 1970-01-01
    constexpr qint64 kMsPerDay = 86'400'000;
    // Expects a valid date, which it does not test; 1970-01-02 00:00:01 gives 86,401,000.
    return (date.toJulianDay() - kEpochDay) * kMsPerDay + time.msecsSinceStartOfDay();
}

std::optional<qint64> wallClockMs(int year, int month, int day, qint64 msSinceMidnight) {
    if (!isValidDate(year, month, day))
        return std::nullopt;
    // msSinceMidnight is added as given, without a range check: a full day's worth lands on the
    // next date.
    return daysSinceEpoch(year, month, day) * 86'400'000 + msSinceMidnight;
}

namespace {
// By the fields' arithmetic: the texts of a large retrieval go through here.
template <typename Text>
std::optional<qint64> wallClockMsOf(Text s) {
    const std::optional<WallClock> w = parseParts(s);
    if (!w)
        return std::nullopt;
    return wallClockMs(w->year, w->month, w->day,
                       ((w->hour * 60 + w->minute) * 60 + w->second) * qint64(1000) + w->ms);
}
}  // namespace

std::optional<qint64> parseWallClockMs(QStringView s) {
    return wallClockMsOf(s);
}

std::optional<qint64> parseWallClockMs(QLatin1StringView s) {
    return wallClockMsOf(s);
}

int compare(const Value &a, const Value &b) {
    // Decided by the enum's order, where Null comes first. Kind also mirrors the variant's index,
    // so the two can only be reordered together, and that changes the sort.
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
