#pragma once

#include <QDateTime>
#include <QString>

#include <QStringView>

#include <cstdint>
#include <optional>
#include <variant>

namespace fv {

// One cell of a result row, as the database gave it: NULL, a text, a whole number or a
// date-time. Date-times are wall-clock values without a time zone; they are held as
// QDateTime with Qt::UTC as their spec only so that no local-time rule (daylight saving)
// ever shifts them.
class Value {
  public:
    enum class Kind : std::uint8_t { Null, String, Integer, DateTime };

    Value() = default;
    static Value string(QString s) { return Value(Storage(std::move(s))); }
    static Value integer(qint64 n) { return Value(Storage(n)); }
    // Any QDateTime is taken by its wall-clock date and time.
    static Value dateTime(const QDateTime &dt);
    static Value dateTime(QDate d, QTime t = QTime(0, 0));

    Kind kind() const { return static_cast<Kind>(m_v.index()); }
    bool isNull() const { return kind() == Kind::Null; }
    bool isString() const { return kind() == Kind::String; }
    bool isInteger() const { return kind() == Kind::Integer; }
    bool isDateTime() const { return kind() == Kind::DateTime; }

    // Typed reads; the wrong kind gives the empty value of the asked type.
    const QString &asString() const;
    qint64 asInteger() const { return isInteger() ? std::get<qint64>(m_v) : 0; }
    QDateTime asDateTime() const { return isDateTime() ? std::get<QDateTime>(m_v) : QDateTime(); }

    // The value as text the way a user sees it unformatted: numbers in decimal, date-times as
    // "yyyy-MM-dd HH:mm:ss", NULL as an empty string.
    QString toText() const;

    friend bool operator==(const Value &a, const Value &b) { return a.m_v == b.m_v; }

  private:
    using Storage = std::variant<std::monostate, QString, qint64, QDateTime>;
    explicit Value(Storage v) : m_v(std::move(v)) {}
    Storage m_v;
};

// The date-time a wall-clock text gives: "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS", or with a 'T'
// before the time and fractions of a second after it; nullopt for any other text.
std::optional<Value> parseWallClock(QStringView text);

// A wall-clock date-time as milliseconds since 1970-01-01 00:00, the time taken as UTC: the
// number a Value's QDateTime gives (toMSecsSinceEpoch), without building one.
qint64 wallClockMs(QDate date, QTime time = QTime(0, 0));
// The same of a date by its fields and a time of day; nullopt for a date QDate does not take.
std::optional<qint64> wallClockMs(int year, int month, int day, qint64 msSinceMidnight);
// parseWallClock's text straight to wallClockMs; nullopt where parseWallClock gives nullopt.
// The text as UTF-16, or as the bytes of its UTF-8 or Latin-1 form (the digits and separators
// are ASCII, so any other byte fails it as its character would).
std::optional<qint64> parseWallClockMs(QStringView text);
std::optional<qint64> parseWallClockMs(QLatin1StringView text);

// Three-way order used by sorting and by client-side comparisons: NULL sorts before every
// other value; texts compare by UTF-16 code units; numbers and date-times by value; values of
// different kinds by their kind.
int compare(const Value &a, const Value &b);

}  // namespace fv
