#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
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

// Beyond loopback there is no TLS: refused unless --insecure-http says so, and then warned of.
TEST(WebProgramListenTest, AnAddressBeyondLoopbackNeedsInsecureHttpAndIsWarnedOf) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QStringList options{QStringLiteral("--sqlite"),
                              folder.filePath(QStringLiteral("banco.sqlite")),
                              QStringLiteral("--listen"), QStringLiteral("0.0.0.0:0")};
    QProcess refused;
    refused.start(QStringLiteral(FERROVANE_WEB), options);
    ASSERT_TRUE(refused.waitForFinished(60000));
    EXPECT_EQ(refused.exitCode(), 2);
    EXPECT_TRUE(refused.readAllStandardError().contains("--insecure-http"));

    QProcess warned;
    warned.start(QStringLiteral(FERROVANE_WEB), options + QStringList{"--insecure-http"});
    while (!warned.canReadLine())
        ASSERT_TRUE(warned.waitForReadyRead(30000)) << warned.readAllStandardError().toStdString();
    EXPECT_TRUE(warned.readLine().startsWith("ferrovane-web: http://0.0.0.0:"));
    ::kill(static_cast<pid_t>(warned.processId()), SIGTERM);
    ASSERT_TRUE(warned.waitForFinished(60000));
    EXPECT_TRUE(
        warned.readAllStandardError().contains("ferrovane-web: aviso: 0.0.0.0 não é um "
                                               "endereço local"));
}

// A session or login setting out of range, from an option or from the stored settings, stops the
// program at start with what is wrong.
struct WrongSetting {
    QStringList options;
    QByteArray stored;  // the settings file's [web] group
    QByteArray told;
};

TEST(WebProgramSettingsTest, AWrongSessionOrLoginSettingIsRefusedAtStart) {
    const QList<WrongSetting> cases{
        {{QStringLiteral("--idle-timeout"), QStringLiteral("0")},
         {},
         "--idle-timeout espera um número inteiro de 1 a 1440"},
        {{QStringLiteral("--login-failures"), QStringLiteral("cinco")},
         {},
         "--login-failures espera um número inteiro de 1 a 1000"},
        {{QStringLiteral("--trusted-proxy"), QStringLiteral("proxy.interno")},
         {},
         "o proxy confiável 'proxy.interno' não é um endereço IPv4 ou IPv6"},
        {{}, "loginWindow=0\n", "\"loginWindow\""},
        {{}, "trustedProxies=10.0.0.1, proxy\n", "o proxy confiável 'proxy' não é um endereço"},
    };
    for (const WrongSetting &c : cases) {
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("Ferrovane")));
        QFile conf(folder.filePath(QStringLiteral("Ferrovane/Ferrovane.conf")));
        ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
        conf.write("[web]\n" + c.stored);
        conf.close();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.path());
        environment.insert(QStringLiteral("XDG_CONFIG_DIRS"),
                           folder.filePath(QStringLiteral("site")));
        QProcess web;
        web.setProcessEnvironment(environment);
        web.start(
            QStringLiteral(FERROVANE_WEB),
            QStringList{QStringLiteral("--sqlite"), folder.filePath(QStringLiteral("banco.sqlite")),
                        QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0")} +
                c.options);
        ASSERT_TRUE(web.waitForFinished(60000));
        EXPECT_EQ(web.exitCode(), 2) << c.told.toStdString();
        const QByteArray error = web.readAllStandardError();
        EXPECT_TRUE(error.contains(c.told)) << error.toStdString();
    }
}

}  // namespace
