#include "platform/db/odbc_driver.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

namespace fv {
namespace {

QString tmpPath(const QString &name) {
    return QDir(QStringLiteral("/tmp")).filePath(name);
}

void touch(const QString &name) {
    QFile file(tmpPath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
}

// psqlODBC names its log after the program when it finds the name, after the user alone
// otherwise; both are this process's, another pid's is not, nor one that was there before.
TEST(PsqlOdbcLogsTest, RemovesTheDriverLogsThisProcessWroteSinceAndNoOther) {
    const QString user = QString::fromLocal8Bit(getpwuid(getuid())->pw_name);
    const qint64 pid = QCoreApplication::applicationPid();
    const QString ours = QStringLiteral("%1%2.log").arg(user).arg(pid);
    const QString before = QStringLiteral("mylog_") + ours;
    touch(before);
    const PsqlOdbcLogs logs;
    const struct {
        QString name;
        bool removed;
    } cases[] = {
        {QStringLiteral("psqlodbc_test_db_") + ours, true},
        {QStringLiteral("psqlodbc_") + ours, true},
        {QStringLiteral("mylog_test_db_") + ours, true},
        {QStringLiteral("psqlodbc_%1%2.log").arg(user).arg(pid * 10 + 1), false},
        {QStringLiteral("psqlodbc_%1%2.log").arg(user, QString::number(pid).mid(1)), false},
    };
    for (const auto &c : cases)
        touch(c.name);
    logs.removeNew();
    for (const auto &c : cases) {
        EXPECT_EQ(QFile::exists(tmpPath(c.name)), !c.removed) << c.name.toStdString();
        QFile::remove(tmpPath(c.name));
    }
    EXPECT_TRUE(QFile::exists(tmpPath(before)));
    QFile::remove(tmpPath(before));
}

}  // namespace
}  // namespace fv
