/*
 * Sends literal rows through Qt's SQLite driver and through the sqlite3 handle of the same
 * connection, then compares the recorded sink calls and error texts. The fixture opens an
 * in-memory database for each test under a random name, and its helpers look the connection up by
 * that name when they need it. The parameterised test runs a table of cases, where a failing case
 * also fixes which rows arrive before the error; two further tests cover column names in messages
 * and the binding of arguments.
 */
#include "platform/db/row_reader.h"
#include "recording_sink.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <gtest/gtest.h>

#include <string>

using namespace fv;
using fv::test::Recorder;

namespace {

struct Case {
    const char *type;      // the column's declared type
    const char *values;    // a VALUES list: the cells, one row each
    QStringList expected;  // what the sink is told after the column's name
    // Defaults to empty so that successful cases can leave it out. It is a std::string because one
    // case builds its message by concatenation.
    std::string error{};   // what the reading says when it fails
};

// Takes date and time as UTC, so the result does not depend on the machine's zone: 1970-01-02
// gives 86400000.
qint64 ms(QDate date, QTime time = QTime(0, 0)) {
    return QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch();
}

QString dt(QDate date, QTime time = QTime(0, 0)) {
    return QStringLiteral("datetime %1").arg(ms(date, time));
}

// An in-memory SQLite connection through Qt's driver.
class SqliteConnection : public testing::Test {
  protected:
    // db is a local handle that is gone when SetUp returns, so none is left alive when TearDown
    // removes the connection.
    void SetUp() override {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(QStringLiteral(":memory:"));
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
    }
    void TearDown() override { QSqlDatabase::removeDatabase(m_name); }

    // Fetched by name on each use; a QSqlDatabase kept as a member would still be alive in
    // TearDown.
    QSqlDatabase database() const { return QSqlDatabase::database(m_name); }

    // The pointer belongs to Qt's driver: use it only while the connection is registered, and do
    // not close it.
    sqlite3 *handle() const {
        const QVariant h = database().driver()->handle();
        EXPECT_STREQ(h.typeName(), "sqlite3*");
        return *static_cast<sqlite3 *const *>(h.constData());
    }

    const QString m_name = QUuid::createUuid().toString();
};

// Qt's SQLite driver and SQLite's own interface, on the same connection, give the same values
// in the declared types; both refuse the same values with the same words.
class RowReaderTest : public SqliteConnection, public testing::WithParamInterface<Case> {};

TEST_P(RowReaderTest, TheDriverAndSqliteItselfGiveTheSameValues) {
    const Case &c = GetParam();
    // SQLite itself names the columns of a VALUES list column1, column2 and so on; the alias gives
    // the messages their "v".
    const QString sql = QStringLiteral("SELECT column1 AS v FROM (VALUES %1)").arg(c.values);
    const QList<ColumnType> types = {*ColumnType::parse(QString::fromLatin1(c.type))};
    QStringList expected = {QStringLiteral("columns v")};
    expected += c.expected;

    Recorder viaQt;
    QString qtError;
    {
        QSqlQuery query(database());
        query.setForwardOnly(true);
        ASSERT_TRUE(query.exec(sql)) << query.lastError().text().toStdString();
        const Result<void> read = readRows(query, types, viaQt);
        // Success must match the case's empty error, so a failure with an empty message cannot
        // pass as a success.
        EXPECT_EQ(read.ok(), c.error.empty());
        if (!read)
            qtError = read.error().toString();
    }
    Recorder viaSqlite;
    QString sqliteError;
    // Runs on the same handle once the Qt query is gone; the empty braces mean no arguments.
    const Result<void> stepped = stepSqlite(handle(), sql, {}, types, viaSqlite);
    EXPECT_EQ(stepped.ok(), c.error.empty());
    if (!stepped)
        sqliteError = stepped.error().toString();

    EXPECT_EQ(viaQt.calls, expected);
    EXPECT_EQ(viaSqlite.calls, expected);
    EXPECT_EQ(qtError, QString::fromStdString(c.error));
    EXPECT_EQ(sqliteError, QString::fromStdString(c.error));
}

// For long, the number 2.0 passes but the text '2.0' does not. -9007199254740993 is one beyond
// 2^53 in size, so a detour through double would change its last digit. The zeroblob case makes 25
// bytes into 50 hex zeros, then 50 x's, of which the message keeps 40 and an ellipsis. For
// datetime, 30 February, hour 24 and the bare number 20150301 are all refused.
INSTANTIATE_TEST_SUITE_P(
    Types, RowReaderTest,
    testing::Values(
        Case{"char(8)",
             "('ab  '), (42), (1.5), (NULL), ('Ωmega – ok'), (x'414243')",
             {"text [ab  ]", "end", "text [42]", "end", "text [1.5]", "end", "null", "end",
              "text [Ωmega – ok]", "end", "text [ABC]", "end"}},
        Case{"long",
             "(7), ('12'), (2.0), (NULL), (-9007199254740993)",
             {"number 7", "end", "number 12", "end", "number 2", "end", "null", "end",
              "number -9007199254740993", "end"}},
        Case{"long",
             "(1), ('x'), (3)",
             {"number 1", "end"},
             R"(linha 2, coluna "v": "x" não é um número inteiro válido)"},
        Case{"long",
             "(1e3), (2.5)",
             {"number 1000", "end"},
             R"(linha 2, coluna "v": "2.5" não é um número inteiro válido)"},
        Case{"long", "('2.0')", {}, R"(linha 1, coluna "v": "2.0" não é um número inteiro válido)"},
        Case{"long",
             "(replace(hex(zeroblob(25)), '0', 'x'))",
             {},
             "linha 1, coluna \"v\": \"" + std::string(40, 'x') +
                 "\u2026\" não é um número inteiro válido"},
        Case{"datetime",
             "('2015-03-01 10:20:30'), ('2015-03-01'), ('2015-03-01T10:20:30.5'), (NULL)",
             {dt(QDate(2015, 3, 1), QTime(10, 20, 30)), "end", dt(QDate(2015, 3, 1)), "end",
              dt(QDate(2015, 3, 1), QTime(10, 20, 30, 500)), "end", "null", "end"}},
        Case{"datetime",
             "('2015-03-01'), (NULL), ('2019-02-30')",
             {dt(QDate(2015, 3, 1)), "end", "null", "end"},
             R"(linha 3, coluna "v": "2019-02-30" não é uma data e hora válida)"},
        Case{"datetime",
             "('abc')",
             {},
             R"(linha 1, coluna "v": "abc" não é uma data e hora válida)"},
        Case{"datetime",
             "('2015-03-01 24:00:00')",
             {},
             R"(linha 1, coluna "v": "2015-03-01 24:00:00" não é uma data e hora válida)"},
        Case{"datetime",
             "(20150301)",
             {},
             R"(linha 1, coluna "v": "20150301" não é uma data e hora válida)"}));

// A message names the column as the sink knows it, here by a view's name for it.
TEST_F(SqliteConnection, AnUnreadableValueIsNamedByTheSinksColumnName) {
    const QString sql = QStringLiteral(
        "SELECT 1, CASE WHEN column1 = 2 THEN 'abc' ELSE column1 END FROM (VALUES "
        "(1), (2))");
    const QList<ColumnType> types = {*ColumnType::parse(QStringLiteral("long")),
                                     *ColumnType::parse(QStringLiteral("long"))};
    const QString expected =
        QStringLiteral(R"(linha 2, coluna "cod_respons": "abc" não é um número inteiro válido)");
    // The names given here replace the database's own, which for the CASE expression would be no
    // help in a message.
    Recorder viaQt({QStringLiteral("seq"), QStringLiteral("cod_respons")});
    {
        QSqlQuery query(database());
        query.setForwardOnly(true);
        ASSERT_TRUE(query.exec(sql)) << query.lastError().text().toStdString();
        const Result<void> read = readRows(query, types, viaQt);
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error().toString(), expected);
    }
    Recorder viaSqlite({QStringLiteral("seq"), QStringLiteral("cod_respons")});
    const Result<void> stepped = stepSqlite(handle(), sql, {}, types, viaSqlite);
    ASSERT_FALSE(stepped);
    EXPECT_EQ(stepped.error().toString(), expected);
}

// Arguments bind in order, each as its kind; the text of a date-time is its wall-clock form.
TEST_F(SqliteConnection, SqliteBindsEachValueByItsKind) {
    Recorder sink;
    const Result<void> stepped =
        stepSqlite(handle(), QStringLiteral("SELECT typeof(?) || ':' || ?2, typeof(?3), ?4"),
                   {Value::integer(5), Value::string(QStringLiteral("é")), Value(),
                    Value::dateTime(QDate(2020, 1, 2), QTime(3, 4, 5))},
                   {*ColumnType::parse(QStringLiteral("char(20)")),
                    *ColumnType::parse(QStringLiteral("char(4)")),
                    *ColumnType::parse(QStringLiteral("datetime"))},
                   sink);
    ASSERT_TRUE(stepped) << stepped.error().toString().toStdString();
    // mid(1) skips the "columns" entry, whose names for these unaliased expressions are SQLite's
    // choice. The date-time must come back as the same instant that went in.
    EXPECT_EQ(sink.calls.mid(1), (QStringList{"text [integer:é]", "text [null]",
                                              dt(QDate(2020, 1, 2), QTime(3, 4, 5)), "end"}));
}

}  // namespace
