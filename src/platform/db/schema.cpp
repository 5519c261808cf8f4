/*
 * Reads one SQL script from the program's resources, chosen by dialect and by script, and cuts it
 * into its single statements, kept in the order they are written.
 */
#include "platform/db/schema.h"

#include <QFile>

namespace fv {

QStringList schemaStatements(SqlDialect dialect, SchemaScript script) {
    // SQLite with the tables gives :/db/sql/sqlite/tables.sql.
    const QString path = QStringLiteral(":/db/sql/%1/%2.sql")
                             .arg(dialect == SqlDialect::SQLite ? QStringLiteral("sqlite")
                                                                : QStringLiteral("postgresql"),
                                  script == SchemaScript::Tables ? QStringLiteral("tables")
                                                                 : QStringLiteral("indexes"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("schema script %s is missing from the resources", qPrintable(path));
    QString text;
    // Whole-line comments go before the cut at semicolons, so a semicolon in such a comment does
    // not split a statement.
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (!line.trimmed().startsWith(QLatin1String("--")))
            text += line + QLatin1Char('\n');
    }
    QStringList statements;
    for (const QString &part : text.split(QLatin1Char(';'))) {
        if (!part.trimmed().isEmpty())
            statements.append(part.trimmed());
    }
    return statements;
}

}  // namespace fv
