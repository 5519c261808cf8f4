#pragma once

#include "platform/db/transaction.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace fv {

// A small SQLite database for a test: the system's schema in a temporary file, the given rows
// (INSERT statements) written, and sqlca connected to it read-only as the application would.
class SqliteFixture {
  public:
    explicit SqliteFixture(const QStringList &inserts);

    // Empty when the database was written and connected; otherwise what failed.
    const QString &error() const { return m_error; }
    Transaction &sqlca() { return m_sqlca; }
    QString file() const { return m_dir.filePath(QStringLiteral("fixture.db")); }
    // Runs statements on the database behind the read-only connection (rows changed, a table
    // dropped); empty when all ran, else the statement that failed and why.
    QString write(const QStringList &statements) const;

  private:
    QTemporaryDir m_dir;
    Transaction m_sqlca;
    QString m_error;
};

}  // namespace fv
