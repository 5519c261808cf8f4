// ferrovane-web: the eight query screens as web pages, one session per browser.
#include "app/cli/chosen_connection.h"
#include "app/cli/command_line_words.h"
#include "app/web/web_screens.h"
#include "platform/host/desktop/settings_store.h"
#include "platform/host/log_format.h"
#include "platform/host/web/http_server.h"
#include "platform/host/web/web_app.h"
#include "platform/host/web/web_log.h"
#include "platform/host/workstation_locale.h"
#include "views/shipped_views.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QTextStream>
#include <QTimer>

#include <chrono>
#include <csignal>
#include <thread>

#include <malloc.h>
#include <pthread.h>

namespace {

const char kDescription[] =
    "Serve as telas de consulta como páginas web: cada navegador tem a sua sessão, com a sua\n"
    "conexão ao banco de dados e a sua linha de execução, aberta com a conexão das opções ou,\n"
    "sem elas, com a guardada pelo aplicativo desktop. Num servidor (PostgreSQL, ODBC) a\n"
    "sessão é o login do usuário no banco, com o seu nome e a sua senha; no SQLite não há\n"
    "login. Escuta só no endereço local (loopback) a menos que --insecure-http seja dado: o\n"
    "TLS é do proxy à frente dele.\n"
    "\n"
    "Exemplo:\n"
    "  ferrovane-web --sqlite demo.sqlite --listen 127.0.0.1:8080\n"
    "\n"
    "Saída: 2 para uma opção errada; 1 quando as definições de dados não carregam ou o\n"
    "endereço não pode ser escutado.";

// The most a stop may wait for the requests under way, in seconds.
constexpr int kMaxStopGrace = 3600;

// An address without IPv6 brackets, and its port. Port 0 leaves the choice of a free port to the
// system.
struct Listen {
    QString address;
    quint16 port = 0;
};

// Splits at the last colon, since an IPv6 address has colons of its own: "[::1]:8080" gives
// "[::1]" and 8080, and the brackets are then taken off. Text without a colon, or with nothing
// before it as in ":8080", gives nothing.
std::optional<Listen> parseListen(const QString &text) {
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0)
        return std::nullopt;
    bool ok = false;
    const uint port = text.mid(colon + 1).toUInt(&ok);
    QString address = text.left(colon);
    if (address.startsWith(QLatin1Char('[')) && address.endsWith(QLatin1Char(']')))
        address = address.mid(1, address.size() - 2);
    // toUInt() accepts numbers far above a port, so the range is checked before the cast to 16
    // bits, where 65536 would turn into 0.
    if (!ok || port > 65535 || !fv::ipAddress(address).valid)
        return std::nullopt;
    return Listen{address, static_cast<quint16>(port)};
}

// The sessions' and the login's settings: each option given in place of the stored setting.
struct WebOptions {
    QCommandLineOption idleTimeout{
        QStringLiteral("idle-timeout"),
        QStringLiteral("Minutos sem uso depois dos quais uma sessão termina e a sua conexão se "
                       "fecha (padrão: web/idleTimeout das configurações, ou 30)."),
        QStringLiteral("minutos")};
    QCommandLineOption loginFailures{
        QStringLiteral("login-failures"),
        QStringLiteral("Logins recusados de um endereço que o bloqueiam até o fim da janela "
                       "(padrão: web/loginFailures, ou 5)."),
        QStringLiteral("n")};
    QCommandLineOption loginWindow{
        QStringLiteral("login-window"),
        QStringLiteral("Minutos da janela dos logins recusados, contados do primeiro (padrão: "
                       "web/loginWindow, ou 5)."),
        QStringLiteral("minutos")};
    QCommandLineOption trustedProxy{
        QStringLiteral("trusted-proxy"),
        QStringLiteral("Endereço de um proxy de cujo X-Forwarded-For se toma o endereço do "
                       "cliente; uma vez para cada (padrão: web/trustedProxies, ou nenhum)."),
        QStringLiteral("endereço")};

    void addTo(QCommandLineParser &parser) const {
        parser.addOptions({idleTimeout, loginFailures, loginWindow, trustedProxy});
    }

    // Starts from the stored settings, lays the given options over them and checks the result.
    // Problems are gathered as text, and one is enough to return an error in place of the
    // settings, so values half changed along the way never reach the caller.
    fv::Result<fv::WebSettings> settings(const QCommandLineParser &parser,
                                         const fv::SettingsStore &store) const {
        QStringList problems;
        fv::WebSettings web = store.web(&problems);
        // A bad stored value ends the start here, before the options are looked at, even when an
        // option would have replaced it. The error names the settings file, since that is where
        // the user has to correct it.
        if (!problems.isEmpty())
            return fv::Error{
                {},
                QStringLiteral("%1 (%2)").arg(problems.join(QLatin1Char(' ')), store.fileName())};
        // Reads one whole-number option into *into. An option that was not given counts as success
        // and leaves the stored value alone; a value that is not a number or lies outside 1 to
        // most adds a problem and leaves *into as it was.
        const auto number = [&](const QCommandLineOption &option, int most, int *into) {
            if (!parser.isSet(option))
                return true;
            bool ok = false;
            const int value = parser.value(option).toInt(&ok);
            if (!ok || value < 1 || value > most) {
                problems.append(QStringLiteral("--%1 espera um número inteiro de 1 a %2")
                                    .arg(option.names().first())
                                    .arg(most));
                return false;
            }
            *into = value;
            return true;
        };
        // The two durations go through plain ints because the lambda writes an int. They start
        // with the stored minutes, so an option not given writes the same value back. The && chain
        // stops at the first bad number, so at most one of the three is reported at a time.
        int idle = static_cast<int>(web.idleTimeout.count());
        int window = static_cast<int>(web.loginWindow.count());
        if (number(idleTimeout, fv::WebSettings::kMaxMinutes, &idle) &&
            number(loginFailures, 1000, &web.loginFailures) &&
            number(loginWindow, fv::WebSettings::kMaxMinutes, &window)) {
            web.idleTimeout = std::chrono::minutes(idle);
            web.loginWindow = std::chrono::minutes(window);
        }
        // Proxies given on the command line replace the stored list as a whole; they are not added
        // to it.
        if (parser.isSet(trustedProxy))
            web.trustedProxies = parser.values(trustedProxy);
        // Checks the list that will be used, wherever it came from. Unlike the numbers above,
        // every bad address is reported, joined with "; ".
        for (const QString &address : web.trustedProxies) {
            if (!fv::ipAddress(address).valid)
                problems.append(
                    QStringLiteral("o proxy confiável '%1' não é um endereço IPv4 ou IPv6")
                        .arg(address));
        }
        if (!problems.isEmpty())
            return fv::Error{{}, problems.join(QStringLiteral("; "))};
        return web;
    }
};

// Returns the status it is given, so that main can report a problem and leave in one statement.
int fail(int status, const QString &message) {
    QTextStream(stderr) << "ferrovane-web: " << message << "\n";
    return status;
}

}  // namespace

int main(int argc, char *argv[]) {
    // SIGTERM and SIGINT are waited for by one thread (below), blocked in every other, which
    // inherit this mask: the first Qt starts among them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    // A blocked signal stays pending until sigwait() takes it. Left unblocked, its default action
    // would end the process at once, without the orderly stop at the end of main.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // As many malloc arenas as the server's I/O threads, not one for each session's thread: a page
    // is made on one thread and freed on another, and memory freed into a hundred arenas stays
    // held, so that the server would grow under a steady load.
    mallopt(M_ARENA_MAX, fv::HttpLimits{}.threads);
    fv::useLogFormat();
    // QGuiApplication loads a platform plugin in its constructor, and offscreen is the one that
    // needs no display. The variable must therefore be set before app is made; a value already in
    // the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Ferrovane"));
    QCoreApplication::setApplicationName(QStringLiteral("Ferrovane"));
    QCoreApplication::setApplicationVersion(QStringLiteral(FERROVANE_VERSION));
    fv::useWorkstationLocale();
    fv::cli::CommandLineWords words;
    // Installed before the parser is set up, since Qt looks up the texts of the help and version
    // options when they are added.
    QCoreApplication::installTranslator(&words);

    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(kDescription));
    parser.addHelpOption();
    parser.addVersionOption();
    const fv::cli::ConnectionOptions connection;
    connection.addTo(parser);
    const QCommandLineOption listen{
        QStringLiteral("listen"),
        QStringLiteral("Endereço e porta a escutar (padrão "
                       "127.0.0.1:8080; porta 0: qualquer porta livre)."),
        QStringLiteral("endereço:porta"), QStringLiteral("127.0.0.1:8080")};
    const QCommandLineOption insecureHttp{
        QStringLiteral("insecure-http"),
        QStringLiteral("Escutar num endereço que não é o local, sem TLS.")};
    const QCommandLineOption maxSessions{QStringLiteral("max-sessions"),
                                         QStringLiteral("Sessões de navegador atendidas ao "
                                                        "mesmo tempo (padrão 32)."),
                                         QStringLiteral("n"), QStringLiteral("32")};
    const QCommandLineOption bitmaps{QStringLiteral("bitmaps"),
                                     QStringLiteral("Pasta das imagens dos relatórios (padrão: "
                                                    "a das configurações)."),
                                     QStringLiteral("pasta")};
    const QCommandLineOption stopGrace{
        QStringLiteral("stop-grace"),
        QStringLiteral("Segundos que uma parada (SIGTERM) espera os pedidos em andamento antes de "
                       "cancelar a impressão que ainda corre (padrão 30)."),
        QStringLiteral("segundos"), QStringLiteral("30")};
    parser.addOptions({listen, insecureHttp, maxSessions, bitmaps, stopGrace});
    const WebOptions webOptions;
    webOptions.addTo(parser);
    // Ends the program by itself for --help, --version and options it does not know, so the lines
    // below only deal with the values of known options.
    parser.process(app);

    const std::optional<Listen> where = parseListen(parser.value(listen));
    if (!where)
        return fail(
            2,
            QStringLiteral("--listen espera endereço:porta, não '%1'").arg(parser.value(listen)));
    // Anything but a loopback address counts as remote, which needs --insecure-http here and
    // prints a warning once the server listens.
    const bool remote = !fv::ipAddress(where->address).loopback;
    if (remote && !parser.isSet(insecureHttp))
        return fail(2, QStringLiteral("%1 não é um endereço local e aqui não há TLS: "
                                      "escute no endereço local atrás do proxy com TLS, ou dê "
                                      "--insecure-http para servi-lo assim mesmo")
                           .arg(where->address));
    bool ok = false;
    // toInt() sets ok on each call, so the one variable serves both numbers. An empty or malformed
    // value gives 0 with ok false, which is why ok is tested as well as the range.
    const int sessions = parser.value(maxSessions).toInt(&ok);
    if (!ok || sessions < 1)
        return fail(2, QStringLiteral("--max-sessions espera um número inteiro a partir de 1"));
    const int grace = parser.value(stopGrace).toInt(&ok);
    // Zero is allowed, unlike for the sessions: a stop then gives the requests under way no time.
    // The upper limit bounds how long a stop can take.
    if (!ok || grace < 0 || grace > kMaxStopGrace)
        return fail(
            2,
            QStringLiteral("--stop-grace espera um número inteiro de 0 a %1").arg(kMaxStopGrace));

    fv::SettingsStore store;
    // Connection and settings are checked before the views load and before the port is opened, so
    // a wrong option ends with status 2 and nothing has started listening.
    const fv::Result<fv::ConnectionSettings> chosen =
        fv::cli::chosenConnection(connection, parser, store);
    if (!chosen)
        return fail(2, chosen.error().toString());
    const fv::Result<fv::WebSettings> webSettings = webOptions.settings(parser, store);
    if (!webSettings)
        return fail(2, webSettings.error().toString());
    fv::ViewRegistry views;
    if (const fv::Result<void> loaded = fv::loadShippedViews(views); !loaded)
        return fail(1, loaded.error().toString());

    fv::WebAppSettings settings;
    settings.screens = fv::web::shippedWebScreens();
    settings.connection = *chosen;
    settings.healthPassword = fv::passwordFromEnvironment(*chosen);
    settings.host = store.host();
    // The folder on the command line wins over the stored one, so it is set after the host
    // settings are copied from the store.
    if (parser.isSet(bitmaps))
        settings.host.bitmapFolder = parser.value(bitmaps);
    settings.maxSessions = sessions;
    settings.web = *webSettings;
    // Declared before the timer and the server, whose callbacks hold a reference to it; locals are
    // destroyed in reverse order, so both are gone before web is.
    fv::WebApp web(views, settings);
    // An idle session's connection closes within a minute of its timeout, with no request; the
    // pages freed meanwhile go back to the system.
    QTimer idle;
    QObject::connect(&idle, &QTimer::timeout, [&web] {
        web.endIdleSessions();
        malloc_trim(0);
    });
    // The timer fires from the event loop, so nothing is swept before app.exec() runs. The
    // one-minute step is also how late a session can end after its timeout.
    idle.start(std::chrono::minutes(1));
    fv::HttpServer server(
        {},
        [&web](const fv::HttpRequest &request, fv::HttpReply reply) {
            web.handle(request, std::move(reply));
        },
        [](const QString &line) { qCWarning(fv::lcWeb).noquote() << line; },
        [](const fv::HttpRequest &request, int status, std::chrono::milliseconds took) {
            // The server reports how long the request took, not when it came, so the arrival is
            // counted back from now: a request logged at 12:00:05.250 after 250 ms came at
            // 12:00:05.000.
            const QDateTime came = QDateTime::currentDateTimeUtc().addMSecs(-took.count());
            qCInfo(fv::lcWeb).noquote() << fv::requestLogLine(came, request, status, took);
        });
    // Listening starts before anything is printed, so the address line below appears only when the
    // port is really open.
    if (const fv::Result<void> started = server.start(where->address, where->port); !started)
        return fail(1, started.error().toString());
    if (remote)
        QTextStream(stderr) << "ferrovane-web: aviso: " << where->address
                            << (settings.connection.needsPassword()
                                    ? " não é um endereço local e as páginas vão sem TLS: quem "
                                      "escuta a rede lê as senhas do login e as telas\n"
                                    : " não é um endereço local e as páginas vão sem TLS e sem "
                                      "login: quem alcança o servidor lê as telas e o que passa "
                                      "na rede\n");
    QTextStream(stdout) << "ferrovane-web: http://"
                        << (where->address.contains(QLatin1Char(':'))
                                ? QLatin1Char('[') + where->address + QLatin1Char(']')
                                : where->address)
                        << ":" << server.port() << "/" << Qt::endl;
    // Started after the mask is set, so this thread inherits the blocked signals that sigwait()
    // requires. It must not touch the application from here, so the quit is queued to the thread
    // that runs the event loop.
    std::thread stopper([&stopSignals] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    });
    const int status = app.exec();
    // A std::thread that is still joinable when destroyed ends the program, so it is joined here;
    // after posting the quit it has nothing left to do.
    stopper.join();
    // The requests under way are answered (a print's file sent and removed) for the grace; a
    // print still running is then cancelled, which removes its file, before the sessions and
    // their folders go.
    server.stop(std::chrono::seconds(grace));
    web.cancelTasks();
    return status;
}
