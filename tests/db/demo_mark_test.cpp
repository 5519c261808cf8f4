#include "backend_fixture.h"
#include "platform/host/host_context.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace fv {
namespace {

using namespace fv::test;

// The demo content on every backend: only the generated SQLite file is the demo database; the
// same rows loaded into a server are not.
class DemoMarkTest : public BackendTest {};

TEST_P(DemoMarkTest, OnlyTheGeneratedFileIsTheDemo) {
    EXPECT_EQ(sqlca.isDemo(), GetParam() == Backend::SQLite);
    sqlca.disconnect();
    EXPECT_FALSE(sqlca.isDemo());
}

// The hosts print with the demo mark on the demo database only, and without it once it is closed.
TEST_P(DemoMarkTest, OnlyTheDemoDatabasePrintsWithTheMark) {
    EXPECT_EQ(printLayoutOf(HostSettings{}, &sqlca).demoMark, GetParam() == Backend::SQLite);
    EXPECT_FALSE(printLayoutOf(HostSettings{}, nullptr).demoMark);
    sqlca.disconnect();
    EXPECT_FALSE(printLayoutOf(HostSettings{}, &sqlca).demoMark);
}

INSTANTIATE_TEST_SUITE_P(Backends, DemoMarkTest, kAllBackends, paramName);

TEST(DemoMark, AnotherSqliteFileIsNotTheDemo) {
    QTemporaryDir dir;
    ConnectionSettings settings;
    settings.file = dir.filePath(QStringLiteral("outro.db"));
    ASSERT_TRUE(QFile(settings.file).open(QIODevice::WriteOnly));
    Transaction sqlca;
    const Result<void> connected = sqlca.connect(settings, {});
    ASSERT_TRUE(connected) << connected.error().toString().toStdString();
    EXPECT_FALSE(sqlca.isDemo());
}

}  // namespace
}  // namespace fv
