/*
 * Makes connections that must fail and checks the text the user would read. Each test fills a
 * ConnectionSettings, hands it to connect with the password as a separate argument, and inspects
 * the returned error. The message is one Portuguese sentence holding settings.describe(), a line
 * break, then the details.
 */
#include "platform/host/database_connection.h"

#include "platform/db/transaction.h"

#include <QSqlDatabase>

#include <gtest/gtest.h>

namespace fv {
namespace {

TEST(DatabaseConnection, AMissingFileIsNamedInTheMessage) {
    Transaction sqlca;
    ConnectionSettings settings;
    settings.backend = ConnectionSettings::Backend::SQLite;
    settings.file = QStringLiteral("/nao/existe/ferrovane.db");
    const Result<void> connected = sqlca.connect(settings, QString());
    ASSERT_FALSE(connected);
    const QString message = connected.error().toString();
    EXPECT_TRUE(
        message.startsWith(QStringLiteral("Não foi possível conectar ao banco de dados (%1).\n")
                               .arg(settings.describe())))
        << message.toStdString();
    EXPECT_TRUE(message.contains(settings.file));
    // Counting over the whole message shows that the sentence is not wrapped around itself on the
    // way up, which startsWith alone would let through.
    EXPECT_EQ(message.count(QStringLiteral("conectar")), 1) << message.toStdString();
    EXPECT_FALSE(sqlca.isConnected());
}

TEST(DatabaseConnection, AServerThatCannotBeReachedNeverShowsThePassword) {
    // Without the plugin the attempt would fail before any server is tried, so the test is
    // skipped, not passed.
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
        GTEST_SKIP() << "no PostgreSQL driver";
    Transaction sqlca;
    ConnectionSettings settings;
    settings.backend = ConnectionSettings::Backend::PostgreSQL;
    settings.host = QStringLiteral("127.0.0.1");
    settings.port = 1;  // nothing listens there
    settings.database = QStringLiteral("ferrovane");
    settings.user = QStringLiteral("auditoria");
    const QString password = QStringLiteral("s3gredo-da-auditoria");
    const Result<void> connected = sqlca.connect(settings, password);
    ASSERT_FALSE(connected);
    const QString message = connected.error().toString();
    EXPECT_TRUE(message.contains(QStringLiteral("127.0.0.1")));
    EXPECT_FALSE(message.contains(password));
    // the sentence once, then the driver's own words
    EXPECT_TRUE(
        message.startsWith(QStringLiteral("Não foi possível conectar ao banco de dados (%1).\n")
                               .arg(settings.describe())))
        << message.toStdString();
    // Leaving out the first letter lets the count catch both "conectar" and "Conectar".
    EXPECT_EQ(message.count(QStringLiteral("onectar")), 1) << message.toStdString();
}

}  // namespace
}  // namespace fv
