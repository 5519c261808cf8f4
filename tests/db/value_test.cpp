/*
 * Checks how values compare and print as text, and which declared column types are accepted.
 */
#include "platform/db/value.h"
#include "platform/db/types.h"

#include <gtest/gtest.h>

using namespace fv;

TEST(ValueTest, NullSortsFirstAndKindsCompareByKind) {
    const Value null;
    const Value text = Value::string(QStringLiteral("A"));
    const Value num = Value::integer(3);
    EXPECT_LT(compare(null, text), 0);
    EXPECT_LT(compare(null, num), 0);
    EXPECT_EQ(compare(null, Value()), 0);
    EXPECT_LT(compare(Value::string(QStringLiteral("A")), Value::string(QStringLiteral("B"))), 0);
    EXPECT_GT(compare(Value::integer(10), Value::integer(9)), 0);
}

TEST(ValueTest, DateTimesKeepWallClock) {
    const Value v = Value::dateTime(QDate(2019, 11, 3));  // a daylight-saving start in Brazil
    // Where the clock jumps from 00:00 to 01:00, midnight does not exist as local time, and a
    // conversion through the local zone could give 01:00.
    EXPECT_EQ(v.toText(), QStringLiteral("2019-11-03 00:00:00"));
    EXPECT_TRUE(Value::dateTime(QDateTime()).isNull());
}

TEST(ColumnTypeTest, ParsesDeclaredTypes) {
    EXPECT_EQ(ColumnType::parse(QStringLiteral("char(12)"))->length, 12);
    EXPECT_EQ(ColumnType::parse(QStringLiteral("long"))->kind, ColumnType::Kind::Long);
    EXPECT_EQ(ColumnType::parse(QStringLiteral("datetime"))->kind, ColumnType::Kind::DateTime);
    // Capitals and blanks around the type are accepted, and 9999 is the greatest length, as
    // char(10000) is refused below.
    EXPECT_EQ(ColumnType::parse(QStringLiteral(" CHAR(9999) "))->length, 9999);
    // A blank inside the parentheses is refused, and so is the last entry, whose digit is an
    // Arabic-Indic one and not ASCII.
    for (const char *refused : {"char(0)", "varchar", "char()", "char(10000)", "char(-1)",
                                "char(1 )", "char(x)", "char(12", "char12)", "char(\u0661)"})
        EXPECT_FALSE(ColumnType::parse(QString::fromUtf8(refused))) << refused;
}
