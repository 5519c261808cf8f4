/*
 * Builds a SQLite file in two stages: a short-lived writing session runs the schema statements and
 * then the inserts, after which the fixture's own transaction connects to the finished file. The
 * first failure ends the work and its text stays in m_error. Later writes take the same short
 * session.
 */
#include "support/sqlite_fixture.h"

#include "platform/db/schema.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace fv {

namespace {

// Runs the statements on the file in their own session; empty, or what failed.
QString run(const QString &file, const QStringList &statements) {
    const QString name = QStringLiteral("fv-fixture-") + QUuid::createUuid().toString();
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        if (!db.open()) {
            error = db.lastError().text();
        } else {
            QSqlQuery query(db);
            for (const QString &statement : statements) {
                if (!query.exec(statement)) {
                    error = statement + QStringLiteral(": ") + query.lastError().text();
                    break;
                }
            }
        }
        db.close();
    }
    // The inner block has already destroyed db and query; removing a connection that a live object
    // still uses makes Qt warn and breaks that object's queries.
    QSqlDatabase::removeDatabase(name);
    return error;
}

}  // namespace

SqliteFixture::SqliteFixture(const QStringList &inserts) {
    m_error = run(file(), schemaStatements(SqlDialect::SQLite, SchemaScript::Tables) + inserts);
    if (!m_error.isEmpty())
        return;
    ConnectionSettings settings;
    settings.backend = ConnectionSettings::Backend::SQLite;
    settings.file = file();
    if (const Result<void> connected = m_sqlca.connect(settings, QString()); !connected)
        m_error = connected.error().toString();
}

QString SqliteFixture::write(const QStringList &statements) const {
    return run(file(), statements);
}

}  // namespace fv
