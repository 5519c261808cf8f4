#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// ferrovane-web stops on SIGTERM and SIGINT as asked, with status 0, instead of being killed.
class WebProgramStopTest : public ::testing::TestWithParam<int> {};

TEST_P(WebProgramStopTest, ExitsNormallyOnTheSignal) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QProcess web;
    web.start(QStringLiteral(FERROVANE_WEB),
              {QStringLiteral("--sqlite"), folder.filePath(QStringLiteral("banco.sqlite")),
               QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0")});
    ASSERT_TRUE(web.waitForStarted());
    // Listening once it says where.
    while (!web.canReadLine())
        ASSERT_TRUE(web.waitForReadyRead(30000)) << web.readAllStandardError().toStdString();
    EXPECT_TRUE(web.readLine().startsWith("ferrovane-web: http://127.0.0.1:"));
    ::kill(static_cast<pid_t>(web.processId()), GetParam());
    ASSERT_TRUE(web.waitForFinished(60000));
    EXPECT_EQ(web.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(web.exitCode(), 0) << web.readAllStandardError().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Signals, WebProgramStopTest, ::testing::Values(SIGTERM, SIGINT));

}  // namespace
