#include "db_test_support.h"

#include "platform/db/demo_data.h"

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
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("demo.sqlite"));
        QString error;
        if (!generateDemoDatabase(p, 1, false, &error))
            ADD_FAILURE() << error.toStdString();
        return p;
    }();
    return path;
}

std::optional<PgServer> pgServer() {
    const QString host = qEnvironmentVariable("FERROVANE_TEST_PG_HOST");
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

bool ensurePgDemo(const PgServer &server, QString *error) {
    const QString digest = QStringLiteral("ferrovane demo ") + fileDigest(demoFile());
    const QString name =
        QStringLiteral("fv-test-admin-") + QUuid::createUuid().toString(QUuid::Id128);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(server.host);
        db.setPort(server.port);
        db.setDatabaseName(server.database);
        if (!db.open(server.adminUser, server.adminPassword)) {
            *error = QStringLiteral("admin connection: ") + db.lastError().text();
        } else {
            QSqlQuery q(db);
            auto run = [&](const QString &sql) {
                if (q.exec(sql))
                    return true;
                *error = sql + QStringLiteral(": ") + q.lastError().text();
                return false;
            };
            // One loader at a time; the others wait and then find the content in place.
            ok = run(QStringLiteral("SELECT pg_advisory_lock(7405011)")) &&
                 run(QStringLiteral("SELECT obj_description(oid, 'pg_namespace') FROM "
                                    "pg_namespace WHERE nspname = 'dbo'"));
            const bool loaded = ok && q.next() && q.value(0).toString() == digest;
            if (ok && !loaded) {
                ok = run(QStringLiteral("DROP SCHEMA IF EXISTS dbo CASCADE")) &&
                     writeDemoData(db, 1, error) &&
                     run(QStringLiteral("COMMENT ON SCHEMA dbo IS '%1'").arg(digest));
            }
            q.exec(QStringLiteral("SELECT pg_advisory_unlock(7405011)"));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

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
