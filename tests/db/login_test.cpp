/*
 * Checks that awkward names and passwords reach the server exactly as typed. One test creates the
 * logins as PostgreSQL roles, connects through each server backend and asks the server who is
 * logged in. The other needs no database: a thread plays a TDS server, catches the login FreeTDS
 * sends and compares its bytes. Both walk the same table, kLogins.
 */
#include "backend_fixture.h"

#include "platform/db/odbc_driver.h"
#include "support/listening_socket.h"

#include <QCoreApplication>
#include <QSqlDatabase>

#include <gtest/gtest.h>

#include <future>
#include <thread>

using namespace fv;
using namespace fv::test;

namespace {

// Both strings are UTF-8. The role test adds a suffix to the name, the FreeTDS test sends it bare.
struct Login {
    const char *name;
    const char *password;
};

// Names and passwords that every driver must pass on as typed.
const Login kLogins[] = {
    {"fv@reader", "pw;1}x"},   {"fv;reader", "a.dsn"},
    {"fv}reader", " sp ace "}, {"fv reader", "senha{"},
    {"x.dsn", "p=;=}}"},       {"{br}", "{br}}"},
    {"leitor ção", "ção"},     {"u", "x"},
};

// Writes an SQL identifier: a quote inside is doubled, so a"b becomes "a""b", and characters such
// as ; or } stay part of the name.
QString quotedName(const QString &name) {
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

// The logins as roles of the test server, named after this process so that runs side by side
// do not meet; dropped at the end.
class Roles {
  public:
    explicit Roles(const PgServer &server) : m_admin(server), m_database(server.database) {
        const GrantTurn one(m_admin);
        for (const Login &login : kLogins) {
            const QString role = name(login);
            // Noted before the role exists, so the destructor also drops one whose GRANT failed.
            // At the first failure the constructor stops, and error() tells the test.
            m_created.append(role);
            if (!m_admin.exec(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'")
                                  .arg(quotedName(role),
                                       QString::fromUtf8(login.password)
                                           .replace(QLatin1Char('\''), QLatin1String("''"))),
                              &m_error) ||
                !m_admin.exec(QStringLiteral("GRANT CONNECT ON DATABASE %1 TO %2")
                                  .arg(quotedName(m_database), quotedName(role)),
                              &m_error))
                return;
        }
    }
    ~Roles() {
        const GrantTurn one(m_admin);
        QString ignored;
        for (const QString &role : m_created) {
            // PostgreSQL refuses to drop a role that still holds a privilege on a database, so the
            // REVOKE goes first. Errors are ignored because after a failed constructor the role or
            // its grant may not exist.
            m_admin.exec(QStringLiteral("REVOKE CONNECT ON DATABASE %1 FROM %2")
                             .arg(quotedName(m_database), quotedName(role)),
                         &ignored);
            m_admin.exec(QStringLiteral("DROP ROLE %1").arg(quotedName(role)), &ignored);
        }
    }
    static QString name(const Login &login) {
        // In process 4321 the login "u" becomes the role "u_4321".
        return QString::fromUtf8(login.name) + QLatin1Char('_') +
               QString::number(QCoreApplication::applicationPid());
    }
    const QString &error() const { return m_error; }

  private:
    PgAdmin m_admin;
    QString m_database;
    QStringList m_created;
    QString m_error;
};

class LoginTest : public ::testing::TestWithParam<Backend> {};

TEST_P(LoginTest, EveryValidNameAndPasswordLogsIn) {
    FV_REQUIRE_PG(server);
    // Lives until the test ends, after the Transaction of each pass has gone, so no role is
    // dropped while the test is still connected as it.
    const Roles roles(server);
    ASSERT_TRUE(roles.error().isEmpty()) << roles.error().toStdString();
    const auto who =
        SqlStatement::compile(QStringLiteral("t_who"), QStringLiteral("SELECT current_user"), {});
    ASSERT_TRUE(who);
    for (const Login &login : kLogins) {
        SCOPED_TRACE(login.name);
        ConnectionSettings settings = demoSettings(GetParam(), &server);
        settings.user = Roles::name(login);
        Transaction sqlca;
        const Result<void> connected = sqlca.connect(settings, QString::fromUtf8(login.password));
        ASSERT_TRUE(connected) << connected.error().toString().toStdString();
        const auto rs = sqlca.select(*who, {}, {ColumnType{ColumnType::Kind::Char, 64}});
        ASSERT_TRUE(rs) << rs.error().toString().toStdString();
        EXPECT_EQ(rs->rows.at(0).at(0).toText(), settings.user);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, LoginTest, kServerBackends, paramName);

// A TDS 4.2 server that reads the login record and hangs up: in that version FreeTDS sends the
// login at once, with the name and the password as the driver took them from the connection
// string (each in a 30-byte field followed by its length).
class TdsLoginCatcher {
  public:
    // The thread uses m_socket at once, so m_socket must stay declared before m_caught. On the way
    // out the order is reversed: the future from std::async waits for the thread, and only then
    // does the socket go.
    TdsLoginCatcher()
        : m_caught(std::async(std::launch::async, [this] {
              const int client = m_socket.acceptClient(10000);
              QByteArray packet;
              char buffer[512];
              // Reads on until it has the 8-byte packet header and three fields of 31 bytes, 8 +
              // 93 = 101 in all, since recv may deliver them in pieces. It stops early when the
              // driver closes (0) or recv fails (-1, appended as no bytes).
              for (ssize_t n = 1; client >= 0 && n > 0 && packet.size() < 8 + 93;) {
                  n = ::recv(client, buffer, sizeof buffer, 0);
                  packet.append(buffer, std::max<ssize_t>(n, 0));
              }
              if (client >= 0)
                  ::close(client);
              return packet;
          })) {}

    std::uint16_t port() const { return m_socket.port(); }
    // The name and the password received; empty ones when no login came.
    std::pair<QString, QString> login() {
        // Waits for the thread to finish. A future gives its value once, so login() can be called
        // only once per catcher.
        const QByteArray record = m_caught.get().mid(8);
        // A field's length is in its last byte: the name starts at 31 and its length is at 61, the
        // password starts at 62 and its length is at 92. A record too short to hold the field
        // gives an empty string.
        auto field = [&](int at) {
            return record.size() < at + 31
                       ? QString()
                       : QString::fromLatin1(record.mid(at, quint8(record.at(at + 30))));
        };
        return {field(31), field(62)};
    }

  private:
    ListeningSocket m_socket;
    std::future<QByteArray> m_caught;
};

TEST(FreeTdsLoginTest, TheDriverReceivesTheNameAndThePasswordAsTyped) {
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC")) ||
        odbcDriverFamily(QStringLiteral("FreeTDS")) != OdbcDriverFamily::FreeTds)
        GTEST_SKIP() << "FreeTDS is not registered";
    for (const Login &login : kLogins) {
        const QString name = QString::fromUtf8(login.name);
        const QString password = QString::fromUtf8(login.password);
        // Equal only for plain ASCII: "ç" is one byte in Latin-1 and two in UTF-8, so "leitor ção"
        // is passed over.
        if (name.toLatin1() != login.name || password.toLatin1() != login.password)
            continue;  // TDS 4.2 converts other characters to the server's charset
        SCOPED_TRACE(login.name);
        TdsLoginCatcher catcher;
        ASSERT_NE(catcher.port(), 0);
        ConnectionSettings settings;
        settings.backend = ConnectionSettings::Backend::ODBC;
        settings.odbc = QStringLiteral("DRIVER={FreeTDS};SERVER=127.0.0.1;PORT=%1;TDS_Version=4.2;")
                            .arg(catcher.port());
        settings.user = name;
        settings.connectTimeout = 5;
        Transaction sqlca;
        // The catcher hangs up without answering, so connect must fail; what counts is the login
        // it sent before that.
        EXPECT_FALSE(sqlca.connect(settings, password));
        const auto [user, received] = catcher.login();
        EXPECT_EQ(user.toStdString(), login.name);
        EXPECT_EQ(received.toStdString(), login.password);
    }
}

}  // namespace
