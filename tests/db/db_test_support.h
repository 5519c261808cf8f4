#pragma once

#include "platform/db/transaction.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <ostream>

namespace fv::test {

// The demo database at scale 1, generated once per test process.
const QString &demoFile();

// The test PostgreSQL server from the FERROVANE_TEST_PG_* variables (tools/test-postgres.sh).
struct PgServer {
    QString host;
    int port = 5432;
    QString database, user, password, adminUser, adminPassword, odbcDriver;
};
std::optional<PgServer> pgServer();
// FERROVANE_TEST_REQUIRE_SERVER=1: a missing server fails the server tests instead of
// skipping them.
bool serverRequired();

// A session of the admin role on the test server, for what the tests set up and look at.
class PgAdmin {
  public:
    explicit PgAdmin(const PgServer &server);
    ~PgAdmin();
    PgAdmin(const PgAdmin &) = delete;
    PgAdmin &operator=(const PgAdmin &) = delete;

    QSqlDatabase database() const;
    // false with *error saying which statement failed and why (or that the session did not open)
    bool exec(const QString &sql, QString *error) const;
    // The first column of the first row (empty without a row); nullopt with *error on failure.
    std::optional<QString> value(const QString &sql, QString *error) const;

  private:
    QString m_name;
    QString m_error;
};

// The test server's turn for grants on the test database, held while the object lives: grants
// by two sessions at once fail ("tuple concurrently updated"), so the test processes take turns.
class GrantTurn {
  public:
    explicit GrantTurn(const PgAdmin &admin);
    ~GrantTurn();
    GrantTurn(const GrantTurn &) = delete;
    GrantTurn &operator=(const GrantTurn &) = delete;

  private:
    const PgAdmin &m_admin;
};

// Loads the demo content of demoFile() into the server's schema dbo, unless it already holds
// exactly that content. Safe when several test processes do it at once.
bool ensurePgDemo(const PgServer &server, QString *error);

enum class Backend { SQLite, PostgreSQL, ODBC };
QString backendName(Backend b);
inline void PrintTo(Backend b, std::ostream *os) {
    *os << backendName(b).toStdString();
}

// Settings of the product's read-only connection to the demo content on a backend, as the
// reader role; asAdmin uses the role that may write (the session must still refuse to).
ConnectionSettings demoSettings(Backend b, const PgServer *server, bool asAdmin = false);
QString demoPassword(Backend b, const PgServer *server, bool asAdmin = false);

}  // namespace fv::test

// In a test body: skips (or fails, when a server is required) without a server, else sets
// `server` to it with the demo loaded.
#define FV_REQUIRE_PG(server)                                                               \
    const auto server##_opt = ::fv::test::pgServer();                                       \
    if (!server##_opt) {                                                                    \
        if (::fv::test::serverRequired())                                                   \
            FAIL() << "FERROVANE_TEST_PG_* not set and a server is required";               \
        GTEST_SKIP() << "no test PostgreSQL server (FERROVANE_TEST_PG_HOST unset)";         \
    }                                                                                       \
    const ::fv::test::PgServer &server = *server##_opt;                                     \
    {                                                                                       \
        QString pgError_;                                                                   \
        ASSERT_TRUE(::fv::test::ensurePgDemo(server, &pgError_)) << pgError_.toStdString(); \
    }
