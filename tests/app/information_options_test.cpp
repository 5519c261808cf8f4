#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace fv {
namespace {

struct Answer {
    // Stays -1 for a run that gave no usable exit code, so it can't be mistaken for success.
    int status = -1;
    QString out;
};

// A program run without any window system: no display and no Qt platform chosen.
Answer runWithoutDisplay(const QString &program, const QStringList &arguments) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Only the child's copy of the environment loses these variables; the test process keeps its
    // own.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    // The limit is 60 seconds. A program that can't be started or doesn't end in time yields the
    // default answer, status -1 with no output, which fails the checks instead of hanging the run.
    if (!process.waitForFinished(60000))
        return {};
    // exitCode() means something only after a normal exit, so a crash is reported as -1.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput())};
}

struct InformationCase {
    // Becomes the test name suffix, so it must be unique in the table and made of letters and
    // digits.
    const char *name;
    const char *program;
    const char *option;
    const char *firstLine;  // the answer begins with it
};

void PrintTo(const InformationCase &c, std::ostream *os) {
    *os << c.program << " " << c.option;
}

class InformationOptions : public ::testing::TestWithParam<InformationCase> {};

TEST_P(InformationOptions, AreAnsweredWithoutADisplay) {
    const InformationCase &c = GetParam();
    const Answer answer =
        runWithoutDisplay(QString::fromUtf8(c.program), {QString::fromLatin1(c.option)});
    EXPECT_EQ(answer.status, 0);
    // Only the start is compared. The version rows end in a newline, so a longer version string
    // wouldn't pass; the help rows leave the rest of the text free.
    EXPECT_TRUE(answer.out.startsWith(QString::fromUtf8(c.firstLine)))
        << answer.out.left(200).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Programs, InformationOptions,
    ::testing::Values(InformationCase{"DesktopVersion", FERROVANE_DESKTOP, "--version",
                                      "ferrovane " FERROVANE_VERSION "\n"},
                      InformationCase{"DesktopShortVersion", FERROVANE_DESKTOP, "-v",
                                      "ferrovane " FERROVANE_VERSION "\n"},
                      InformationCase{"DesktopHelp", FERROVANE_DESKTOP, "--help",
                                      "Uso: ferrovane [opções]"},
                      InformationCase{"CliVersion", FERROVANE_CLI, "--version",
                                      "ferrovane-cli " FERROVANE_VERSION "\n"},
                      InformationCase{"CliHelp", FERROVANE_CLI, "--help",
                                      "Uso: ferrovane-cli <comando> [opções]"}),
    [](const ::testing::TestParamInfo<InformationCase> &p) { return std::string(p.param.name); });

TEST(DesktopHelp, NamesTheOptionsAndTheFilesOfAnInstallation) {
    const Answer answer = runWithoutDisplay(QStringLiteral(FERROVANE_DESKTOP), {"--help"});
    for (const char *text : {"-h, --help", "-v, --version", "Arquivos:",
                             "~/.config/Ferrovane/Ferrovane.conf", "/usr/share/ferrovane/sql"})
        EXPECT_TRUE(answer.out.contains(QString::fromUtf8(text))) << text;
}

}  // namespace
}  // namespace fv
