// The web pages on a server database: each session is its user's own login.
#include "app/web/web_screens.h"
#include "db/db_test_support.h"
#include "platform/host/web/web_app.h"
#include "support/listening_socket.h"
#include "support/qt_application.h"
#include "views/shipped_views.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QRegularExpression>
#include <QUuid>

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace fv {
namespace {

using namespace std::chrono_literals;
using test::PgAdmin;
using test::PgServer;

// The same text answers a wrong password, an unknown user and a database out of reach, so the page
// does not tell which one it was.
const QString kRefused = QStringLiteral(
    "Não foi possível entrar: confira o usuário e a senha. Se estiverem certos, o banco de dados "
    "pode estar fora do ar; tente de novo mais tarde.");
// Expected when a browser still sends the id of a session that was logged out, left idle or
// replaced by a new login.
const QString kEnded = QStringLiteral(
    "A sua sessão terminou (por saída, por inatividade ou porque o servidor "
    "reiniciou): entre de novo.");
// Expected only on the request after the one that met the broken connection, which gets the
// database's own message instead.
const QString kLost = QStringLiteral(
    "A conexão da sua sessão com o banco de dados se perdeu, e a senha não fica "
    "guardada para refazê-la: entre de novo.");

// Two login roles named after this process: a reader of dbo, and one that may connect and
// reach the schema but read none of its tables. Dropped at the end.
class Roles {
  public:
    // Creates both roles with one random password. The first statement that fails leaves its
    // message in m_error, so a test must assert that error() is empty before it logs in with
    // either role.
    explicit Roles(const PgServer &server)
        : m_admin(server),
          m_database(server.database),
          m_reader(QStringLiteral("fv_web_leitor_%1").arg(QCoreApplication::applicationPid())),
          m_unread(QStringLiteral("fv_web_sem_select_%1").arg(QCoreApplication::applicationPid())),
          m_password(QUuid::createUuid().toString(QUuid::Id128)) {
        // Lives until the constructor returns, so it spans the drop, the role creation and the
        // grants alike.
        const test::GrantTurn turn(m_admin);
        drop();  // left by a run that was killed
        for (const QString &role : {m_reader, m_unread}) {
            for (const QString &sql : {
                     QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(role, m_password),
                     QStringLiteral("GRANT CONNECT ON DATABASE %1 TO %2")
                         .arg(server.database, role),
                     QStringLiteral("GRANT USAGE ON SCHEMA dbo TO %1").arg(role),
                 }) {
                // The object still counts as constructed after this return, so the destructor runs
                // and drops whatever was already created.
                if (!m_admin.exec(sql, &m_error))
                    return;
            }
        }
        // This grant is the only difference between the two roles. It reaches the tables that
        // exist now, not those created later.
        m_admin.exec(QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA dbo TO %1").arg(m_reader),
                     &m_error);
    }
    // The fixture's app outlives a Roles declared in a test body, so sessions of these roles may
    // still be open here; drop() ends them first.
    ~Roles() {
        const test::GrantTurn turn(m_admin);
        drop();
    }
    // A copy would drop the roles while the other object still relied on them.
    Roles(const Roles &) = delete;
    Roles &operator=(const Roles &) = delete;

    const QString &reader() const { return m_reader; }
    const QString &unread() const { return m_unread; }
    const QString &password() const { return m_password; }
    const QString &error() const { return m_error; }

    // How many server sessions role has open, once those closing have gone (waited for, up to
    // a limit, as a backend leaves the server's list a moment after its client hung up).
    int sessions(const QString &role, int expected) const {
        // Asks up to 200 times with 50 ms between, about ten seconds in all, and returns as soon
        // as the count is the expected one. On giving up it returns the last count, so the
        // caller's comparison fails with the real number.
        int count = -1;
        for (int tries = 0; tries < 200; ++tries) {
            QString error;
            // A query that fails counts as -1, which matches no expected count: without it, an
            // error could pass for "no session left".
            count = m_admin
                        .value(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE "
                                              "usename = '%1'")
                                   .arg(role),
                               &error)
                        .value_or(QStringLiteral("-1"))
                        .toInt();
            if (count == expected)
                break;
            std::this_thread::sleep_for(50ms);
        }
        return count;
    }
    // Ends every server session of role, as an administrator or a restart would.
    bool terminate(const QString &role, QString *error) const {
        // The server only signals the backends here and does not wait for them to leave. A caller
        // that needs them gone calls sessions(role, 0) afterwards.
        return m_admin.exec(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                           "WHERE usename = '%1'")
                                .arg(role),
                            error);
    }

  private:
    void drop() const {
        QString ignored;
        // The REVOKE statements below fail for a role that does not exist, so a first run with no
        // reader role leaves here. A failed query is taken the same way, as no role found.
        if (m_admin
                .value(QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = '%1'").arg(m_reader),
                       &ignored)
                .value_or(QString())
                .isEmpty())
            return;
        for (const QString &role : {m_reader, m_unread}) {
            terminate(role, &ignored);
            // PostgreSQL refuses to drop a role that still holds privileges, so the revokes come
            // before the DROP. Errors are ignored because the second role may be missing when the
            // setup stopped halfway.
            for (const QString &sql : {
                     QStringLiteral("REVOKE ALL ON ALL TABLES IN SCHEMA dbo FROM %1").arg(role),
                     QStringLiteral("REVOKE ALL ON SCHEMA dbo FROM %1").arg(role),
                     QStringLiteral("REVOKE ALL ON DATABASE %1 FROM %2").arg(m_database, role),
                     QStringLiteral("DROP ROLE IF EXISTS %1").arg(role),
                 })
                m_admin.exec(sql, &ignored);
        }
    }

    PgAdmin m_admin;
    QString m_database, m_reader, m_unread, m_password, m_error;
};

// A browser: its cookies, kept as the server sets and clears them.
struct Browser {
    // Name to value, without the attributes the server sent along. A test may insert an id by hand
    // to act as a browser that kept an old cookie.
    QMap<QByteArray, QByteArray> cookies;
    // The peer address the app sees for the request; the lockout tests change it to act as another
    // machine or as a proxy.
    QString address = QStringLiteral("192.0.2.10");
    // Sent as the X-Forwarded-For header, or not sent at all when empty.
    QByteArray forwardedFor;

    // Hands one request straight to the app, with no socket between, and applies the cookies of
    // the answer before returning. The next call therefore sends what this one was given, which
    // the login needs between its GET and its POST.
    HttpResponse ask(WebApp &app, const QByteArray &method, const QByteArray &target,
                     const QByteArray &body = {}) {
        HttpRequest request{method, target, {}, body, address};
        QByteArrayList pairs;
        for (auto it = cookies.cbegin(); it != cookies.cend(); ++it)
            pairs.append(it.key() + '=' + it.value());
        if (!pairs.isEmpty())
            request.headers.insert("cookie", pairs.join("; "));
        if (!forwardedFor.isEmpty())
            request.headers.insert("x-forwarded-for", forwardedFor);
        HttpResponse response = app.handle(request);
        for (const auto &[name, value] : response.headers) {
            if (name != "Set-Cookie")
                continue;
            // Only the part before the first semicolon is the cookie: "a=b=c; Path=/" gives the
            // name a and the value b=c, as the name ends at the first equals sign.
            const QByteArray pair = value.split(';').first();
            const QByteArray key = pair.left(pair.indexOf('='));
            // The server clears a cookie by sending it with no lifetime left. Removing it here
            // lets the tests see a logout as a missing key.
            if (value.contains("Max-Age=0"))
                cookies.remove(key);
            else
                cookies.insert(key, pair.mid(key.size() + 1));
        }
        return response;
    }
};

// Takes the hidden form field's value from the page. A page without the field gives an empty
// token, and a POST made with it is refused, so a missing form shows up as a 403 later in the
// test.
QByteArray tokenOf(const HttpResponse &page) {
    static const QRegularExpression re(QStringLiteral("name=\"csrf\" value=\"([0-9a-f]+)\""));
    return re.match(QString::fromUtf8(page.body)).captured(1).toLatin1();
}

// Gives the first header of that name, compared by exact case, so name must be spelled as the app
// writes it. A missing header and an empty one both give an empty result.
QByteArray headerOf(const HttpResponse &response, const QByteArray &name) {
    for (const auto &[n, value] : response.headers) {
        if (n == name)
            return value;
    }
    return {};
}

QString text(const HttpResponse &response) {
    return QString::fromUtf8(response.body);
}

// The web pages over a PostgreSQL place (the test server's, or a port where nothing listens),
// with a clock the test moves.
class WebLoginTest : public ::testing::Test {
  protected:
    // Only the views are loaded here: each test calls start() itself, as it chooses the database
    // place and the trusted proxies. Before that app is null.
    void SetUp() override { ASSERT_TRUE(loadShippedViews(views)); }

    void start(const ConnectionSettings &connection, const QStringList &trustedProxies = {}) {
        WebAppSettings settings;
        settings.screens = web::shippedWebScreens();
        settings.connection = connection;
        settings.web.trustedProxies = trustedProxies;
        // The clock reads now at every call, so a test moves the app's time just by assigning to
        // the member, with no need to start the app again.
        settings.clock = [this] { return now; };
        app = std::make_unique<WebApp>(views, settings);
    }
    // No user or password is set: those come from the login form, and each session connects with
    // its own.
    void start(const PgServer &server) {
        ConnectionSettings connection;
        connection.backend = ConnectionSettings::Backend::PostgreSQL;
        connection.host = server.host;
        connection.port = server.port;
        connection.database = server.database;
        start(connection);
    }
    // A PostgreSQL place where nothing answers: every login fails at once.
    void startUnreachable(const QStringList &trustedProxies = {}) {
        // Logins that must fail need no test server this way. A refused connection gets the same
        // 403 and text as a wrong password, and it counts towards the lockout too.
        ConnectionSettings connection;
        connection.backend = ConnectionSettings::Backend::PostgreSQL;
        connection.host = QStringLiteral("127.0.0.1");
        connection.port = 1;
        connection.database = QStringLiteral("nenhum");
        connection.connectTimeout = 1;
        start(connection, trustedProxies);
    }

    // The login page's form, filled and sent.
    HttpResponse logIn(Browser &browser, const QString &user, const QString &password) {
        // The form is fetched first because the POST needs both its token and the cookie that came
        // with the page. The token belongs to this browser, so one browser's token does not serve
        // another.
        const QByteArray csrf = tokenOf(browser.ask(*app, "GET", "/entrar"));
        // User and password are percent-encoded so that a character such as & or + in them does
        // not split or change the form's fields. The token is plain hexadecimal, and the
        // destination is a slash already encoded.
        return browser.ask(*app, "POST", "/entrar",
                           "csrf=" + csrf +
                               "&destino=%2F&usuario=" + QUrl::toPercentEncoding(user) +
                               "&senha=" + QUrl::toPercentEncoding(password));
    }

    // Members are destroyed in reverse order, so app goes first, while the views it was given and
    // the time its clock reads still exist.
    ViewRegistry views;
    std::chrono::system_clock::time_point now = std::chrono::system_clock::now();
    std::unique_ptr<WebApp> app;
};

TEST_F(WebLoginTest, AWrongPasswordAndAnUnknownUserAreRefusedAlike) {
    FV_REQUIRE_PG(server);
    const Roles roles(server);
    ASSERT_TRUE(roles.error().isEmpty()) << roles.error().toStdString();
    start(server);
    Browser browser;
    // Without a session, a screen's address answers with the login form and none of its data.
    const HttpResponse page = browser.ask(*app, "GET", "/tela/w_con_inativos");
    EXPECT_TRUE(text(page).contains(QStringLiteral("<input type=\"password\" id=\"senha\"")))
        << page.body.toStdString();
    EXPECT_FALSE(text(page).contains(QStringLiteral("<table")));
    QStringList bodies;
    for (const QString &user : {roles.reader(), roles.reader() + QStringLiteral("_nao_existe")}) {
        const HttpResponse refused = logIn(browser, user, QStringLiteral("errada"));
        EXPECT_EQ(refused.status, 403);
        EXPECT_TRUE(text(refused).contains(kRefused)) << refused.body.toStdString();
        EXPECT_FALSE(browser.cookies.contains("fv_sessao"));
        bodies.append(text(refused));
    }
    // The bodies are compared whole: any difference between them would tell a stranger which users
    // exist.
    EXPECT_EQ(bodies.at(0), bodies.at(1));
    EXPECT_EQ(roles.sessions(roles.reader(), 0), 0);
}

// What the program logs while a test runs.
QStringList logged;
// Qt takes a plain function as message handler, which cannot carry a list of its own; hence the
// one at namespace scope, cleared before use.
void keepMessage(QtMsgType, const QMessageLogContext &, const QString &message) {
    logged.append(message);
}

class WebLoginBackendTest : public WebLoginTest,
                            public ::testing::WithParamInterface<test::Backend> {};

TEST_P(WebLoginBackendTest, TheSessionConnectsAsTheUserWithNoPasswordLogged) {
    FV_REQUIRE_PG(server);
    const Roles roles(server);
    ASSERT_TRUE(roles.error().isEmpty()) << roles.error().toStdString();
    ConnectionSettings connection = test::demoSettings(GetParam(), &server);
    // With a user left in the settings, the list could be read under that login and the test would
    // still pass.
    connection.user.clear();
    start(connection);
    // Random, so finding it in a log line can only mean that the password was logged.
    const QString wrong = QUuid::createUuid().toString(QUuid::Id128);
    logged.clear();
    // The handler is in place for the three requests alone, and their results are kept to be
    // checked after it is put back. An ASSERT that failed in between would return from the test
    // and leave it installed for the tests that follow.
    const QtMessageHandler before = qInstallMessageHandler(keepMessage);
    Browser browser;
    const int refused = logIn(browser, roles.reader(), wrong).status;
    const int in = logIn(browser, roles.reader(), roles.password()).status;
    const HttpResponse list = browser.ask(*app, "GET", "/tela/w_con_inativos");
    qInstallMessageHandler(before);
    EXPECT_EQ(refused, 403);
    EXPECT_EQ(in, 303);
    EXPECT_TRUE(text(list).contains("<table")) << list.body.toStdString();
    EXPECT_EQ(roles.sessions(roles.reader(), 1), 1);
    // With nothing logged, the loop below would pass without having checked a line.
    EXPECT_FALSE(logged.isEmpty());
    for (const QString &line : logged) {
        EXPECT_FALSE(line.contains(wrong)) << line.toStdString();
        EXPECT_FALSE(line.contains(roles.password())) << line.toStdString();
    }
}

// Names each case after its backend, so a failure report says which driver it was.
std::string backendParam(const ::testing::TestParamInfo<test::Backend> &param) {
    return test::backendName(param.param).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Backends, WebLoginBackendTest,
                         ::testing::Values(test::Backend::PostgreSQL, test::Backend::ODBC),
                         backendParam);

TEST_F(WebLoginTest, ALoginGetsANewSessionIdAndTheOldOneStopsWorking) {
    FV_REQUIRE_PG(server);
    const Roles roles(server);
    ASSERT_TRUE(roles.error().isEmpty()) << roles.error().toStdString();
    start(server);
    Browser browser;
    const HttpResponse in = logIn(browser, roles.reader(), roles.password());
    ASSERT_EQ(in.status, 303) << in.body.toStdString();
    EXPECT_EQ(headerOf(in, "Location"), "/");
    // The cookie that tied the login form to the browser has served its purpose and is cleared
    // along with the login.
    EXPECT_FALSE(browser.cookies.contains("fv_entrada"));
    const QByteArray first = browser.cookies.value("fv_sessao");
    ASSERT_FALSE(first.isEmpty());
    EXPECT_TRUE(text(browser.ask(*app, "GET", "/tela/w_con_inativos")).contains("<table"));

    // The same browser logs in again, with the first id still in its cookie.
    ASSERT_EQ(logIn(browser, roles.reader(), roles.password()).status, 303);
    const QByteArray second = browser.cookies.value("fv_sessao");
    EXPECT_NE(second, first);
    EXPECT_TRUE(text(browser.ask(*app, "GET", "/tela/w_con_inativos")).contains("<table"));
    // A second browser presents the first id, because the jar of the one that logged in again now
    // holds the new one.
    Browser old;
    old.cookies.insert("fv_sessao", first);
    const HttpResponse refused = old.ask(*app, "GET", "/tela/w_con_inativos");
    EXPECT_FALSE(text(refused).contains("<table"));
    EXPECT_TRUE(text(refused).contains(kEnded)) << refused.body.toStdString();
    EXPECT_EQ(roles.sessions(roles.reader(), 1), 1);  // the first session's connection is closed
}

TEST_F(WebLoginTest, APostWithoutItsTokenIsRefused) {
    FV_REQUIRE_PG(server);
    const Roles roles(server);
    ASSERT_TRUE(roles.error().isEmpty()) << roles.error().toStdString();
    start(server);
    Browser browser;
    // Gives the browser the login page's cookie, so the posts below can be refused only for their
    // token: once missing, once wrong.
    browser.ask(*app, "GET", "/entrar");
    const QByteArray login = "destino=%2F&usuario=" + roles.reader().toLatin1() +
                             "&senha=" + QUrl::toPercentEncoding(roles.password());
    for (const QByteArray &csrf : {QByteArray(), QByteArray("&csrf=0000")})
        EXPECT_EQ(browser.ask(*app, "POST", "/entrar", login + csrf).status, 403);
    EXPECT_FALSE(browser.cookies.contains("fv_sessao"));
    ASSERT_EQ(logIn(browser, roles.reader(), roles.password()).status, 303);
    // A logout with a wrong token must leave the session as it was, which the open connection
    // counted next confirms.
    EXPECT_EQ(browser.ask(*app, "POST", "/sair", "csrf=0000").status, 403);
    EXPECT_EQ(roles.sessions(roles.reader(), 1), 1);
}

TEST_F(WebLoginTest, ALogoutEndsTheSessionAndClosesItsConnection) {
    FV_REQUIRE_PG(server);
    const Roles roles(server);
    ASSERT_TRUE(roles.error().isEmpty()) << roles.error().toStdString();
    start(server);
    Browser browser;
    ASSERT_EQ(logIn(browser, roles.reader(), roles.password()).status, 303);
    const QByteArray id = browser.cookies.value("fv_sessao");
    // The logout form is on the index page, and its token is the one that the POST below has to
    // send back.
    const HttpResponse index = browser.ask(*app, "GET", "/");
    ASSERT_TRUE(text(index).contains(QStringLiteral("action=\"/sair\"")))
        << index.body.toStdString();
    EXPECT_EQ(roles.sessions(roles.reader(), 1), 1);
    EXPECT_EQ(browser.ask(*app, "POST", "/sair", "csrf=" + tokenOf(index)).status, 200);
    EXPECT_FALSE(browser.cookies.contains("fv_sessao"));
    // Asking for zero makes the count wait for the backend to go, as it may outlast the answer to
    // the logout by a moment.
    EXPECT_EQ(roles.sessions(roles.reader(), 0), 0);
    Browser old;
    old.cookies.insert("fv_sessao", id);
    EXPECT_TRUE(text(old.ask(*app, "GET", "/tela/w_con_inativos")).contains(kEnded));
}

TEST_F(WebLoginTest, ASessionUnusedForTheIdleTimeoutEndsAndItsConnectionCloses) {
    FV_REQUIRE_PG(server);
    const Roles roles(server);
    ASSERT_TRUE(roles.error().isEmpty()) << roles.error().toStdString();
    start(server);
    Browser browser;
    ASSERT_EQ(logIn(browser, roles.reader(), roles.password()).status, 303);
    now += 29min;  // each request starts the wait again
    EXPECT_TRUE(text(browser.ask(*app, "GET", "/tela/w_con_inativos")).contains("<table"));
    now += 29min;
    // It is 58 minutes since the login but only 29 since the last request, so the session must
    // survive this sweep.
    app->endIdleSessions();
    EXPECT_EQ(roles.sessions(roles.reader(), 1), 1);
    now += 1min;
    // Now 30 minutes have passed since that request, and the session ends at the limit itself, not
    // a moment after it. The sweep alone closes the connection, with no request from the browser.
    app->endIdleSessions();
    EXPECT_EQ(roles.sessions(roles.reader(), 0), 0);
    const HttpResponse after = browser.ask(*app, "GET", "/tela/w_con_inativos");
    EXPECT_FALSE(text(after).contains("<table"));
    EXPECT_TRUE(text(after).contains(kEnded)) << after.body.toStdString();
}

TEST_F(WebLoginTest, ARoleWithoutSelectSeesItsListsFailInTheDatabasesWords) {
    FV_REQUIRE_PG(server);
    const Roles roles(server);
    ASSERT_TRUE(roles.error().isEmpty()) << roles.error().toStdString();
    start(server);
    Browser browser;
    // The login itself succeeds, as the role may connect; the missing right shows only when a
    // screen reads its tables.
    ASSERT_EQ(logIn(browser, roles.unread(), roles.password()).status, 303);
    for (const QByteArray &target :
         {QByteArray("/tela/w_con_inativos"), QByteArray("/tela/w_con_tipo_responsab")}) {
        const HttpResponse page = browser.ask(*app, "GET", target);
        EXPECT_TRUE(text(page).contains(QLatin1String("permission denied"), Qt::CaseInsensitive))
            << target.toStdString() << "\n"
            << page.body.toStdString();
    }
}

TEST_F(WebLoginTest, AKilledConnectionIsToldInTheDatabasesWordsThenTheUserLogsInAgain) {
    FV_REQUIRE_PG(server);
    const Roles roles(server);
    ASSERT_TRUE(roles.error().isEmpty()) << roles.error().toStdString();
    start(server);
    Browser browser;
    ASSERT_EQ(logIn(browser, roles.reader(), roles.password()).status, 303);
    ASSERT_TRUE(text(browser.ask(*app, "GET", "/tela/w_con_inativos")).contains("<table"));
    QString error;
    ASSERT_TRUE(roles.terminate(roles.reader(), &error)) << error.toStdString();
    // Waits until the backend is really gone, so that the next request meets a dead connection and
    // not one about to close.
    ASSERT_EQ(roles.sessions(roles.reader(), 0), 0);

    const HttpResponse lost = browser.ask(*app, "GET", "/tela/w_con_inativos?refazer=1");
    EXPECT_EQ(lost.status, 503);
    const QString told = text(lost);
    EXPECT_TRUE(told.contains(QStringLiteral("O banco de dados não responde.")))
        << lost.body.toStdString();
    // Which words arrive depends on what the client reads first: the server's notice that it is
    // terminating the connection, or just the closed socket, which the client library reports in
    // its own words.
    EXPECT_TRUE(told.contains(QLatin1String("terminat"), Qt::CaseInsensitive) ||
                told.contains(QLatin1String("closed the connection"), Qt::CaseInsensitive))
        << lost.body.toStdString();
    // The failure has ended the session, so the second request gets the login form, with the
    // reason.
    const HttpResponse next = browser.ask(*app, "GET", "/tela/w_con_inativos");
    EXPECT_TRUE(text(next).contains(kLost)) << next.body.toStdString();
    EXPECT_FALSE(browser.cookies.isEmpty());
    ASSERT_EQ(logIn(browser, roles.reader(), roles.password()).status, 303);
    EXPECT_TRUE(text(browser.ask(*app, "GET", "/tela/w_con_inativos")).contains("<table"));
}

}  // namespace
}  // namespace fv

namespace fv {
namespace {

// A time of the local day, for the lockout's text.
std::chrono::system_clock::time_point localTime(int hour, int minute, int second) {
    // A QDateTime given no zone is in local time, and the conversion below turns it into the same
    // instant since the epoch. The page shows local hours, so the expected texts hold in whatever
    // zone the test runs.
    const QDateTime at(QDate(2027, 1, 12), QTime(hour, minute, second));
    return std::chrono::system_clock::time_point(std::chrono::milliseconds(at.toMSecsSinceEpoch()));
}

// The text stops before the hour, which differs from test to test and is checked apart.
bool lockedOut(const HttpResponse &response) {
    return response.status == 429 && text(response).contains(QStringLiteral(
                                         "Tentativas de entrada sem sucesso demais a partir "
                                         "deste endereço. Tente de novo a partir das "));
}

// The failures fall at 14:07:20, 14:07:50, 14:08:20, 14:08:50 and 14:09:20, and the sixth try
// comes at 14:09:50. The five minutes run from the first, to 14:12:20, which leaves 150 seconds
// for Retry-After. The page shows no seconds, so it rounds up to 14:13: 14:12 would send the user
// back too early.
TEST_F(WebLoginTest, FiveFailedLoginsLockTheAddressOutForFiveMinutesAndSayUntilWhen) {
    startUnreachable();
    now = localTime(14, 7, 20);
    Browser browser;
    for (int failure = 1; failure <= 5; ++failure) {
        const HttpResponse refused = logIn(browser, QStringLiteral("leitor"), QStringLiteral("x"));
        EXPECT_EQ(refused.status, 403) << failure;
        EXPECT_TRUE(text(refused).contains(kRefused)) << refused.body.toStdString();
        now += 30s;
    }
    const HttpResponse locked = logIn(browser, QStringLiteral("leitor"), QStringLiteral("x"));
    EXPECT_TRUE(lockedOut(locked)) << locked.body.toStdString();
    // The window opened at 14:07:20 with the first failure.
    EXPECT_TRUE(text(locked).contains(QStringLiteral("Tente de novo a partir das 14:13.")))
        << locked.body.toStdString();
    EXPECT_EQ(headerOf(locked, "Retry-After"), "150");

    // Failures are counted by address, not by user: the same user name from another address is
    // still tried.
    Browser other;
    other.address = QStringLiteral("192.0.2.11");
    EXPECT_EQ(logIn(other, QStringLiteral("leitor"), QStringLiteral("x")).status, 403);
    // The lock is already over at the very second the window ends.
    now = localTime(14, 12, 20);
    EXPECT_EQ(logIn(browser, QStringLiteral("leitor"), QStringLiteral("x")).status, 403);
}

TEST_F(WebLoginTest, TheWindowIsFixedFromItsFirstFailure) {
    startUnreachable();
    now = localTime(9, 0, 0);
    Browser browser;
    // The last five of these fall within about a minute, from 9:04:00 to 9:05:01. A window that
    // slid along with the failures would lock out the next login; the fixed one starts a new count
    // at 9:05:00.
    for (const auto at : {localTime(9, 0, 0), localTime(9, 4, 0), localTime(9, 4, 30),
                          localTime(9, 4, 59), localTime(9, 5, 0), localTime(9, 5, 1)}) {
        now = at;
        EXPECT_EQ(logIn(browser, QStringLiteral("leitor"), QStringLiteral("x")).status, 403);
    }
    // Four failures fell in the window of 9:00 and two so far in that of 9:05: three more fill
    // it, and it holds until 9:10.
    for (int failure = 3; failure <= 5; ++failure)
        EXPECT_EQ(logIn(browser, QStringLiteral("leitor"), QStringLiteral("x")).status, 403);
    // The window ends on a whole minute, so the hour shown needs no rounding.
    const HttpResponse locked = logIn(browser, QStringLiteral("leitor"), QStringLiteral("x"));
    EXPECT_TRUE(lockedOut(locked)) << locked.body.toStdString();
    EXPECT_TRUE(text(locked).contains(QStringLiteral("Tente de novo a partir das 09:10.")))
        << locked.body.toStdString();
}

// A login from a browser behind a chain of proxies, and whether it found its address locked out.
struct Forwarded {
    // The address the connection itself comes from, which may be a proxy's or the client's own.
    QString peer;
    QByteArray forwardedFor;
    bool locked;
};

TEST_F(WebLoginTest, XForwardedForCountsOnlyFromATrustedProxyAndItsRightmostUntrustedAddress) {
    startUnreachable({QStringLiteral("10.0.0.1"), QStringLiteral("10.0.0.2")});
    // Five failures from 198.51.100.7 through the proxy 10.0.0.1; and five from the loopback,
    // which is no trusted proxy, each with another forwarded address.
    for (int failure = 0; failure < 5; ++failure) {
        // Read from the right, the first address that is no trusted proxy is the one ending in .7,
        // and the failure counts against it. The one to its left is whatever the client claimed,
        // and is not counted.
        Browser proxied;
        proxied.address = QStringLiteral("10.0.0.1");
        proxied.forwardedFor = "203.0.113.5, 198.51.100.7";
        EXPECT_EQ(logIn(proxied, QStringLiteral("leitor"), QStringLiteral("x")).status, 403);
        Browser local;
        local.address = QStringLiteral("127.0.0.1");
        // A different address each time: were the header believed, no address would gather five
        // failures and the loopback would stay open.
        local.forwardedFor = "198.51.100." + QByteArray::number(100 + failure);
        EXPECT_EQ(logIn(local, QStringLiteral("leitor"), QStringLiteral("x")).status, 403);
    }
    // In the third case the rightmost address is itself a trusted proxy, so the search goes on to
    // the left and finds the locked one. In the fourth another address stands to its right and is
    // taken instead. With no header, the proxy's own address counts. The last peer is not trusted,
    // so the locked address in its header is ignored.
    const QList<Forwarded> cases{
        {QStringLiteral("10.0.0.1"), "198.51.100.7", true},
        {QStringLiteral("10.0.0.1"), "198.51.100.8, 198.51.100.7", true},
        {QStringLiteral("10.0.0.2"), "198.51.100.7, 10.0.0.1", true},
        {QStringLiteral("10.0.0.1"), "198.51.100.7, 198.51.100.8", false},
        {QStringLiteral("10.0.0.1"), "203.0.113.5", false},
        {QStringLiteral("10.0.0.1"), "", false},
        {QStringLiteral("127.0.0.1"), "198.51.100.200", true},
        {QStringLiteral("10.0.0.9"), "198.51.100.7", false},
    };
    // The clock stands still, so all cases share one window. A login that is not locked out adds a
    // failure of its own, but one for each address at most, too few to change a later case.
    for (const Forwarded &c : cases) {
        Browser browser;
        browser.address = c.peer;
        browser.forwardedFor = c.forwardedFor;
        const HttpResponse answer = logIn(browser, QStringLiteral("leitor"), QStringLiteral("x"));
        EXPECT_EQ(lockedOut(answer), c.locked)
            << c.peer.toStdString() << " " << c.forwardedFor.toStdString();
    }
}

TEST_F(WebLoginTest, ALoginConnectsOnItsSessionsThreadAndHoldsUpNoServerThread) {
    // A database server that never answers, until it goes away.
    auto silent = std::make_unique<test::ListeningSocket>();
    // Port 0 would mean that the socket is not listening, and the login would then fail at once
    // instead of waiting.
    ASSERT_NE(silent->port(), 0);
    ConnectionSettings connection;
    connection.backend = ConnectionSettings::Backend::PostgreSQL;
    connection.host = QStringLiteral("127.0.0.1");
    connection.port = silent->port();
    connection.database = QStringLiteral("auditoria");
    // The longest wait allowed, so that what ends the login is the socket closed below and not the
    // time running out.
    connection.connectTimeout = ConnectionSettings::kMaxTimeout;
    start(connection);
    Browser browser;
    const QByteArray csrf = tokenOf(browser.ask(*app, "GET", "/entrar"));
    // Built by hand because Browser::ask returns only once it has the answer, and this test must
    // look while there is none. So the cookie of the login page has to be added here too.
    HttpRequest request{
        "POST", "/entrar", {}, "csrf=" + csrf + "&usuario=leitor&senha=x", browser.address};
    request.headers.insert("cookie", "fv_entrada=" + browser.cookies.value("fv_entrada"));
    auto channel = std::make_shared<WaitedAnswer>();
    // The future is taken before the request is handed over, and a wait of zero on it only looks
    // whether the answer has come.
    std::future<HttpResponse> answer = channel->answer();
    app->handle(request, HttpReply(channel));
    // The handler is back while the server has not answered the connection.
    EXPECT_EQ(answer.wait_for(0s), std::future_status::timeout);
    // Closing the socket breaks the pending connection, so the login fails and the waiting answer
    // arrives as an ordinary refusal.
    silent.reset();
    EXPECT_EQ(answer.get().status, 403);
}

}  // namespace
}  // namespace fv
