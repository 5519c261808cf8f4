/*
 * Checks that a silent server or a slow statement ends in a clear error rather than an endless
 * wait. The connect tests point each driver at a local socket that listens and does not answer;
 * the query tests run a sleeping statement on a real PostgreSQL server. Between them, timeouts
 * outside the permitted range must be refused by connect itself. Drivers or servers that are not
 * installed lead to a skip, not a failure.
 */
#include "backend_fixture.h"

#include "platform/db/odbc_driver.h"
#include "support/listening_socket.h"

#include <QSqlDatabase>

#include <gtest/gtest.h>

using namespace fv;
using namespace fv::test;

namespace {

struct Silent {
    const char *name;
    ConnectionSettings::Backend backend;
    const char *odbcDriver;  // ODBC: the registered driver, skipped when it is not
    const char *odbcOptions;
    // What odbcDriverFamily must give for odbcDriver. It is compared for ODBC cases only, so the
    // native case may hold any value.
    OdbcDriverFamily family;
};

void PrintTo(const Silent &c, std::ostream *os) {
    *os << c.name;
}

// GoogleTest allows only letters, digits and underscores in these names, and they must be unique,
// so a new Silent needs a name that fits.
std::string silentName(const ::testing::TestParamInfo<Silent> &info) {
    return info.param.name;
}

class ConnectTimeoutTest : public ::testing::TestWithParam<Silent> {};

TEST_P(ConnectTimeoutTest, GivesUpAndSaysTheServerDidNotAnswer) {
    const Silent &c = GetParam();
    const bool odbc = c.backend == ConnectionSettings::Backend::ODBC;
    if (!QSqlDatabase::isDriverAvailable(odbc ? QStringLiteral("QODBC") : QStringLiteral("QPSQL")))
        GTEST_SKIP() << "the Qt SQL driver is not installed";
    // A driver that is not registered does not give the family expected, and the case is skipped
    // rather than failing for a reason other than the timeout.
    if (odbc && odbcDriverFamily(QString::fromLatin1(c.odbcDriver)) != c.family)
        GTEST_SKIP() << "the ODBC driver " << c.odbcDriver << " is not registered";
    // Must live until connect returns: once the socket closes, the connection would be refused at
    // once and no timeout would be seen.
    const ListeningSocket silent;  // never answers
    ASSERT_NE(silent.port(), 0);
    ConnectionSettings settings;
    settings.backend = c.backend;
    settings.host = QStringLiteral("127.0.0.1");
    settings.port = silent.port();
    settings.database = QStringLiteral("ferrovane");
    // Host and port are set both here and in the fields above, so the same settings serve the
    // native and the ODBC cases. Each arg() fills the lowest-numbered marker left, which ties the
    // calls to the order driver, port, options.
    settings.odbc = QStringLiteral("DRIVER={%1};SERVER=127.0.0.1;PORT=%2;DATABASE=ferrovane;%3")
                        .arg(QString::fromLatin1(c.odbcDriver))
                        .arg(silent.port())
                        .arg(QString::fromLatin1(c.odbcOptions));
    settings.user = QStringLiteral("leitor");
    settings.connectTimeout = 2;  // libpq's least
    Transaction sqlca;
    const Result<void> connected = sqlca.connect(settings, QStringLiteral("s3gredo"));
    ASSERT_FALSE(connected);
    // The time in the message is the connectTimeout set above, so the two must change together.
    EXPECT_TRUE(
        connected.error().what.contains(QStringLiteral("o servidor não respondeu em 2 segundos")))
        << connected.error().toString().toStdString();
    EXPECT_FALSE(sqlca.isConnected());
}

INSTANTIATE_TEST_SUITE_P(
    Drivers, ConnectTimeoutTest,
    ::testing::Values(Silent{"native", ConnectionSettings::Backend::PostgreSQL, "", "",
                             OdbcDriverFamily::Other},
                      Silent{"psqlODBC", ConnectionSettings::Backend::ODBC, "PostgreSQL Unicode",
                             "", OdbcDriverFamily::PsqlOdbc},
                      Silent{"FreeTDS", ConnectionSettings::Backend::ODBC, "FreeTDS",
                             "TDS_Version=7.4;", OdbcDriverFamily::FreeTds}),
    silentName);

// A timeout of 0 would let libpq and the ODBC drivers wait for ever.
TEST(TimeoutSettingTest, ATimeoutOutsideOneSecondToAnHourIsRefused) {
    // Just below the range, well below it, and just above it.
    for (const int seconds : {0, -5, ConnectionSettings::kMaxTimeout + 1}) {
        // One of the two timeouts is spoilt at a time, so the message must name the right one:
        // "conexão" or "consulta".
        for (const bool onConnect : {true, false}) {
            // SQLite needs no server, so the refusal can be tested on any machine.
            ConnectionSettings settings = demoSettings(Backend::SQLite, nullptr);
            (onConnect ? settings.connectTimeout : settings.queryTimeout) = seconds;
            Transaction sqlca;
            const Result<void> connected = sqlca.connect(settings, QString());
            ASSERT_FALSE(connected) << seconds;
            EXPECT_TRUE(connected.error().what.contains(
                QStringLiteral("o tempo limite de %1 deve ser de 1 a 3600 segundos, não %2")
                    .arg(onConnect ? QStringLiteral("conexão") : QStringLiteral("consulta"))
                    .arg(seconds)))
                << connected.error().toString().toStdString();
        }
    }
}

class QueryTimeoutTest : public ::testing::TestWithParam<Backend> {};

TEST_P(QueryTimeoutTest, AStatementLongerThanTheTimeoutFailsAndSaysSo) {
    FV_REQUIRE_PG(server);
    ConnectionSettings settings = demoSettings(GetParam(), &server);
    // The statement below sleeps for 3 seconds, which leaves 2 between the limit and its natural
    // end; a slow machine does not turn the failure into a success.
    settings.queryTimeout = 1;
    Transaction sqlca;
    const Result<void> connected = sqlca.connect(settings, server.password);
    ASSERT_TRUE(connected) << connected.error().toString().toStdString();
    const auto slow =
        SqlStatement::compile(QStringLiteral("t_slow"),
                              QStringLiteral("SELECT COUNT(*) FROM (SELECT pg_sleep(3)) AS s"), {});
    ASSERT_TRUE(slow);
    const Result<ResultSet> selected = sqlca.select(*slow, {}, {longType()});
    ASSERT_FALSE(selected);
    EXPECT_EQ(selected.error().where, QStringLiteral("t_slow"));
    // The singular "segundo" and the bracket after it are part of the check: the limit of 1 has
    // its own wording, and further text follows.
    EXPECT_TRUE(
        selected.error().what.contains(QStringLiteral("o servidor não respondeu em 1 segundo (")))
        << selected.error().toString().toStdString();
    // The session goes on.
    const Result<void> ran = sqlca.execRaw(QStringLiteral("SELECT 1"));
    // PostgreSQL refuses further statements in a transaction that has failed until it is rolled
    // back, so this passes only if the timeout left no such transaction open.
    EXPECT_TRUE(ran) << ran.error().toString().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Backends, QueryTimeoutTest, kServerBackends, paramName);

}  // namespace
