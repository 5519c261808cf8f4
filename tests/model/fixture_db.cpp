/*
 * Builds a throwaway SQLite file by running an SQL script through Qt's own driver, then opens that
 * file through the tested transaction class. The views are loaded and link-checked separately,
 * into a registry the caller owns.
 */
#include "fixture_db.h"
#include "support/succeeded.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <gtest/gtest.h>

namespace fv::test {

QString fixturePath(const QString &name) {
    return QStringLiteral(FERROVANE_SOURCE_DIR "/tests/model/") + name;
}

void loadFixtureViews(ViewRegistry &registry) {
    ASSERT_TRUE(succeeded(registry.loadDirectory(fixturePath(QStringLiteral("views")))));
    // Runs only once the load has succeeded, since a failed ASSERT returns from this function.
    ASSERT_TRUE(succeeded(registry.validateLinks()));
}

namespace {

void createDatabase(const QString &path) {
    QFile script(fixturePath(QStringLiteral("fixture.sql")));
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    const QString sql = QString::fromUtf8(script.readAll());
    // A fresh UUID keeps this connection from replacing another one registered under the same
    // name.
    const QString connection = QUuid::createUuid().toString();
    {
        // The inner block destroys the query and handle before removeDatabase, which needs the
        // connection unused.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        QSqlQuery query(db);
        // Splits at every semicolon, so the script can't have one inside a literal, comment or
        // trigger body.
        for (const QString &statement : sql.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            if (!statement.trimmed().isEmpty()) {
                ASSERT_TRUE(query.exec(statement)) << query.lastError().text().toStdString();
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

}  // namespace

FixtureDatabase::FixtureDatabase() {
    const QString path = m_dir.filePath(QStringLiteral("fixture.db"));
    createDatabase(path);
    ConnectionSettings settings;
    settings.backend = ConnectionSettings::Backend::SQLite;
    settings.file = path;
    const Result<void> connected = m_transaction.connect(settings, QString());
    EXPECT_TRUE(connected) << connected.error().toString().toStdString();
}

}  // namespace fv::test
