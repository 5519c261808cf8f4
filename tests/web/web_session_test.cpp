/*
 * Opens a session's connection on the fixture's database file and reads back, through an ordinary
 * select, the page cache size that SQLite reports for it.
 */
#include "platform/host/web/web_session.h"
#include "platform/db/statement.h"
#include "screens/screen_fixture.h"

#include <gtest/gtest.h>

namespace fv {
namespace {

class WebSessionConnectionTest : public ScreenFixture {};

// A session's SQLite connection keeps a small page cache, one of many in the server.
TEST_F(WebSessionConnectionTest, ASessionsSqliteConnectionKeepsASmallPageCache) {
    load(kLookups);
    ConnectionSettings settings;
    settings.file = db->file();
    Transaction sqlca;
    const Result<void> connected = connectSessionSqlca(sqlca, settings, QString());
    ASSERT_TRUE(connected) << connected.error().toString().toStdString();
    const Result<SqlStatement> pragma = SqlStatement::compile(
        QStringLiteral("t_cache"), QStringLiteral("PRAGMA dbo.cache_size"), {});
    ASSERT_TRUE(pragma);
    const Result<ResultSet> read = sqlca.select(*pragma, {}, {{ColumnType::Kind::Long}});
    ASSERT_TRUE(read) << read.error().toString().toStdString();
    ASSERT_EQ(read->rows.size(), 1u);
    EXPECT_EQ(read->rows[0][0], Value::integer(-kSessionPageCacheKiB));
}

}  // namespace
}  // namespace fv
