/*
 * Prepares SQLite databases for the view tests and opens them. createFixtureDatabase runs the
 * schema statements and then the rows of a script through one connection with a unique name, and
 * drops that connection before it returns. openSqlite then reaches the file through a Transaction
 * of its own. Both first make sure that a QCoreApplication exists. A failure comes back as false
 * or null with its text in *error, so the pointer has to be valid.
 */
#include "view_test_support.h"

#include "platform/db/schema.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace fv::test {

void ensureApplication() {
    if (QCoreApplication::instance() != nullptr)
        return;
    // QCoreApplication keeps referring to argc and argv for as long as it lives, so they are
    // static like the object itself.
    static int argc = 1;
    static char name[] = "fv_view_tests";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

namespace {

// The statements of a script, without blank or comment-only pieces.
QStringList scriptStatements(const QString &text) {
    QStringList statements;
    // A semicolon ends a statement only when nothing but blanks follows it on its line: "VALUES
    // ('a;b');" stays one piece.
    static const QRegularExpression end(QStringLiteral(";[ \\t]*(\\r?\\n|$)"));
    static const QRegularExpression commentLine(QStringLiteral("^\\s*--[^\\n]*\\n?"),
                                                QRegularExpression::MultilineOption);
    for (const QString &piece : text.split(end)) {
        // Comments are removed from a copy, just to see whether anything is left; the statement
        // that runs keeps them.
        if (!QString(piece).remove(commentLine).trimmed().isEmpty())
            statements.append(piece);
    }
    return statements;
}

bool runAll(QSqlDatabase &db, const QStringList &statements, const QString &source,
            QString *error) {
    QSqlQuery query(db);
    for (const QString &statement : statements) {
        if (!query.exec(statement)) {
            *error = source + QStringLiteral(": ") + query.lastError().text() +
                     QStringLiteral(" in: ") + statement.left(200);
            return false;
        }
    }
    return true;
}

}  // namespace

bool createFixtureDatabase(const QString &path, const QString &scriptFile, QString *error) {
    ensureApplication();
    QFile script(scriptFile);
    if (!script.open(QIODevice::ReadOnly)) {
        *error = scriptFile + QStringLiteral(": ") + script.errorString();
        return false;
    }
    const QString rows = QString::fromUtf8(script.readAll());
    const QString connection = QStringLiteral("fixture-") + QUuid::createUuid().toString();
    bool ok = false;
    {
        // The handle lives in an inner block because removeDatabase needs every QSqlDatabase and
        // QSqlQuery of the connection to be gone.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        if (!db.open()) {
            *error = path + QStringLiteral(": ") + db.lastError().text();
        } else {
            // The rows run only if the whole schema did, so *error holds the first failure.
            ok = runAll(db, schemaStatements(SqlDialect::SQLite, SchemaScript::Tables),
                        QStringLiteral("demo schema"), error) &&
                 runAll(db, scriptStatements(rows), scriptFile, error);
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return ok;
}

std::unique_ptr<Transaction> openSqlite(const QString &path, QString *error) {
    ensureApplication();
    ConnectionSettings settings;
    settings.backend = ConnectionSettings::Backend::SQLite;
    settings.file = path;
    auto transaction = std::make_unique<Transaction>();
    if (const Result<void> connected = transaction->connect(settings, QString()); !connected) {
        *error = connected.error().toString();
        return nullptr;
    }
    return transaction;
}

QString fixturePath(const QString &name) {
    return QStringLiteral(FERROVANE_SOURCE_DIR "/tests/views/") + name;
}

}  // namespace fv::test
