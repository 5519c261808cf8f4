/*
 * Covers the records passed between windows: ScriptArray with its numbering from one, s_parms made
 * of such arrays, the MessageObject that carries a record back, and its JSON form. Writing past
 * the end grows an array, while reading there throws. The JSON reader reports a bad field by its
 * path instead of dropping it.
 */
#include "platform/host/records.h"
#include "platform/host/message_object.h"
#include "platform/host/records_json.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace fv {
namespace {

TEST(ScriptArray, ElementsAreNumberedFromOneAndWritingGrows) {
    ScriptArray<qint32> a;
    EXPECT_EQ(a.upperBound(), 0);
    // Writing element 3 of an empty array also creates elements 1 and 2, which hold 0 for numbers.
    a[3] = 7;
    EXPECT_EQ(a.upperBound(), 3);
    EXPECT_EQ(static_cast<qint32>(a[1]), 0);
    EXPECT_EQ(static_cast<qint32>(a[3]), 7);
    // Copies the value 7 between elements; both sides go through the indexing operator, so this
    // must not merely rebind a reference.
    a[1] = a[3];
    EXPECT_EQ(a.get(1), 7);
}

TEST(ScriptArray, ReadingPastTheEndOrBelowOneIsTheArrayBoundsError) {
    ScriptArray<QString> a{QStringLiteral("x")};
    const ScriptArray<QString> &readOnly = a;
    // The conversion to QString makes this a read. The same index on the left of an assignment
    // would grow the array.
    EXPECT_THROW(QString s = a[2], ArrayBoundsError);
    EXPECT_THROW(readOnly[0], ArrayBoundsError);
    // Growth works upwards only, so index 0 is refused even for writing.
    EXPECT_THROW(a[0] = QStringLiteral("y"), ArrayBoundsError);
    EXPECT_EQ(a.upperBound(), 1);  // a failed read does not grow the array
}

TEST(ScriptArray, NewElementsOfTextsAndDateTimesAreNull) {
    s_parms p;
    p.string_arg[2] = QStringLiteral("T");
    p.datetime_arg[2] = QDateTime(QDate(2024, 1, 31), QTime(0, 0), Qt::UTC);
    EXPECT_TRUE(p.string_arg.get(1).isNull());
    EXPECT_FALSE(p.datetime_arg.get(1).isValid());
}

TEST(MessageObject, ReadingWhatAWindowDidNotReturnIsANullObjectReference) {
    MessageObject message;
    s_parms target;
    EXPECT_FALSE(message.PowerObjectParm.isValid());
    // The assignment reads the parameter as an s_parms, and that conversion throws while no record
    // is held.
    EXPECT_THROW(target = message.PowerObjectParm, NullObjectError);

    s_parms returned;
    returned.long_arg[1] = 5;
    message.PowerObjectParm = returned;
    target = message.PowerObjectParm;
    EXPECT_EQ(target, returned);
}

TEST(ParmsJson, RoundTripKeepsEveryFieldAndNulls) {
    s_parms p;
    p.cancelado = true;
    // Too large for 16 bits, so a long_arg narrowed on the way would show up.
    p.long_arg[1] = -70000;
    p.integer_arg[1] = 2015;
    p.string_arg[1] = QStringLiteral("010000000000");
    p.string_arg[3] = QStringLiteral("S");
    p.datetime_arg[2] = QDateTime(QDate(2020, 1, 1), QTime(10, 30), Qt::UTC);

    const Result<s_parms> back = parmsFromJson(toJson(p));
    ASSERT_TRUE(back) << back.error().toString().toStdString();
    EXPECT_EQ(*back, p);
    // Element 2 was never written, only created by writing element 3. It must come back as null.
    EXPECT_TRUE(back->string_arg.get(2).isNull());
    EXPECT_FALSE(back->datetime_arg.get(1).isValid());
}

TEST(ParmsJson, ADateAloneIsMidnight) {
    const Result<s_parms> p =
        parmsFromJson(QJsonDocument::fromJson(R"({"datetime_arg": ["2024-01-31"]})").object());
    ASSERT_TRUE(p) << p.error().toString().toStdString();
    EXPECT_EQ(p->datetime_arg.get(1), QDateTime(QDate(2024, 1, 31), QTime(0, 0), Qt::UTC));
}

TEST(ParmsJson, WrongFieldsAreRefusedNamingTheField) {
    struct Case {
        const char *json;
        const char *field;
    };
    // Element numbers in the errors count from one, as in scripts. The numeric rows sit outside
    // the field's range: 2147483648 is one above the 32-bit maximum, 40000 is above the 16-bit
    // maximum of 32767, and 1e300 fits no integer type.
    const Case cases[] = {
        {R"({"long_args": [1]})", "long_args"},
        {R"({"cancelado": 1})", "cancelado"},
        {R"({"long_arg": [1.5]})", "long_arg[1]"},
        {R"({"long_arg": [1e300]})", "long_arg[1]"},
        {R"({"long_arg": [2147483648]})", "long_arg[1]"},
        {R"({"integer_arg": [-1e300]})", "integer_arg[1]"},
        {R"({"integer_arg": [40000]})", "integer_arg[1]"},
        {R"({"string_arg": ["a", 3]})", "string_arg[2]"},
        {R"({"datetime_arg": ["31/01/2024"]})", "datetime_arg[1]"},
        {R"({"string_arg": "a"})", "string_arg"},
    };
    for (const Case &c : cases) {
        const Result<s_parms> read = parmsFromJson(QJsonDocument::fromJson(c.json).object());
        ASSERT_FALSE(read) << c.json;
        const QString error = read.error().toString();
        EXPECT_TRUE(error.startsWith(QLatin1String(c.field))) << error.toStdString();
    }
}

}  // namespace
}  // namespace fv
