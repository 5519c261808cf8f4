/*
 * Reads one column of typed PostgreSQL values twice, through Qt's query object and through the raw
 * libpq handle, and demands the same sink calls and the same error text from both. Each case's
 * VALUES list becomes a query with the single column v, and a separate Recorder per reader turns
 * its calls into strings to compare. The two readings share one connection and run one after the
 * other: the Qt query is destroyed before libpq uses the handle.
 */
#include "db_test_support.h"
#include "platform/db/row_reader.h"
#include "recording_sink.h"

#include <QSqlDriver>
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
};

void PrintTo(const Case &c, std::ostream *os) {
    *os << c.type << " " << c.values;
}

// Qt's PostgreSQL driver and libpq itself, on the same connection, give the same values in the
// declared types; both refuse the same values with the same words.
class PgReaderTest : public testing::TestWithParam<Case> {};

TEST_P(PgReaderTest, TheDriverAndLibpqItselfGiveTheSameValues) {
    FV_REQUIRE_PG(server);
    const Case &c = GetParam();
    const QString name = QUuid::createUuid().toString();
    {
        // Qt wants no QSqlDatabase copy or query alive when a connection is removed, so db lives
        // in this inner block and only the name outlives it.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(server.host);
        db.setPort(server.port);
        db.setDatabaseName(server.database);
        db.setConnectOptions(QStringLiteral("options='-c TimeZone=UTC'"));
        ASSERT_TRUE(db.open(server.user, server.password)) << db.lastError().text().toStdString();
        const QString sql = QStringLiteral("SELECT v FROM (VALUES %1) AS t(v)").arg(c.values);
        const QList<ColumnType> types = {*ColumnType::parse(QString::fromLatin1(c.type))};

        Recorder viaQt;
        QString qtError;
        {
            QSqlQuery query(db);
            // Forward-only lets QPSQL fetch rows as they are read, which keeps the connection busy
            // until the query is gone; hence the query's own block.
            query.setForwardOnly(true);
            ASSERT_TRUE(query.exec(sql)) << query.lastError().text().toStdString();
            if (const Result<void> read = readRows(query, types, viaQt); !read)
                qtError = read.error().toString();
        }
        Recorder viaLibpq;
        QString libpqError;
        const QVariant handle = db.driver()->handle();
        // The cast below is valid only for this type; constData() points at the stored pointer, so
        // it is dereferenced once.
        ASSERT_STREQ(handle.typeName(), "pg_conn*");
        if (const Result<void> read = stepPostgres(
                *static_cast<pg_conn *const *>(handle.constData()), sql, {}, types, viaLibpq);
            !read)
            libpqError = read.error().toString();

        // An empty expectation leaves just "columns v": the names are told, then the first row
        // fails before any cell arrives.
        const QStringList expected = QStringList{QStringLiteral("columns v")} +
                                     QString::fromUtf8(c.expected).split(u'|', Qt::SkipEmptyParts);
        EXPECT_EQ(viaQt.calls, expected);
        EXPECT_EQ(viaLibpq.calls, expected);
        EXPECT_EQ(qtError, QString::fromUtf8(c.error));
        EXPECT_EQ(libpqError, QString::fromUtf8(c.error));
    }
    QSqlDatabase::removeDatabase(name);
}

// Midnight of 2015-03-01 UTC is 1425168000000; 10:20:30 adds 37230 seconds, giving 1425205230000.
// The ten-character text under char(8) shows that the declared length cuts nothing.
INSTANTIATE_TEST_SUITE_P(
    Types, PgReaderTest,
    testing::Values(
        Case{"char(8)", "('ab  '::char(8)), ('Ωmega – ok'), (NULL)",
             "text [ab      ]|end|text [Ωmega – ok]|end|null|end", ""},
        Case{"char(8)", "(42), (NULL::int)", "text [42]|end|null|end", ""},
        Case{"long", "(7::smallint), (12::bigint), (2.0::numeric), (1e3::float8), (NULL::int)",
             "number 7|end|number 12|end|number 2|end|number 1000|end|null|end", ""},
        Case{"long", "(1::text), ('x')", "number 1|end",
             R"(linha 2, coluna "v": "x" não é um número inteiro válido)"},
        Case{"long", "(2.5::float8)", "",
             R"(linha 1, coluna "v": "2.5" não é um número inteiro válido)"},
        Case{"datetime",
             "('2015-03-01 10:20:30'::timestamp(0)), ('2015-03-01'::date), (NULL::timestamp)",
             "datetime 1425205230000|end|datetime 1425168000000|end|null|end", ""},
        Case{"datetime", "('2015-03-01 10:20:30.5'::timestamp)", "datetime 1425205230500|end", ""},
        Case{"datetime", "('abc'::text)", "",
             R"(linha 1, coluna "v": "abc" não é uma data e hora válida)"}));

}  // namespace
}  // namespace fv
