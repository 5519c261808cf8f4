/*
 * Checks that a Transaction can read but not write: plain write statements are refused, a
 * PostgreSQL view that inserts when selected is stopped, and an SQLite file keeps its digest.
 * expectWritesRefused holds the plain write check shared by several tests, while Canary builds the
 * writing view and counts its rows through a separate admin connection. The other tests cover how
 * sessions fail and end: bad files, wrong passwords, a killed server process, leftover connection
 * names and driver logs.
 */
#include "backend_fixture.h"

#include "platform/db/odbc_driver.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

using namespace fv;
using namespace fv::test;

namespace {

// Equal digests mean unchanged bytes. A failed open is recorded as a test failure but does not
// stop the caller, since a fatal assertion cannot be used in a function that returns a value.
QByteArray digestOf(const QString &path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return h.result();
}

// Covers row changes and schema changes alike, because a guard on one kind need not stop the
// other.
const char *const kWrites[] = {
    "INSERT INTO dbo.TIPO_RESPONSABILIDADE (COD_RESPONS, DSC_RESPONS) VALUES (77, 'X')",
    "UPDATE dbo.VW_SERVD SET NOM_RESUM_SERVIDOR = 'X'",
    "DELETE FROM dbo.RESPONSABILIDADE",
    "CREATE TABLE dbo.INTRUSO (A INTEGER)",
    "DROP TABLE dbo.VW_HISTORICO_IRPF",
};

// An ASSERT in here returns from this helper only; the calling test goes on with its next line.
void expectWritesRefused(Transaction &sqlca) {
    for (const char *sql : kWrites) {
        const Result<void> written = sqlca.execRaw(QString::fromLatin1(sql));
        ASSERT_FALSE(written) << sql;
        EXPECT_FALSE(written.error().what.isEmpty()) << sql;
    }
    // The refusals must leave the session usable. On PostgreSQL, a transaction left open after a
    // failed statement would reject this SELECT too.
    const Result<void> read = sqlca.execRaw(QStringLiteral("SELECT 1"));
    EXPECT_TRUE(read) << read.error().toString().toStdString();
}

class ReadOnlyTest : public BackendTest {};

TEST_P(ReadOnlyTest, EveryWriteIsRefused) {
    expectWritesRefused(sqlca);
}

class ServerReadOnlyTest : public BackendTest {};

TEST_P(ServerReadOnlyTest, EvenARoleThatMayWriteCannotWriteThroughTheSession) {
    // The fixture's own session may be refused for lack of privileges. An admin role removes that
    // explanation, so a refusal here has to come from the session itself.
    Transaction admin;
    const Result<void> connected = admin.connect(demoSettings(GetParam(), &*server, true),
                                                 demoPassword(GetParam(), &*server, true));
    ASSERT_TRUE(connected) << connected.error().toString().toStdString();
    expectWritesRefused(admin);
}

INSTANTIATE_TEST_SUITE_P(Backends, ReadOnlyTest, kAllBackends, paramName);
// The admin variant needs roles, which an SQLite file does not have, so it runs on the server
// backends alone.
INSTANTIATE_TEST_SUITE_P(Backends, ServerReadOnlyTest, kServerBackends, paramName);

TEST(SqliteSessionTest, LeavesTheFileUnchanged) {
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("copy.sqlite"));
    // Working on a copy in an empty directory keeps the demo file out of reach and makes any
    // additional file visible.
    ASSERT_TRUE(QFile::copy(demoFile(), copy));
    const QByteArray before = digestOf(copy);
    {
        // The session ends with this block, before the second digest, so a write made while
        // closing would be noticed as well.
        ConnectionSettings s;
        s.file = copy;
        Transaction sqlca;
        const Result<void> connected = sqlca.connect(s, QString());
        ASSERT_TRUE(connected) << connected.error().toString().toStdString();
        expectWritesRefused(sqlca);
        const auto st = SqlStatement::compile(
            QStringLiteral("t"), QStringLiteral("SELECT COUNT(*) FROM dbo.RESPONSABILIDADE"), {});
        const auto rs = sqlca.select(*st, {}, {longType()});
        ASSERT_TRUE(rs);
        // A count above 7000 shows that the session really read the table, so the unchanged digest
        // is not that of a file nobody opened.
        EXPECT_GT(rs->rows[0][0].asInteger(), 7000);
    }
    EXPECT_EQ(digestOf(copy), before);
    // SQLite keeps journals and shared-memory files beside the database; none may remain after the
    // session.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("copy.sqlite")});
}

TEST(SqliteSessionTest, MissingOrForeignFilesFailClearlyAndCreateNothing) {
    QTemporaryDir dir;
    ConnectionSettings s;
    // SQLite's default open creates a missing file, so a mistyped path could pass as an empty
    // database. The checks below want an error that names the path, and still no file there.
    s.file = dir.filePath(QStringLiteral("typo.sqlite"));
    Transaction sqlca;
    Result<void> connected = sqlca.connect(s, QString());
    ASSERT_FALSE(connected);
    EXPECT_TRUE(connected.error().what.contains(QStringLiteral("não existe")))
        << connected.error().what.toStdString();
    EXPECT_TRUE(connected.error().what.contains(s.file));
    EXPECT_FALSE(QFile::exists(s.file));
    EXPECT_FALSE(sqlca.isConnected());

    const QString text = dir.filePath(QStringLiteral("notes.txt"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The content must be non-empty and lack SQLite's header: a zero-length file would count as a
    // valid empty database.
    f.write(QByteArray(4096, 'x'));
    f.close();
    s.file = text;
    // The same Transaction is used again, so a failed connect must leave it able to try another
    // file.
    connected = sqlca.connect(s, QString());
    ASSERT_FALSE(connected);
    EXPECT_TRUE(connected.error().what.contains(QStringLiteral("não foi possível ler")))
        << connected.error().what.toStdString();
}

TEST(TransactionTest, ConnectionsAreIndependentAndRemovedOnDestruction) {
    // Qt's list of connection names is shared by the whole process, so the test compares against
    // what was there at the start instead of expecting an empty list.
    const QStringList before = QSqlDatabase::connectionNames();
    {
        ConnectionSettings s;
        s.file = demoFile();
        Transaction a, b;
        ASSERT_TRUE(a.connect(s, QString()));
        ASSERT_TRUE(b.connect(s, QString()));
        EXPECT_EQ(QSqlDatabase::connectionNames().size(), before.size() + 2);
        // One of the two ends early and the other at the end of the block; both ways must take the
        // name out of Qt's list.
        b.disconnect();
        EXPECT_FALSE(b.isConnected());
        EXPECT_TRUE(a.isConnected());
        const auto st = SqlStatement::compile(QStringLiteral("t"), QStringLiteral("SELECT 1"), {});
        // A select without a connection has to return an error like other failures, not touch a
        // closed database.
        const auto selected = b.select(*st, {}, {longType()});
        ASSERT_FALSE(selected);
        EXPECT_TRUE(selected.error().what.contains(QStringLiteral("não há conexão")));
    }
    EXPECT_EQ(QSqlDatabase::connectionNames(), before);
}

TEST(PostgresSessionTest, APasswordNeverAppearsInMessages) {
    FV_REQUIRE_PG(server);
    // The semicolon and closing brace have meaning in an ODBC connection string, so this password
    // also puts its quoting to the test.
    const QString wrong = QStringLiteral("Wr0ng-pass;word}");
    for (const Backend b : {Backend::PostgreSQL, Backend::ODBC}) {
        Transaction sqlca;
        const Result<void> connected = sqlca.connect(demoSettings(b, &server), wrong);
        ASSERT_FALSE(connected);
        EXPECT_FALSE(connected.error().what.isEmpty());
        EXPECT_FALSE(connected.error().toString().contains(wrong))
            << connected.error().toString().toStdString();
        // The settings stay readable after the failed connect, and their description must leave
        // the password out too.
        EXPECT_FALSE(sqlca.settings().describe().contains(wrong));
    }
}

TEST(PostgresSessionTest, ALostConnectionIsAnErrorNotACrash) {
    FV_REQUIRE_PG(server);
    for (const Backend b : {Backend::PostgreSQL, Backend::ODBC}) {
        Transaction sqlca;
        const Result<void> connected = sqlca.connect(demoSettings(b, &server), server.password);
        ASSERT_TRUE(connected) << connected.error().toString().toStdString();
        // The session reports its own server process id, which is what the admin session needs to
        // end exactly this one.
        const auto pidQuery = SqlStatement::compile(QStringLiteral("t_pid"),
                                                    QStringLiteral("SELECT pg_backend_pid()"), {});
        const auto pid = sqlca.select(*pidQuery, {}, {longType()});
        ASSERT_TRUE(pid) << pid.error().toString().toStdString();

        // Opened anew for each backend and always native, so the kill works the same way when the
        // session under test goes through ODBC.
        Transaction admin;
        ASSERT_TRUE(
            admin.connect(demoSettings(Backend::PostgreSQL, &server, true), server.adminPassword));
        // The terminating call sits in the WHERE clause as a side effect of a SELECT, which a
        // read-only session permits. COUNT makes the result a single number, matching the one
        // longType() column asked for.
        const auto kill =
            SqlStatement::compile(QStringLiteral("t_kill"),
                                  QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE "
                                                 "pg_terminate_backend(:an_pid)"),
                                  {{QStringLiteral("an_pid"), ArgumentType::Number}});
        const auto killed = admin.select(*kill, {pid->rows[0][0]}, {longType()});
        ASSERT_TRUE(killed) << killed.error().toString().toStdString();

        const auto st =
            SqlStatement::compile(QStringLiteral("d_after"),
                                  QStringLiteral("SELECT COUNT(*) FROM dbo.RESPONSABILIDADE"), {});
        // This is the first use of the session since its server process was ended, so the loss
        // shows up here.
        const auto after = sqlca.select(*st, {}, {longType()});
        ASSERT_FALSE(after) << backendName(b).toStdString();
        // The error carries the name given to compile(), which tells the host which statement
        // failed.
        EXPECT_EQ(after.error().where, QStringLiteral("d_after"));
        EXPECT_FALSE(after.error().what.isEmpty());
    }
}

// A view that writes when it is read: it calls a function that inserts a row into a table.
// The function runs as its owner, the admin role, so that no privilege of the reader stops the
// write: only the session's read-only transactions can.
class Canary {
  public:
    // Creates the objects in order of dependency and stops at the first failure, so callers must
    // check error() before using the view. The random schema name keeps simultaneous runs apart,
    // and the Id128 form has no braces or hyphens, so it needs no quoting in SQL.
    explicit Canary(const PgServer &server)
        : m_admin(server),
          m_schema(QStringLiteral("fv_canary_") + QUuid::createUuid().toString(QUuid::Id128)) {
        // Quoted because a role name may hold capitals or signs that PostgreSQL would otherwise
        // fold or reject.
        const QString reader = QLatin1Char('"') + server.user + QLatin1Char('"');
        for (const QString &sql : {
                 QStringLiteral("CREATE SCHEMA %1"),
                 QStringLiteral("CREATE TABLE %1.hits (n integer)"),
                 QStringLiteral("CREATE FUNCTION %1.touch() RETURNS integer LANGUAGE sql "
                                "VOLATILE SECURITY DEFINER AS "
                                "'INSERT INTO %1.hits VALUES (1) RETURNING n'"),
                 QStringLiteral("CREATE VIEW %1.v AS SELECT %1.touch() AS n"),
                 QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2"),
                 QStringLiteral("GRANT SELECT ON %1.v TO %2"),
             }) {
            if (!m_admin.exec(sql.arg(m_schema, reader), &m_error))
                return;
        }
    }
    // CASCADE takes the table, function and view along, so a partly built canary is cleaned up
    // too. m_admin is still alive here, as members are destroyed after this body.
    ~Canary() { m_admin.exec(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(m_schema), &m_error); }

    const QString &error() const { return m_error; }
    QString readSql() const { return QStringLiteral("SELECT n FROM %1.v").arg(m_schema); }
    QString writeSql() const {
        return QStringLiteral("INSERT INTO %1.hits VALUES (2)").arg(m_schema);
    }
    // Counts through the admin connection, outside the session under test. A failed count returns
    // text that cannot equal "0", so the comparison fails and shows the cause.
    QString hits() {
        return m_admin.value(QStringLiteral("SELECT count(*) FROM %1.hits").arg(m_schema), &m_error)
            .value_or(QStringLiteral("(unknown: %1)").arg(m_error));
    }

  private:
    PgAdmin m_admin;
    QString m_schema;
    QString m_error;
};

// One way of reaching the server: which backend, which role and, for ODBC, how the driver is
// named. The name only labels failures in the trace.
struct Session {
    const char *name;
    Backend backend;
    bool asAdmin;
    bool driverByLibrary;  // ODBC: DRIVER names psqlODBC's library, not its registration
};

Result<void> connectSession(Transaction &sqlca, const Session &s, const PgServer &server) {
    ConnectionSettings settings = demoSettings(s.backend, &server, s.asAdmin);
    // The braces are part of the searched text, so only the whole driver value is replaced, not
    // the same words elsewhere in the connection string.
    if (s.driverByLibrary)
        settings.odbc.replace(
            QLatin1Char('{') + server.odbcDriver + QLatin1Char('}'),
            QLatin1Char('{') + odbcDriverLibrary(server.odbcDriver) + QLatin1Char('}'));
    return sqlca.connect(settings, demoPassword(s.backend, &server, s.asAdmin));
}

// Each route comes as reader and as admin; naming the driver by its library applies to ODBC rows
// only.
const Session kSessions[] = {
    {"native reader", Backend::PostgreSQL, false, false},
    {"native admin", Backend::PostgreSQL, true, false},
    {"ODBC reader", Backend::ODBC, false, false},
    {"ODBC admin", Backend::ODBC, true, false},
    {"ODBC reader, driver by its library", Backend::ODBC, false, true},
    {"ODBC admin, driver by its library", Backend::ODBC, true, true},
};

TEST(CanaryTest, AViewThatWritesWhenReadWritesNothingThroughAnySession) {
    FV_REQUIRE_PG(server);
    Canary canary(server);
    ASSERT_TRUE(canary.error().isEmpty()) << canary.error().toStdString();
    // Compiled once and run by each session in turn, so the routes differ in nothing but the
    // connection.
    const auto read = SqlStatement::compile(QStringLiteral("t_canary"), canary.readSql(), {});
    ASSERT_TRUE(read);
    for (const Session &s : kSessions) {
        SCOPED_TRACE(s.name);
        Transaction sqlca;
        const Result<void> connected = connectSession(sqlca, s, server);
        ASSERT_TRUE(connected) << connected.error().toString().toStdString();
        const auto selected = sqlca.select(*read, {}, {longType()});
        ASSERT_FALSE(selected);
        // The wording matters: a "permission denied" would mean that a missing privilege stopped
        // the insert and that the read-only transaction was never put to the test.
        EXPECT_TRUE(selected.error().what.contains(QLatin1String("read-only transaction")))
            << selected.error().toString().toStdString();
        // Counted after each session, so a row that slipped through is blamed on the right one.
        EXPECT_EQ(canary.hits(), QStringLiteral("0"));
    }
}

// psqlODBC refuses a write itself, before the server does, whatever the name it is reached by.
TEST(CanaryTest, PsqlOdbcFiltersWritesWhateverItsDriverName) {
    FV_REQUIRE_PG(server);
    Canary canary(server);
    ASSERT_TRUE(canary.error().isEmpty()) << canary.error().toStdString();
    for (const Session &s : kSessions) {
        if (s.backend != Backend::ODBC)
            continue;
        SCOPED_TRACE(s.name);
        Transaction sqlca;
        const Result<void> connected = connectSession(sqlca, s, server);
        ASSERT_TRUE(connected) << connected.error().toString().toStdString();
        // A plain INSERT, unlike the view, can be recognised as a write from its text alone.
        const Result<void> written = sqlca.execRaw(canary.writeSql());
        ASSERT_FALSE(written);
        // This is the driver's wording, not the server's; "read-only transaction" here would mean
        // that the statement had got past the driver.
        EXPECT_TRUE(written.error().what.contains(QLatin1String("only select statements")))
            << written.error().toString().toStdString();
    }
    EXPECT_EQ(canary.hits(), QStringLiteral("0"));
}

// Connections that succeed and connections that fail leave no driver log of this process.
TEST(OdbcSessionTest, LeavesNoLogFileBehind) {
    FV_REQUIRE_PG(server);
    // A driver log of this process names its pid whole: "mylog_1234.log" is not process 234's.
    const QRegularExpression ours(
        QStringLiteral("(^|\\D)%1\\.log$").arg(QCoreApplication::applicationPid()));
    // Lists the directory afresh at each call. entryList sorts by name by default, so two listings
    // can be compared directly.
    const auto logs = [&ours] {
        return QDir(QStringLiteral("/tmp")).entryList(QDir::Files).filter(ours);
    };
    // A log from an earlier process with the same pid may already be there, so only a change
    // counts.
    const QStringList before = logs();
    for (const QString &password : {server.password, QStringLiteral("wrong")}) {
        Transaction sqlca;
        // One line covers both outcomes: success is expected for the server's own password and
        // failure for the other.
        EXPECT_EQ(sqlca.connect(demoSettings(Backend::ODBC, &server), password).ok(),
                  password == server.password);
        sqlca.disconnect();
    }
    EXPECT_EQ(logs(), before);
}

}  // namespace
