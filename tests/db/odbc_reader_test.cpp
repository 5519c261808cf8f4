#include "db_test_support.h"
#include "platform/db/odbc_driver.h"
#include "platform/db/row_reader.h"
#include "recording_sink.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <gtest/gtest.h>

namespace fv {
namespace {

using test::Recorder;

struct Case {
    const char *type;      // the column's declared type
    const char *values;    // a VALUES list: the cells, one row each
    const char *expected;  // what the sink is told after the column's name, joined by "|"
    const char *error;     // what the reading says when it fails; empty when it does not
    bool direct;           // read through ODBC itself, not through the driver's values
};

void PrintTo(const Case &c, std::ostream *os) {
    *os << c.type << " " << c.values;
}

// What a reading of one query told its sink, and its error.
struct Reading {
    QStringList calls;
    QString error;
    QSql::Location at = QSql::BeforeFirstRow;  // where Qt's driver left the query
};

// A QODBC connection to the test server through psqlODBC; options are more of its keywords.
class OdbcConnection {
  public:
    OdbcConnection(const test::PgServer &server, const QString &options = QString())
        : m_name(QUuid::createUuid().toString()) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_name);
        db.setDatabaseName(QStringLiteral("DRIVER={%1};SERVER=%2;PORT=%3;DATABASE=%4;%5")
                               .arg(server.odbcDriver, server.host)
                               .arg(server.port)
                               .arg(server.database, options));
        if (!db.open(server.user, server.password))
            m_error = db.lastError().text();
    }
    ~OdbcConnection() {
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
        m_logs.removeNew();
    }
    const QString &error() const { return m_error; }

    // sql read by reader on a forward-only query; the error as the driver's or the reader's.
    template <typename Reader>
    Reading read(const QString &sql, const QList<ColumnType> &types, Reader reader) const {
        Reading reading;
        QSqlQuery query(QSqlDatabase::database(m_name, false));
        query.setForwardOnly(true);
        if (!query.exec(sql)) {
            reading.error = query.lastError().text();
            return reading;
        }
        Recorder sink;
        if (const Result<void> read = reader(query, types, sink); !read)
            reading.error = read.error().toString();
        else if (query.lastError().isValid())
            reading.error = query.lastError().driverText() + QStringLiteral(": ") +
                            query.lastError().databaseText();
        reading.calls = sink.calls;
        reading.at = static_cast<QSql::Location>(query.at());
        return reading;
    }

  private:
    PsqlOdbcLogs m_logs;
    QString m_name;
    QString m_error;
};

// Qt's ODBC driver and ODBC itself, on the same query, give the same values in the declared
// types; both refuse the same values with the same words.
class OdbcReaderTest : public testing::TestWithParam<Case> {};

TEST_P(OdbcReaderTest, TheDriverAndOdbcItselfGiveTheSameValues) {
    FV_REQUIRE_PG(server);
    const Case &c = GetParam();
    const OdbcConnection connection(server);
    ASSERT_TRUE(connection.error().isEmpty()) << connection.error().toStdString();
    const QString sql = QStringLiteral("SELECT v FROM (VALUES %1) AS t(v)").arg(c.values);
    const QList<ColumnType> types = {*ColumnType::parse(QString::fromLatin1(c.type))};

    const Reading viaQt = connection.read(sql, types, readRows);
    const Reading viaOdbc = connection.read(sql, types, readOdbcRows);

    const QStringList expected = QStringList{QStringLiteral("columns v")} +
                                 QString::fromUtf8(c.expected).split(u'|', Qt::SkipEmptyParts);
    EXPECT_EQ(viaQt.calls, expected);
    EXPECT_EQ(viaOdbc.calls, expected);
    EXPECT_EQ(viaQt.error, QString::fromUtf8(c.error));
    EXPECT_EQ(viaOdbc.error, QString::fromUtf8(c.error));
    EXPECT_EQ(viaOdbc.at, c.direct ? QSql::BeforeFirstRow : viaQt.at);
}

INSTANTIATE_TEST_SUITE_P(
    Types, OdbcReaderTest,
    testing::Values(
        Case{"char(8)",
             "('ab  '::char(8)), ('Conceição'::varchar), (''::varchar), (NULL::varchar), "
             "('Ωmega – ok'::text)",
             "text [ab      ]|end|text [Conceição]|end|text []|end|null|end|text [Ωmega – ok]|end",
             "", true},
        Case{"char(8)", "(42), (NULL::int)", "text [42]|end|null|end", "", false},
        Case{"long", "(7::smallint), (-12::bigint), (NULL::int), (2147483647::int)",
             "number 7|end|number -12|end|null|end|number 2147483647|end", "", true},
        Case{"long", "(9007199254740993::bigint)", "number 9007199254740993|end", "", true},
        Case{"long", "(2.0::numeric), (1e3::float8), (NULL::numeric)",
             "number 2|end|number 1000|end|null|end", "", false},
        Case{"long", "(1::text), ('x')", "number 1|end",
             R"(linha 2, coluna "v": "x" não é um número inteiro válido)", false},
        Case{"datetime",
             "('2015-03-01 10:20:30'::timestamp(0)), ('2015-03-01'::date), (NULL::timestamp), "
             "('2015-03-01 10:20:30.5'::timestamp), ('2018-11-04 00:30:00'::timestamp)",
             "datetime 1425205230000|end|datetime 1425168000000|end|null|end|"
             "datetime 1425205230500|end|datetime 1541291400000|end",
             "", true},
        Case{"datetime", "('abc'::text)", "",
             R"(linha 1, coluna "v": "abc" não é uma data e hora válida)", false}));

// A text longer than a piece of the reading comes whole, accents and all.
TEST(OdbcReader, ReadsALongTextWhole) {
    FV_REQUIRE_PG(server);
    const OdbcConnection connection(server);
    ASSERT_TRUE(connection.error().isEmpty()) << connection.error().toStdString();
    const QString sql = QStringLiteral("SELECT repeat('ação ', 3000) || 'fim'");
    const QList<ColumnType> types = {*ColumnType::parse(QStringLiteral("char(8)"))};

    const Reading viaOdbc = connection.read(sql, types, readOdbcRows);

    ASSERT_EQ(viaOdbc.calls.size(), 3) << viaOdbc.error.toStdString();
    EXPECT_EQ(viaOdbc.calls[1], QStringLiteral("text [") + QStringLiteral("ação ").repeated(3000) +
                                    QStringLiteral("fim]"));
    EXPECT_EQ(viaOdbc.at, QSql::BeforeFirstRow);
    EXPECT_EQ(connection.read(sql, types, readRows).calls, viaOdbc.calls);
}

// Rows read a block at a time give what Qt's driver gives, in blocks and across them: NULLs,
// accents, dates, and texts longer than the size the driver gives an unbounded column.
TEST(OdbcReader, ReadsBlocksOfRowsAsTheDriverDoes) {
    FV_REQUIRE_PG(server);
    const OdbcConnection connection(server);
    ASSERT_TRUE(connection.error().isEmpty()) << connection.error().toStdString();
    const QString sql = QStringLiteral(
        "SELECT v, CASE WHEN v % 7 <> 0 THEN ('Conceição ' || v)::varchar(20) END,"
        " CASE WHEN v % 250 = 0 THEN repeat('ação ', 100 + v) ELSE 'x' || v END::varchar,"
        " CASE WHEN v % 5 <> 0 THEN timestamp '2019-02-28 23:59:59' + v * interval '1 day' END"
        " FROM generate_series(1, 700) AS t(v)");
    QList<ColumnType> types;
    for (const char *type : {"long", "char(20)", "char(8)", "datetime"})
        types.append(*ColumnType::parse(QString::fromLatin1(type)));

    const Reading viaOdbc = connection.read(sql, types, readOdbcRows);

    ASSERT_EQ(viaOdbc.calls.size(), 1 + 700 * 5) << viaOdbc.error.toStdString();
    EXPECT_EQ(viaOdbc.calls[1 + 249 * 5 + 2],
              QStringLiteral("text [") + QStringLiteral("ação ").repeated(350) + u']');
    EXPECT_EQ(viaOdbc.at, QSql::BeforeFirstRow);
    EXPECT_EQ(connection.read(sql, types, readRows).calls, viaOdbc.calls);
}

// A fetch that fails half-way (the driver fetching through a cursor, two rows at a time) fails
// in the words of Qt's driver, after rows before it (those of the blocks fetched whole).
TEST(OdbcReader, AFailedFetchSaysWhatTheDriverSays) {
    FV_REQUIRE_PG(server);
    const OdbcConnection connection(server, QStringLiteral("UseDeclareFetch=1;Fetch=2;"));
    ASSERT_TRUE(connection.error().isEmpty()) << connection.error().toStdString();
    const QString sql = QStringLiteral("SELECT 6 / (3 - v) FROM generate_series(1, 5) AS t(v)");
    const QList<ColumnType> types = {*ColumnType::parse(QStringLiteral("long"))};

    const Reading viaQt = connection.read(sql, types, readRows);
    const Reading viaOdbc = connection.read(sql, types, readOdbcRows);

    EXPECT_EQ(viaQt.calls.size(), 5) << viaQt.calls.join(u'|').toStdString();
    EXPECT_EQ(viaOdbc.calls, viaQt.calls.mid(0, viaOdbc.calls.size()));
    EXPECT_TRUE(viaOdbc.error.contains(QStringLiteral("division by zero")))
        << viaOdbc.error.toStdString();
    EXPECT_EQ(viaOdbc.error.toStdString(), viaQt.error.toStdString());
}

}  // namespace
}  // namespace fv
