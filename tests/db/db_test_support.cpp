/*
 * Supplies the demo database to the tests: as an SQLite file generated for the process, and as a
 * schema on a PostgreSQL server described by environment variables. ensurePgDemo compares a digest
 * of that file with the comment on the server's schema and reloads the schema when they differ.
 * PgAdmin carries the administrative statements, and advisory locks held by its session keep
 * parallel test processes apart. demoSettings and demoPassword then describe the connection under
 * test.
 */
#include "db_test_support.h"

#include "demo/demo_data.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

namespace fv::test {

const QString &demoFile() {
    // Declared before path because the initializer of path uses it. The directory and the file in
    // it are removed when the process ends.
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("demo.sqlite"));
        if (const Result<void> made = generateDemoDatabase(p, 1, false); !made)
            ADD_FAILURE() << made.error().toString().toStdString();
        return p;
    }();
    return path;
}

std::optional<PgServer> pgServer() {
    const QString host = qEnvironmentVariable("FERROVANE_TEST_PG_HOST");
    // The host alone decides whether there is a server; the other variables are not checked here.
    if (host.isEmpty())
        return std::nullopt;
    PgServer s;
    s.host = host;
    s.port = qEnvironmentVariableIntValue("FERROVANE_TEST_PG_PORT");
    s.database = qEnvironmentVariable("FERROVANE_TEST_PG_DB");
    s.user = qEnvironmentVariable("FERROVANE_TEST_PG_USER");
    s.password = qEnvironmentVariable("FERROVANE_TEST_PG_PASSWORD");
    s.adminUser = qEnvironmentVariable("FERROVANE_TEST_PG_ADMIN_USER");
    s.adminPassword = qEnvironmentVariable("FERROVANE_TEST_PG_ADMIN_PASSWORD");
    s.odbcDriver =
        qEnvironmentVariable("FERROVANE_TEST_ODBC_DRIVER", QStringLiteral("PostgreSQL Unicode"));
    return s;
}

bool serverRequired() {
    return qEnvironmentVariable("FERROVANE_TEST_REQUIRE_SERVER") == QLatin1String("1");
}

namespace {

QString fileDigest(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return QString::fromLatin1(h.result().toHex());
}

}  // namespace

// The random part keeps several PgAdmin objects in one process apart, since Qt replaces a
// connection when its name is added again. A failed open is kept in m_error and reported by each
// later exec or value.
PgAdmin::PgAdmin(const PgServer &server)
    : m_name(QStringLiteral("fv-test-admin-") + QUuid::createUuid().toString(QUuid::Id128)) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
    db.setHostName(server.host);
    db.setPort(server.port);
    db.setDatabaseName(server.database);
    if (!db.open(server.adminUser, server.adminPassword))
        m_error = QStringLiteral("admin connection: ") + db.lastError().text();
}

// Qt wants no handle in use when a connection is removed. The temporary from database() is gone by
// the second line, and callers must have dropped their own copies too.
PgAdmin::~PgAdmin() {
    database().close();
    QSqlDatabase::removeDatabase(m_name);
}

// The false keeps Qt from trying to open a closed connection as a side effect of looking it up.
QSqlDatabase PgAdmin::database() const {
    return QSqlDatabase::database(m_name, false);
}

// When the session never opened, the statement is not sent and the error is that of the
// connection. error must not be null, as it is written on failure.
bool PgAdmin::exec(const QString &sql, QString *error) const {
    QSqlQuery q(database());
    if (m_error.isEmpty() && q.exec(sql))
        return true;
    *error = m_error.isEmpty() ? sql + QStringLiteral(": ") + q.lastError().text() : m_error;
    return false;
}

// Waits until the lock is free. The key differs from the one in ensurePgDemo, so a grant and a
// load do not wait for each other. The admin object must outlive this one.
GrantTurn::GrantTurn(const PgAdmin &admin) : m_admin(admin) {
    QString ignored;
    m_admin.exec(QStringLiteral("SELECT pg_advisory_lock(7405012)"), &ignored);
}

// A session-level advisory lock can be released only by the session that took it, hence the same
// admin.
GrantTurn::~GrantTurn() {
    QString ignored;
    m_admin.exec(QStringLiteral("SELECT pg_advisory_unlock(7405012)"), &ignored);
}

// A NULL in the first row also comes back as an empty string, like a result without rows.
std::optional<QString> PgAdmin::value(const QString &sql, QString *error) const {
    QSqlQuery q(database());
    if (m_error.isEmpty() && q.exec(sql))
        return q.next() ? q.value(0).toString() : QString();
    *error = m_error.isEmpty() ? sql + QStringLiteral(": ") + q.lastError().text() : m_error;
    return std::nullopt;
}

bool ensurePgDemo(const PgServer &server, QString *error) {
    const QString digest = QStringLiteral("ferrovane demo ") + fileDigest(demoFile());
    const PgAdmin admin(server);
    // One loader at a time; the others wait and then find the content in place.
    if (!admin.exec(QStringLiteral("SELECT pg_advisory_lock(7405011)"), error))
        return false;
    // Three outcomes: nullopt when the query fails, an empty string when the schema or its comment
    // is absent, otherwise the digest of the last completed load.
    const std::optional<QString> loaded =
        admin.value(QStringLiteral("SELECT obj_description(oid, 'pg_namespace') FROM "
                                   "pg_namespace WHERE nspname = 'dbo'"),
                    error);
    bool ok = loaded.has_value();
    if (ok && *loaded != digest) {
        QSqlDatabase db = admin.database();
        ok = admin.exec(QStringLiteral("DROP SCHEMA IF EXISTS dbo CASCADE"), error);
        if (ok) {
            const Result<void> written = writeDemoData(db, 1);
            if (!written)
                *error = written.error().toString();
            ok = written.ok();
        }
        // Written last on purpose. Dropping the schema removed the old comment, so a load that
        // stops halfway leaves no digest and the next caller starts over.
        ok = ok && admin.exec(QStringLiteral("COMMENT ON SCHEMA dbo IS '%1'").arg(digest), error);
    }
    // Reached after success and failure alike once the lock is held. The separate string keeps the
    // first error in *error.
    QString ignored;
    admin.exec(QStringLiteral("SELECT pg_advisory_unlock(7405011)"), &ignored);
    return ok;
}

// GoogleTest uses these as suffixes of test names through paramName, so they must stay unique and
// free of spaces and punctuation.
QString backendName(Backend b) {
    switch (b) {
        case Backend::SQLite:
            return QStringLiteral("SQLite");
        case Backend::PostgreSQL:
            return QStringLiteral("PostgreSQL");
        case Backend::ODBC:
            return QStringLiteral("ODBC");
    }
    return QString();
}

// server may be null for SQLite only; the other two cases read it.
ConnectionSettings demoSettings(Backend b, const PgServer *server, bool asAdmin) {
    ConnectionSettings s;
    switch (b) {
        case Backend::SQLite:
            s.backend = ConnectionSettings::Backend::SQLite;
            s.file = demoFile();
            break;
        case Backend::PostgreSQL:
            s.backend = ConnectionSettings::Backend::PostgreSQL;
            s.host = server->host;
            s.port = server->port;
            s.database = server->database;
            s.user = asAdmin ? server->adminUser : server->user;
            break;
        case Backend::ODBC:
            s.backend = ConnectionSettings::Backend::ODBC;
            // The two-argument call fills %1 and %2 together, then port and database take %3 and
            // %4. Host db, port 5432 and database t end as SERVER=db;PORT=5432;DATABASE=t; after
            // the driver. User and password travel outside this string.
            s.odbc = QStringLiteral("DRIVER={%1};SERVER=%2;PORT=%3;DATABASE=%4;")
                         .arg(server->odbcDriver, server->host)
                         .arg(server->port)
                         .arg(server->database);
            s.user = asAdmin ? server->adminUser : server->user;
            break;
    }
    return s;
}

QString demoPassword(Backend b, const PgServer *server, bool asAdmin) {
    if (b == Backend::SQLite)
        return QString();
    return asAdmin ? server->adminPassword : server->password;
}

}  // namespace fv::test
