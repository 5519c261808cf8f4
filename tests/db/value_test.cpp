/*
 * Checks the values passed to and from a database: how they compare, how date-times keep their
 * wall-clock time, and how declared column types are read. Wall-clock time has several ways in,
 * from text, from a QDate and from year, month and day, and the tests hold them to each other
 * rather than to fixed numbers. Lists of refused inputs mark the edges of what each parser takes.
 */
#include "platform/db/value.h"
#include "platform/db/types.h"

#include <gtest/gtest.h>

#include <array>

using namespace fv;

TEST(ValueTest, NullSortsFirstAndKindsCompareByKind) {
    const Value null;
    const Value text = Value::string(QStringLiteral("A"));
    const Value num = Value::integer(3);
    EXPECT_LT(compare(null, text), 0);
    EXPECT_LT(compare(null, num), 0);
    // Two NULLs compare as equal here, unlike in SQL, which lets sorting and comparing treat them
    // as one value.
    EXPECT_EQ(compare(null, Value()), 0);
    EXPECT_LT(compare(Value::string(QStringLiteral("A")), Value::string(QStringLiteral("B"))), 0);
    // Compared as numbers; as texts "10" would come before "9".
    EXPECT_GT(compare(Value::integer(10), Value::integer(9)), 0);
}

TEST(ValueTest, DateTimesKeepWallClock) {
    const Value v = Value::dateTime(QDate(2019, 11, 3));  // a daylight-saving start in Brazil
    EXPECT_EQ(v.toText(), QStringLiteral("2019-11-03 00:00:00"));
    // An invalid QDateTime becomes NULL instead of a date-time without meaning.
    EXPECT_TRUE(Value::dateTime(QDateTime()).isNull());
}

// The milliseconds of a wall-clock text are those of the date-time parseWallClock gives, from
// its UTF-16 and its Latin-1 form alike; a text it refuses is refused by both.
TEST(ValueTest, WallClockMillisecondsAgreeWithTheDateTime) {
    // Covers both separators, fractions of one to three digits, the first and last years of four
    // digits, and the end of February in leap years and in 1900, which was none.
    for (const char *text :
         {"1970-01-01", "0001-01-01", "0001-03-01 00:00:01", "1899-12-31 23:59:59", "1900-02-28",
          "2000-02-29 12:00:00", "2004-02-29", "2019-11-03T00:30:00", "2023-12-31 23:59:59.999",
          "2024-03-01 10:20:30.5", "2024-02-29 08:07:06.04", "9999-12-31 23:59:59"}) {
        const std::optional<Value> v = parseWallClock(QString::fromLatin1(text));
        ASSERT_TRUE(v) << text;
        const qint64 expected = v->asDateTime().toMSecsSinceEpoch();
        EXPECT_EQ(parseWallClockMs(QString::fromLatin1(text)), expected) << text;
        EXPECT_EQ(parseWallClockMs(QLatin1StringView(text)), expected) << text;
    }
    // Some of these are as long as a valid text, such as "2024-01-01 1:00:000" and "2024-01-01
    // -1:00:00", so checking the length is not enough: each digit and separator has to be looked
    // at. 1900-02-29 fails because a century year is a leap year only when 400 divides it.
    for (const char *refused : {"0000-01-01",          "1900-02-29",
                                "2023-02-29",          "2024-04-31",
                                "2024-13-01",          "2024-00-10",
                                "2024-01-00",          "2024-01-01 24:00:00",
                                "2024-01-01 23:60:00", "2024-01-01 23:59:60",
                                "2024-01-01 10:00",    "2024-01-01 10:00:00.",
                                "2024-1-01",           "2024-01-01x10:00:00",
                                "abcd-01-01",          "",
                                "0000-01-01 00:00:00", "2023-02-29 10:00:00",
                                "2024-01-0a 10:00:00", "2024/01/01 10:00:00",
                                "2024-01-01 10:00-00", "2024-01-01 1:00:000",
                                "2024-01-01 -1:00:00"}) {
        EXPECT_FALSE(parseWallClock(QString::fromLatin1(refused))) << refused;
        EXPECT_FALSE(parseWallClockMs(QString::fromLatin1(refused))) << refused;
        EXPECT_FALSE(parseWallClockMs(QLatin1StringView(refused))) << refused;
    }
}

// A date by its fields, BCE ones too, gives the milliseconds of its QDate; one QDate does not
// take gives none.
TEST(ValueTest, WallClockMillisecondsOfADatesFields) {
    // QDate has no year 0: -1 comes right before 1. The leap years before it are therefore -1, -5
    // and so on, one off from the multiples of four.
    for (const QDate date : {QDate(1970, 1, 1), QDate(1, 1, 1), QDate(-1, 12, 31), QDate(-1, 2, 29),
                             QDate(-5, 2, 29), QDate(-44, 3, 15), QDate(-4713, 1, 1),
                             QDate(1600, 2, 29), QDate(2024, 12, 31), QDate(32767, 12, 31)}) {
        ASSERT_TRUE(date.isValid()) << date.toString().toStdString();
        // 3'723'004 ms is 01:02:03.004, that is 3'600'000 + 120'000 + 3'000 + 4, the same time as
        // the QTime given to the other overload.
        EXPECT_EQ(wallClockMs(date.year(), date.month(), date.day(), 3'723'004),
                  wallClockMs(date, QTime(1, 2, 3, 4)))
            << date.toString(Qt::ISODate).toStdString();
    }
    // The first entry spells out std::array because the type cannot be deduced from bare braces;
    // the others follow it.
    for (const auto &[year, month, day] :
         {std::array{0, 1, 1}, {-2, 2, 29}, {1700, 2, 29}, {2024, 6, 31}, {2024, 0, 1}}) {
        // Confirms that QDate refuses the date too, so the test compares the two and does not rest
        // on its own list.
        EXPECT_FALSE(QDate(year, month, day).isValid());
        EXPECT_FALSE(wallClockMs(year, month, day, 0)) << year << "-" << month << "-" << day;
    }
}

TEST(ColumnTypeTest, ParsesDeclaredTypes) {
    EXPECT_EQ(ColumnType::parse(QStringLiteral("char(12)"))->length, 12);
    EXPECT_EQ(ColumnType::parse(QStringLiteral("long"))->kind, ColumnType::Kind::Long);
    EXPECT_EQ(ColumnType::parse(QStringLiteral("datetime"))->kind, ColumnType::Kind::DateTime);
    EXPECT_EQ(ColumnType::parse(QStringLiteral(" CHAR(9999) "))->length, 9999);
    // With " CHAR(9999) " above, these show the rules: a length from 1 to 9999, blanks allowed
    // around the type but not inside the brackets. The last one holds an Arabic-Indic digit one,
    // which Unicode counts as a digit but the parser must not.
    for (const char *refused : {"char(0)", "varchar", "char()", "char(10000)", "char(-1)",
                                "char(1 )", "char(x)", "char(12", "char12)", "char(\u0661)"})
        EXPECT_FALSE(ColumnType::parse(QString::fromUtf8(refused))) << refused;
}
