/*
 * Tries to write through SQLite, native PostgreSQL and ODBC sessions and expects each attempt to
 * fail with a message. The direct writes go through one shared helper; a hidden write goes through
 * a view whose function inserts a row, and a separate admin session then counts the rows. The
 * remaining tests follow a session through its life: files that cannot be opened, two connections
 * side by side, a wrong password, a server process that is killed, and what stays behind on disk.
 */
#include "backend_fixture.h"

#include "platform/db/odbc_driver.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

using namespace fv;
using namespace fv::test;

namespace {

QByteArray digestOf(const QString &path) {
    QFile f(path);
    // A fatal ASSERT_TRUE needs a function that returns void, so a failed open is recorded here
    // and the function goes on.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return h.result();
}

const char *const kWrites[] = {
    "INSERT INTO dbo.TIPO_RESPONSABILIDADE (COD_RESPONS, DSC_RESPONS) VALUES (77, 'X')",
    "UPDATE dbo.VW_SERVD SET NOM_RESUM_SERVIDOR = 'X'",
    "DELETE FROM dbo.RESPONSABILIDADE",
    "CREATE TABLE dbo.INTRUSO (A INTEGER)",
    "DROP TABLE dbo.VW_HISTORICO_IRPF",
};

// Runs each write on the same open session. The SELECT at the end shows that the refusals did not
// come from a dead connection and left no aborted transaction behind, in which PostgreSQL would
// refuse every further query.
void expectWritesRefused(Transaction &sqlca) {
    for (const char *sql : kWrites) {
        // A new error for each statement, so that a message left from the one before cannot pass
        // for this one.
        DbError error;
        EXPECT_FALSE(sqlca.execRaw(QString::fromLatin1(sql), &error)) << sql;
        EXPECT_FALSE(error.message.isEmpty()) << sql;
    }
    DbError error;
    EXPECT_TRUE(sqlca.execRaw(QStringLiteral("SELECT 1"), &error))
        << error.toString().toStdString();
}

class ReadOnlyTest : public BackendTest {};

TEST_P(ReadOnlyTest, EveryWriteIsRefused) {
    expectWritesRefused(sqlca);
}

// A suite of its own because it is instantiated for the server backends only: a role with more
// rights exists just there.
class ServerReadOnlyTest : public BackendTest {};

TEST_P(ServerReadOnlyTest, EvenARoleThatMayWriteCannotWriteThroughTheSession) {
    Transaction admin;
    DbError error;
    // The last argument picks the admin role and must be the same in both calls, or the name and
    // the password would not match.
    ASSERT_TRUE(admin.connect(demoSettings(GetParam(), &*server, true),
                              demoPassword(GetParam(), &*server, true), &error))
        << error.toString().toStdString();
    expectWritesRefused(admin);
}

INSTANTIATE_TEST_SUITE_P(Backends, ReadOnlyTest, kAllBackends, paramName);
INSTANTIATE_TEST_SUITE_P(Backends, ServerReadOnlyTest, kServerBackends, paramName);

TEST(SqliteSessionTest, LeavesTheFileUnchanged) {
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("copy.sqlite"));
    // Works on a copy, so that a write that got through would not spoil the demo file for other
    // tests.
    ASSERT_TRUE(QFile::copy(demoFile(), copy));
    const QByteArray before = digestOf(copy);
    {
        // The inner block ends the session before the second digest is taken, so a change made
        // while closing would be seen as well.
        ConnectionSettings s;
        s.file = copy;
        Transaction sqlca;
        DbError error;
        ASSERT_TRUE(sqlca.connect(s, QString(), &error)) << error.toString().toStdString();
        expectWritesRefused(sqlca);
        const auto st = SqlStatement::compile(
            QStringLiteral("t"), QStringLiteral("SELECT COUNT(*) FROM dbo.RESPONSABILIDADE"), {},
            nullptr);
        const auto rs = sqlca.select(*st, {}, {longType()}, &error);
        ASSERT_TRUE(rs);
        // The count shows that real data was read; a session that sees an empty table would also
        // leave the file unchanged.
        EXPECT_GT(rs->rows[0][0].asInteger(), 7000);
    }
    EXPECT_EQ(digestOf(copy), before);
    // SQLite puts its journal files next to the database, with names such as copy.sqlite-journal.
    // None may remain.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("copy.sqlite")});
}

TEST(SqliteSessionTest, MissingOrForeignFilesFailClearlyAndCreateNothing) {
    QTemporaryDir dir;
    ConnectionSettings s;
    s.file = dir.filePath(QStringLiteral("typo.sqlite"));
    Transaction sqlca;
    DbError error;
    EXPECT_FALSE(sqlca.connect(s, QString(), &error));
    EXPECT_TRUE(error.message.contains(QLatin1String("does not exist")))
        << error.message.toStdString();
    EXPECT_TRUE(error.message.contains(s.file));
    // SQLite can create a missing file when it opens it, which would turn a mistyped path into an
    // empty database.
    EXPECT_FALSE(QFile::exists(s.file));
    EXPECT_FALSE(sqlca.isConnected());

    const QString text = dir.filePath(QStringLiteral("notes.txt"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file exists but has no SQLite header. SQLite looks at the header only on first use, so
    // connect has to read something to notice this.
    f.write(QByteArray(4096, 'x'));
    f.close();
    s.file = text;
    EXPECT_FALSE(sqlca.connect(s, QString(), &error));
    EXPECT_TRUE(error.message.contains(QLatin1String("cannot read")))
        << error.message.toStdString();
}

TEST(TransactionTest, ConnectionsAreIndependentAndRemovedOnDestruction) {
    // Qt keeps its connections by name in one list for the whole process. Others may be in it
    // already, so the test compares with this state and not with an empty list.
    const QStringList before = QSqlDatabase::connectionNames();
    {
        ConnectionSettings s;
        s.file = demoFile();
        Transaction a, b;
        ASSERT_TRUE(a.connect(s, QString(), nullptr));
        ASSERT_TRUE(b.connect(s, QString(), nullptr));
        EXPECT_EQ(QSqlDatabase::connectionNames().size(), before.size() + 2);
        // Closing one session must not touch the other, though both use the same file and the same
        // settings.
        b.disconnect();
        EXPECT_FALSE(b.isConnected());
        EXPECT_TRUE(a.isConnected());
        DbError error;
        const auto st =
            SqlStatement::compile(QStringLiteral("t"), QStringLiteral("SELECT 1"), {}, nullptr);
        // A select without a connection must come back with an error and no result.
        EXPECT_FALSE(b.select(*st, {}, {longType()}, &error));
        EXPECT_TRUE(error.message.contains(QLatin1String("not connected")));
    }
    // Both objects are gone here, b after an explicit disconnect and a while still connected;
    // neither may leave its name in Qt's list.
    EXPECT_EQ(QSqlDatabase::connectionNames(), before);
}

TEST(PostgresSessionTest, APasswordNeverAppearsInMessages) {
    FV_REQUIRE_PG(server);
    const QString wrong = QStringLiteral("Wr0ng-pass;word}");
    for (const Backend b : {Backend::PostgreSQL, Backend::ODBC}) {
        Transaction sqlca;
        DbError error;
        EXPECT_FALSE(sqlca.connect(demoSettings(b, &server), wrong, &error));
        EXPECT_FALSE(error.message.isEmpty());
        EXPECT_FALSE(error.message.contains(wrong)) << error.message.toStdString();
        // The password is a separate argument of connect and not part of the settings, so their
        // description must not show it either.
        EXPECT_FALSE(sqlca.settings().describe().contains(wrong));
    }
}

TEST(PostgresSessionTest, ALostConnectionIsAnErrorNotACrash) {
    FV_REQUIRE_PG(server);
    for (const Backend b : {Backend::PostgreSQL, Backend::ODBC}) {
        Transaction sqlca;
        DbError error;
        ASSERT_TRUE(sqlca.connect(demoSettings(b, &server), server.password, &error))
            << error.toString().toStdString();
        // Asked on the session under test, as the answer is the id of the server process that
        // serves it.
        const auto pidQuery = SqlStatement::compile(
            QStringLiteral("t_pid"), QStringLiteral("SELECT pg_backend_pid()"), {}, nullptr);
        const auto pid = sqlca.select(*pidQuery, {}, {longType()}, &error);
        ASSERT_TRUE(pid) << error.toString().toStdString();

        Transaction admin;
        ASSERT_TRUE(admin.connect(demoSettings(Backend::PostgreSQL, &server, true),
                                  server.adminPassword, &error));
        // pg_terminate_backend returns a boolean, so it can stand in the WHERE clause, and
        // COUNT(*) makes one number that select can read. The count itself is not checked, only
        // that the statement ran.
        const auto kill =
            SqlStatement::compile(QStringLiteral("t_kill"),
                                  QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE "
                                                 "pg_terminate_backend(:an_pid)"),
                                  {{QStringLiteral("an_pid"), ArgumentType::Number}}, nullptr);
        ASSERT_TRUE(admin.select(*kill, {pid->rows[0][0]}, {longType()}, &error))
            << error.toString().toStdString();

        const auto st = SqlStatement::compile(
            QStringLiteral("d_after"), QStringLiteral("SELECT COUNT(*) FROM dbo.RESPONSABILIDADE"),
            {}, nullptr);
        // The client learns of the lost connection only when it next uses it, so this select is
        // where the error must appear.
        EXPECT_FALSE(sqlca.select(*st, {}, {longType()}, &error)) << backendName(b).toStdString();
        // The error carries the name given to compile, which tells the caller which statement
        // failed.
        EXPECT_EQ(error.view, QStringLiteral("d_after"));
        EXPECT_FALSE(error.message.isEmpty());
    }
}

// A view that writes when it is read: it calls a function that inserts a row into a table.
// The function runs as its owner, the admin role, so that no privilege of the reader stops the
// write: only the session's read-only transactions can.
class Canary {
  public:
    // Each object gets its own schema, so runs side by side do not meet. Id128 writes the UUID as
    // 32 hex digits without braces or hyphens, so the name needs no quotes and, at 42 characters,
    // stays below PostgreSQL's limit of 63 bytes.
    explicit Canary(const PgServer &server)
        : m_admin(server),
          m_schema(QStringLiteral("fv_canary_") + QUuid::createUuid().toString(QUuid::Id128)) {
        const QString reader = QLatin1Char('"') + server.user + QLatin1Char('"');
        // The order matters: the function inserts into the table, the view calls the function, and
        // the grants need the schema and the view. The reader gets no right on the table itself.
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
    // CASCADE takes the table, the function and the view along. It also cleans up after a
    // constructor that stopped halfway.
    ~Canary() { m_admin.exec(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(m_schema), &m_error); }

    const QString &error() const { return m_error; }
    QString readSql() const { return QStringLiteral("SELECT n FROM %1.v").arg(m_schema); }
    QString writeSql() const {
        return QStringLiteral("INSERT INTO %1.hits VALUES (2)").arg(m_schema);
    }
    // Counts through the admin session. If that fails, the text returned differs from "0", so a
    // comparison with "0" fails and shows the reason.
    QString hits() {
        return m_admin.value(QStringLiteral("SELECT count(*) FROM %1.hits").arg(m_schema), &m_error)
            .value_or(QStringLiteral("(unknown: %1)").arg(m_error));
    }

  private:
    PgAdmin m_admin;
    QString m_schema;
    QString m_error;
};

struct Session {
    const char *name;
    Backend backend;
    bool asAdmin;
    bool driverByLibrary;  // ODBC: DRIVER names psqlODBC's library, not its registration
};

// Opens one row of the table below. The braces are part of the text searched for, so only a value
// that is the driver name as a whole is replaced; if there is none, the settings stay as they are.
bool connectSession(Transaction &sqlca, const Session &s, const PgServer &server, DbError *error) {
    ConnectionSettings settings = demoSettings(s.backend, &server, s.asAdmin);
    if (s.driverByLibrary)
        settings.odbc.replace(
            QLatin1Char('{') + server.odbcDriver + QLatin1Char('}'),
            QLatin1Char('{') + odbcDriverLibrary(server.odbcDriver) + QLatin1Char('}'));
    return sqlca.connect(settings, demoPassword(s.backend, &server, s.asAdmin), error);
}

// Each way in is tried as the reader and as the admin. The admin rows matter because that role's
// privileges would not stop a write.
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
    const auto read =
        SqlStatement::compile(QStringLiteral("t_canary"), canary.readSql(), {}, nullptr);
    ASSERT_TRUE(read);
    for (const Session &s : kSessions) {
        SCOPED_TRACE(s.name);
        Transaction sqlca;
        DbError error;
        ASSERT_TRUE(connectSession(sqlca, s, server, &error)) << error.toString().toStdString();
        EXPECT_FALSE(sqlca.select(*read, {}, {longType()}, &error));
        // This wording is the server's own refusal of a write in a read-only transaction. Checking
        // it rules out a select that failed for another reason, such as a missing privilege.
        EXPECT_TRUE(error.message.contains(QLatin1String("read-only transaction")))
            << error.toString().toStdString();
        // Counted after each session and not once at the end, so the trace names the session that
        // let a row through.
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
        DbError error;
        ASSERT_TRUE(connectSession(sqlca, s, server, &error)) << error.toString().toStdString();
        EXPECT_FALSE(sqlca.execRaw(canary.writeSql(), &error));
        // The reader has no right to insert into the table, so the server would refuse it as well.
        // Only the text tells that the driver was the one to stop the statement.
        EXPECT_TRUE(error.message.contains(QLatin1String("only select statements")))
            << error.toString().toStdString();
    }
    EXPECT_EQ(canary.hits(), QStringLiteral("0"));
}

// Connections that succeed and connections that fail leave no driver log of this process.
TEST(OdbcSessionTest, LeavesNoLogFileBehind) {
    FV_REQUIRE_PG(server);
    const QDir tmp(QStringLiteral("/tmp"));
    // For process 4711 the pattern is "*4711.log". Older files can match it too, which is why the
    // listing from before is kept to compare with.
    const QStringList pattern{QStringLiteral("*%1.log").arg(QCoreApplication::applicationPid())};
    const QStringList before = tmp.entryList(pattern, QDir::Files);
    for (const QString &password : {server.password, QStringLiteral("wrong")}) {
        Transaction sqlca;
        // The result is not checked: the first password is meant to work and the second to fail,
        // and neither may leave a log.
        sqlca.connect(demoSettings(Backend::ODBC, &server), password, nullptr);
        sqlca.disconnect();
    }
    EXPECT_EQ(tmp.entryList(pattern, QDir::Files), before);
}

}  // namespace
