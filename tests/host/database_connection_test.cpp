/*
 * Checks the text connectSqlca returns when a connection fails. One case gives SQLite a file under
 * a folder that does not exist, the other points PostgreSQL at a dead port. Each starts from its
 * own Transaction and expects the message to name the setting that led nowhere.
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
    const QString message = connectSqlca(sqlca, settings, QString());
    EXPECT_TRUE(message.startsWith(QStringLiteral("Não foi possível conectar")));
    EXPECT_TRUE(message.contains(settings.file));
    EXPECT_FALSE(sqlca.isConnected());
}

TEST(DatabaseConnection, AServerThatCannotBeReachedNeverShowsThePassword) {
    // Without the QPSQL plugin no attempt would reach the server at all, so the test is skipped
    // rather than failed on such a build.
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
    const QString message = connectSqlca(sqlca, settings, password);
    EXPECT_FALSE(message.isEmpty());
    EXPECT_TRUE(message.contains(QStringLiteral("127.0.0.1")));
    EXPECT_FALSE(message.contains(password));
}

}  // namespace
}  // namespace fv
