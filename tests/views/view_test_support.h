#pragma once

#include "platform/db/transaction.h"

#include <QString>

#include <memory>

namespace fv::test {

// The application object the SQL driver plugins need; created on first call.
void ensureApplication();

// Creates a SQLite file at path holding the demo schema and the rows of a fixture script
// (statements ending with ';' at the end of a line).
bool createFixtureDatabase(const QString &path, const QString &scriptFile, QString *error);

// A read-only transaction on a SQLite file, attached as schema dbo.
std::unique_ptr<Transaction> openSqlite(const QString &path, QString *error);

// A fixture file beside the tests.
QString fixturePath(const QString &name);

}  // namespace fv::test
