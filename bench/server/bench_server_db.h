#pragma once

#include "platform/db/transaction.h"

#include <QString>

#include <optional>

namespace fv::bench {

// The PostgreSQL server of the benchmarks, from the variables tools/test-postgres.sh exports:
// FERROVANE_TEST_PG_HOST, _PORT, _USER, _PASSWORD (the reader), _ADMIN_USER, _ADMIN_PASSWORD,
// _BENCH_DB (the database the benchmarks fill, apart from the tests' own) and
// FERROVANE_TEST_ODBC_DRIVER.
struct BenchServer {
    QString host;
    int port = 5432;
    QString database, user, password, adminUser, adminPassword, odbcDriver;

    // nullopt when FERROVANE_TEST_PG_HOST is not set.
    static std::optional<BenchServer> fromEnvironment();

    // libpq's conninfo of the reader, or of the admin role.
    QByteArray conninfo(bool admin = false) const;
    // The product's settings of the reader's session, through QPSQL or through ODBC (psqlODBC).
    ConnectionSettings settings(ConnectionSettings::Backend backend) const;
    // The ODBC connection string the product opens for settings(ODBC), with the reader's
    // password: the same driver and the same options of the driver.
    QByteArray odbcConnectionString() const;
};

// Fills schema dbo of the server's bench database with the servants and appointments of the
// SQLite demo file at demoPath, unless it already holds the rows of a file with the same bytes
// (its mark, the comment on the schema). The error, empty when done.
QString loadDemoRows(const BenchServer &server, const QString &demoPath);

}  // namespace fv::bench
