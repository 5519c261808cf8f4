/*
 * Checks what a Transaction writes to the Qt log when it connects, fails to connect or goes away.
 * Each test puts a CapturedLog in place first, lets a Transaction act, then reads the lines kept
 * in between. The lines sit in one static list shared by all instances, so the tests keep a single
 * CapturedLog alive at a time.
 */
#include "platform/db/db_log.h"
#include "platform/db/transaction.h"
#include "support/listening_socket.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace fv {
namespace {

struct LogLine {
    QtMsgType type;
    QString category;
    QString message;
};

// The log's lines while it lives, kept instead of written.
class CapturedLog {
  public:
    CapturedLog() { m_previous = qInstallMessageHandler(&CapturedLog::keep); }
    ~CapturedLog() {
        // The old handler comes back before the list is emptied, so nothing logged later lands in
        // it and the next CapturedLog starts from no lines.
        qInstallMessageHandler(m_previous);
        s_lines.clear();
    }
    CapturedLog(const CapturedLog &) = delete;
    CapturedLog &operator=(const CapturedLog &) = delete;

    static const QList<LogLine> &lines() { return s_lines; }

  private:
    static void keep(QtMsgType type, const QMessageLogContext &context, const QString &message) {
        s_lines.append({type, QString::fromUtf8(context.category), message});
    }

    QtMessageHandler m_previous = nullptr;
    // Static because Qt takes a plain function as its handler, and keep() has no object to reach.
    static inline QList<LogLine> s_lines;
};

// A port on 127.0.0.1 that nothing listens on: a socket's, closed.
std::uint16_t closedPort() {
    const test::ListeningSocket socket;
    return socket.port();
}

struct FailedConnection {
    const char *name;
    ConnectionSettings settings;
};

const QString kPassword = QStringLiteral("Segr3do-Nao-Logar");

TEST(DatabaseLog, AFailedConnectionIsOneWarningLineWithoutThePassword) {
    ConnectionSettings postgres;
    postgres.backend = ConnectionSettings::Backend::PostgreSQL;
    postgres.host = QStringLiteral("127.0.0.1");
    postgres.port = closedPort();
    postgres.database = QStringLiteral("ferrovane");
    postgres.user = QStringLiteral("leitor");
    ConnectionSettings odbc;
    odbc.backend = ConnectionSettings::Backend::ODBC;
    odbc.odbc = QStringLiteral("DRIVER={Driver que nao existe};SERVER=127.0.0.1");
    odbc.user = QStringLiteral("leitor");
    QTemporaryDir dir;
    ConnectionSettings sqlite;
    // Nothing creates this file, so a connection that quietly made a new database would fail the
    // test.
    sqlite.file = dir.filePath(QStringLiteral("nenhum.db"));
    for (const FailedConnection &c :
         {FailedConnection{"postgresql", postgres}, FailedConnection{"odbc", odbc},
          FailedConnection{"sqlite", sqlite}}) {
        SCOPED_TRACE(c.name);
        // Made anew on each pass, so the count below covers one connection. Declared before the
        // Transaction, it also outlives it.
        const CapturedLog log;
        Transaction sqlca;
        const Result<void> connected = sqlca.connect(c.settings, kPassword);
        ASSERT_FALSE(connected);
        ASSERT_EQ(log.lines().size(), 1);
        const LogLine &line = log.lines().front();
        EXPECT_EQ(line.type, QtWarningMsg);
        EXPECT_EQ(line.category, QStringLiteral("ferrovane.db"));
        // simplified() turns line breaks and runs of blanks into single spaces, so an error of
        // several lines still has to be logged as one.
        EXPECT_EQ(line.message, connected.error().toString().simplified());
        EXPECT_TRUE(line.message.contains(c.settings.describe())) << line.message.toStdString();
        EXPECT_FALSE(line.message.contains(kPassword)) << line.message.toStdString();
        EXPECT_FALSE(line.message.contains(u'\n')) << line.message.toStdString();
    }
}

TEST(DatabaseLog, ConnectingAndDisconnectingAreLoggedAndDebugIsOffUntilTurnedOn) {
    QTemporaryDir dir;
    ConnectionSettings settings;
    settings.file = dir.filePath(QStringLiteral("vazio.db"));
    ASSERT_TRUE(QFile(settings.file).open(QIODevice::WriteOnly));  // an empty database
    const CapturedLog log;
    {
        // The block ends the Transaction, and with it the connection, before the lines are
        // counted.
        Transaction sqlca;
        const Result<void> connected = sqlca.connect(settings, {});
        ASSERT_TRUE(connected) << connected.error().toString().toStdString();
    }
    ASSERT_EQ(log.lines().size(), 2);
    EXPECT_EQ(log.lines()[0].type, QtInfoMsg);
    EXPECT_EQ(log.lines()[0].message, QStringLiteral("conectado a ") + settings.describe());
    EXPECT_EQ(log.lines()[1].message, QStringLiteral("desconectado de ") + settings.describe());

    EXPECT_FALSE(lcDb().isDebugEnabled());
    // Filter rules hold for the whole process; the empty set below puts the default back for the
    // tests that follow.
    QLoggingCategory::setFilterRules(QStringLiteral("ferrovane.*.debug=true"));
    EXPECT_TRUE(lcDb().isDebugEnabled());
    QLoggingCategory::setFilterRules({});
    EXPECT_FALSE(lcDb().isDebugEnabled());
}

}  // namespace
}  // namespace fv
