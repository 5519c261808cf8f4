// What ferrovane-cli starts for each command: query and demo-db neither load Qt's GUI, widgets,
// printing or the workbook writer nor start a GUI application; run does.

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace fv {
namespace {

// Runs the command-line program as a child process and judges from its exit and its output what it
// loads and starts. Both tests work through the environment they hand to runCli: one has the
// dynamic loader list the program's libraries, the other names a platform plugin that cannot be
// found. The defaults of Answer describe a run that did not finish.
struct Answer {
    bool exitedNormally = false;
    int status = -1;
    QString out;
    QString err;
};

Answer runCli(const QStringList &arguments, const QProcessEnvironment &env) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(FERROVANE_CLI), arguments);
    // A child that does not start, or runs past 60 seconds, gives the default Answer: status -1,
    // which fails a check for status 0.
    if (!process.waitForFinished(60000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit, process.exitCode(),
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// No Qt platform plugin of that name exists: a GUI application cannot start under it.
QProcessEnvironment withoutPlatform() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("ferrovane-none"));
    return env;
}

TEST(CliStartup, TheProgramLinksNeitherTheGuiNorTheWorkbookWriter) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With this variable set the loader prints the libraries and ends with status 0 before main
    // runs, so the program needs no arguments.
    env.insert(QStringLiteral("LD_TRACE_LOADED_OBJECTS"), QStringLiteral("1"));  // as ldd
    const Answer loaded = runCli({}, env);
    ASSERT_EQ(loaded.status, 0) << loaded.err.toStdString();
    EXPECT_TRUE(loaded.out.contains(QLatin1String("libQt6Core.so")));
    for (const char *library : {"libQt6Gui.so", "libQt6Widgets.so", "libQt6PrintSupport.so",
                                "libxlsxwriter.so", "libcups.so", "libferrovane-cli-ext.so"})
        EXPECT_FALSE(loaded.out.contains(QLatin1String(library))) << library;
}

TEST(CliStartup, QueryAndDemoDbStartNoGuiApplicationRunDoes) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString db = dir.filePath(QStringLiteral("demo.sqlite"));
    // The missing platform applies to demo-db too, and the query below reads the file made here.
    const Answer created = runCli({QStringLiteral("demo-db"), db}, withoutPlatform());
    ASSERT_EQ(created.status, 0) << created.err.toStdString();

    const Answer queried = runCli(
        {QStringLiteral("query"), QStringLiteral("--sqlite"), db, QStringLiteral("dddw_nom_uf")},
        withoutPlatform());
    EXPECT_EQ(queried.status, 0) << queried.err.toStdString();
    EXPECT_TRUE(queried.out.startsWith(QLatin1String("cod_uf\tnom_uf\n12\tACRE\n")))
        << queried.out.left(100).toStdString();

    const Answer ran = runCli(
        {QStringLiteral("run"), QStringLiteral("w_con_inativos"), QStringLiteral("--sqlite"), db},
        withoutPlatform());
    // Qt aborts when it finds no platform plugin. The exit code means nothing after a crash, so
    // the check accepts either an abnormal end or a nonzero status.
    EXPECT_FALSE(ran.exitedNormally && ran.status == 0);
    EXPECT_TRUE(ran.err.contains(QLatin1String("ferrovane-none"))) << ran.err.toStdString();
}

}  // namespace
}  // namespace fv
