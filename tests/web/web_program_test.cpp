/*
 * Runs the built server as a child process and judges it from outside, by its output, exit code
 * and HTTP answers. Each server listens on port 0, so the system picks a free port, and the line
 * it prints once listening tells the test that it is ready. The print test reads the port from
 * that line, then speaks plain HTTP over blocking sockets: it opens a session, takes the form's
 * token, posts the print on a second thread and signals the server while the print runs.
 * Databases, settings and logs live in temporary folders declared before the process, so the
 * process is gone before its folder is removed.
 */
#include "demo/demo_data.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

#include <gtest/gtest.h>

#include <csignal>
#include <future>
#include <string>

namespace {

namespace asio = boost::asio;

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
    // A process ended by the signal's default action is reported as CrashExit, so this shows that
    // the program handled the signal. The exit code below has a meaning only after a normal exit.
    EXPECT_EQ(web.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(web.exitCode(), 0) << web.readAllStandardError().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Signals, WebProgramStopTest, ::testing::Values(SIGTERM, SIGINT));

// One request on a connection of its own, closed after the answer: what came back, empty when the
// connection closed without a byte of an answer.
std::string ask(quint16 port, const std::string &request) {
    // The context is never run, since each call on the socket blocks. A refused connection throws
    // from connect.
    asio::io_context io;
    asio::ip::tcp::socket socket(io);
    socket.connect({asio::ip::make_address("127.0.0.1"), port});
    asio::write(socket, asio::buffer(request));
    std::string answer;
    boost::system::error_code ended;  // the end of the stream, or a reset
    // Reads until the server closes. Passing the error code keeps the end of the stream from
    // throwing, and the bytes received before it stay in the answer.
    asio::read(socket, asio::dynamic_buffer(answer), ended);
    return answer;
}

// Connection: close is what ends the read in ask(); on a connection kept open it would go on
// waiting. An empty cookie leaves its header line out altogether.
std::string get(quint16 port, const std::string &target, const std::string &cookie = {}) {
    return ask(port, "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" +
                         (cookie.empty() ? "" : "Cookie: " + cookie + "\r\n") + "\r\n");
}

std::string headerValue(const std::string &answer, const std::string &name) {
    const QRegularExpression field(
        QStringLiteral("\r\n%1: ([^\r]*)\r\n").arg(QString::fromStdString(name)),
        QRegularExpression::CaseInsensitiveOption);
    // The cut keeps the CRLF that ends the last header, which the pattern needs, and leaves the
    // body out of the search. With no blank line, npos + 2 wraps to 1, so one character at most is
    // searched and the result is empty.
    return field.match(QString::fromStdString(answer.substr(0, answer.find("\r\n\r\n") + 2)))
        .captured(1)
        .toStdString();
}

// Skips the four bytes of the blank line. The body stays a std::string, so binary content such as
// a PDF keeps its exact size.
std::string bodyOf(const std::string &answer) {
    const std::size_t end = answer.find("\r\n\r\n");
    return end == std::string::npos ? std::string() : answer.substr(end + 4);
}

// A print of every form under way when SIGTERM comes: within the stop's grace it is answered
// whole; past it, it is cancelled (nothing printed) and its connection closed without an answer.
// Either way nothing is left in the server's temporary folder once it has stopped.
struct StopDuringPrint {
    const char *grace;
    bool answered;
};

// GoogleTest finds this by argument-dependent lookup and shows the case as its option instead of
// as raw bytes.
void PrintTo(const StopDuringPrint &c, std::ostream *out) {
    *out << "--stop-grace " << c.grace;
}

class WebProgramStopDuringPrintTest : public ::testing::TestWithParam<StopDuringPrint> {};

TEST_P(WebProgramStopDuringPrintTest, AnswersWholeOrNotAtAllAndLeavesNoFile) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString demo = folder.filePath(QStringLiteral("demo.sqlite"));
    ASSERT_TRUE(fv::generateDemoDatabase(demo, 1, false));
    // A subfolder of its own, so that the database and the log beside it aren't taken for
    // leftovers in the check at the end.
    const QString temporary = folder.filePath(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkpath(temporary));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), temporary);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.path());
    // Keeps the settings of whoever runs the test from changing the server's behaviour.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                       folder.filePath(QStringLiteral("config")));
    QProcess web;
    web.setProcessEnvironment(environment);
    // A line a request: kept in a file, where no unread pipe holds the server up.
    const QString logFile = folder.filePath(QStringLiteral("log"));
    web.setStandardErrorFile(logFile);
    web.start(QStringLiteral(FERROVANE_WEB),
              {QStringLiteral("--sqlite"), demo, QStringLiteral("--listen"),
               QStringLiteral("127.0.0.1:0"), QStringLiteral("--stop-grace"),
               QString::fromLatin1(GetParam().grace)});
    while (!web.canReadLine())
        ASSERT_TRUE(web.waitForReadyRead(30000));
    const QString said = QString::fromLatin1(web.readLine()).trimmed();
    const auto port =
        static_cast<quint16>(said.section(QLatin1Char(':'), -1).remove(u'/').toUInt());
    ASSERT_NE(port, 0) << said.toStdString();

    const std::string list =
        "/tela/w_con_tipo_responsab?selecao=1&cod_respons=7"
        "&data_ini=2000-01-01&data_fim_nenhuma=1&tipo_perfil=T";
    const std::string opened = get(port, list);
    const std::string setCookie = headerValue(opened, "Set-Cookie");
    // Only the name=value pair goes back to the server: "a=b; Path=/" becomes "a=b". The later
    // requests must carry it to stay in the same session.
    const std::string cookie = setCookie.substr(0, setCookie.find(';'));
    ASSERT_FALSE(cookie.empty()) << opened;
    const std::string question = get(port, list + "&acao=relatorio", cookie);
    // Captures the form's address and its csrf token. The pattern follows the markup exactly, so a
    // change in the order of the attributes or hidden fields makes it fail here.
    const QRegularExpressionMatch form =
        QRegularExpression(
            QStringLiteral("<form method=\"post\" action=\"([^\"]+)\"[^>]*><input "
                           "type=\"hidden\" name=\"acao\" value=\"relatorio\"><input "
                           "type=\"hidden\" name=\"csrf\" value=\"([0-9a-f]+)\">"))
            .match(QString::fromStdString(question));
    ASSERT_TRUE(form.hasMatch()) << question;
    const std::string body = "acao=relatorio&csrf=" + form.captured(2).toStdString();
    // A thread of its own, because ask() blocks until the connection closes. The lambda borrows
    // locals declared before the future; if an assertion returns early, the future's destructor
    // waits for the request, so they outlive it.
    std::future<std::string> printed = std::async(std::launch::async, [&] {
        // The address comes from an HTML attribute, so &amp; must become & again before it is
        // sent. The token is hexadecimal and needs no encoding in the body.
        return ask(port,
                   "POST " +
                       form.captured(1)
                           .replace(QStringLiteral("&amp;"), QStringLiteral("&"))
                           .toStdString() +
                       " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\nCookie: " + cookie +
                       "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                       std::to_string(body.size()) + "\r\n\r\n" + body);
    });
    // The signal once the print is laying out its forms.
    for (;;) {
        // Asked with the print's own cookie. An answer that isn't a JSON object reads as an empty
        // one, so it counts as not yet started and the loop asks again.
        const QJsonObject progress =
            QJsonDocument::fromJson(
                QByteArray::fromStdString(bodyOf(get(port, "/progresso", cookie))))
                .object();
        if (progress.value(QStringLiteral("ativo")).toBool() &&
            progress.value(QStringLiteral("feitos")).toInt() > 0)
            break;
        // Serves both as the 10 ms pause between polls and as the guard against a print that
        // finishes first, which would leave the signal nothing to interrupt.
        ASSERT_NE(printed.wait_for(std::chrono::milliseconds(10)), std::future_status::ready)
            << "the print ended before the signal";
    }
    ::kill(static_cast<pid_t>(web.processId()), SIGTERM);
    // Returns once the server has closed the print's connection, and rethrows here whatever ask()
    // threw on its thread.
    const std::string answer = printed.get();
    ASSERT_TRUE(web.waitForFinished(600000));
    QFile logged(logFile);
    ASSERT_TRUE(logged.open(QIODevice::ReadOnly));
    const QByteArray log = logged.readAll();
    EXPECT_EQ(web.exitCode(), 0) << log.toStdString();

    if (GetParam().answered) {
        EXPECT_EQ(answer.substr(0, 12), "HTTP/1.1 200") << answer.substr(0, 200);
        EXPECT_EQ(headerValue(answer, "Content-Type"), "application/pdf");
        const std::string pdf = bodyOf(answer);
        // Equal lengths show that the answer wasn't cut short on the way.
        EXPECT_EQ(std::to_string(pdf.size()), headerValue(answer, "Content-Length"));
        EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
        // The end marker must begin within the last 16 bytes. With a shorter body the subtraction
        // wraps to a huge position, find gives npos and the check fails.
        EXPECT_NE(pdf.find("%%EOF", pdf.size() - 16), std::string::npos);
    } else {
        EXPECT_EQ(answer, "") << answer.substr(0, 200);
        // An empty answer alone could also come from a print that ran to its end with nobody left
        // to receive it; the log tells the two apart.
        EXPECT_FALSE(log.contains("página(s) para")) << "the print was not cancelled:\n"
                                                     << log.toStdString();
    }
    QStringList left;
    // Hidden and System bring in dot files and special files such as sockets, which Files alone
    // would pass over. Folders themselves aren't listed.
    for (QDirIterator it(temporary, QDir::Files | QDir::Hidden | QDir::System,
                         QDirIterator::Subdirectories);
         it.hasNext();)
        left.append(it.next());
    EXPECT_EQ(left, QStringList());
}

INSTANTIATE_TEST_SUITE_P(Graces, WebProgramStopDuringPrintTest,
                         ::testing::Values(StopDuringPrint{"600", true},
                                           StopDuringPrint{"0", false}),
                         [](const ::testing::TestParamInfo<StopDuringPrint> &c) {
                             // Test names must be unique within the suite, so a third case would
                             // need a name built from more than this flag.
                             return c.param.answered ? "WithinTheGrace" : "PastTheGrace";
                         });

// Beyond loopback there is no TLS: refused unless --insecure-http says so, and then warned of.
TEST(WebProgramListenTest, AnAddressBeyondLoopbackNeedsInsecureHttpAndIsWarnedOf) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QStringList options{QStringLiteral("--sqlite"),
                              folder.filePath(QStringLiteral("banco.sqlite")),
                              QStringLiteral("--listen"), QStringLiteral("0.0.0.0:0")};
    QProcess refused;
    refused.start(QStringLiteral(FERROVANE_WEB), options);
    // No signal is sent: the program has to end by itself, before it serves anything.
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

// A session, login or stop setting out of range, from an option or from the stored settings, stops
// the program at start with what is wrong.
struct WrongSetting {
    QStringList options;
    QByteArray stored;  // the settings file's [web] group
    // A fragment to be found in the standard error output, compared as bytes, accents included.
    QByteArray told;
};

TEST(WebProgramSettingsTest, AWrongSessionOrLoginSettingIsRefusedAtStart) {
    // The numbers fall just outside their ranges, as 0 for 1 to 1440 and 3601 for 0 to 3600. In
    // the last case the first proxy is valid, so the message must name the second entry of the
    // list.
    const QList<WrongSetting> cases{
        {{QStringLiteral("--idle-timeout"), QStringLiteral("0")},
         {},
         "--idle-timeout espera um número inteiro de 1 a 1440"},
        {{QStringLiteral("--login-failures"), QStringLiteral("cinco")},
         {},
         "--login-failures espera um número inteiro de 1 a 1000"},
        {{QStringLiteral("--stop-grace"), QStringLiteral("3601")},
         {},
         "--stop-grace espera um número inteiro de 0 a 3600"},
        {{QStringLiteral("--trusted-proxy"), QStringLiteral("proxy.interno")},
         {},
         "o proxy confiável 'proxy.interno' não é um endereço IPv4 ou IPv6"},
        {{}, "loginWindow=0\n", "\"loginWindow\""},
        {{}, "trustedProxies=10.0.0.1, proxy\n", "o proxy confiável 'proxy' não é um endereço"},
    };
    for (const WrongSetting &c : cases) {
        // A new folder for each case, so no stored setting reaches the next one.
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("Ferrovane")));
        QFile conf(folder.filePath(QStringLiteral("Ferrovane/Ferrovane.conf")));
        ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
        conf.write("[web]\n" + c.stored);
        conf.close();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.path());
        // Points at a folder that is never created, so system-wide settings can't add to the case.
        environment.insert(QStringLiteral("XDG_CONFIG_DIRS"),
                           folder.filePath(QStringLiteral("site")));
        QProcess web;
        web.setProcessEnvironment(environment);
        web.start(
            QStringLiteral(FERROVANE_WEB),
            QStringList{QStringLiteral("--sqlite"), folder.filePath(QStringLiteral("banco.sqlite")),
                        QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0")} +
                c.options);
        // A server that accepted the setting would go on listening and fail here after a minute.
        ASSERT_TRUE(web.waitForFinished(60000));
        EXPECT_EQ(web.exitCode(), 2) << c.told.toStdString();
        const QByteArray error = web.readAllStandardError();
        EXPECT_TRUE(error.contains(c.told)) << error.toStdString();
    }
}

}  // namespace
