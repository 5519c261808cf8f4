#pragma once

#include "platform/db/row_sink.h"
#include "platform/db/statement.h"
#include "platform/db/types.h"
#include "platform/db/value.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace fv {

// Where the database is. Never holds a password: that comes from the login or, for headless
// runs, from the environment variable named by passwordVariable.
struct ConnectionSettings {
    enum class Backend { SQLite, PostgreSQL, ODBC };
    Backend backend = Backend::SQLite;
    QString file;      // SQLite: the database file, attached read-only as schema dbo
    QString host;      // PostgreSQL
    int port = 5432;   // PostgreSQL
    QString database;  // PostgreSQL
    QString user;      // PostgreSQL, ODBC
    QString odbc;      // ODBC: connection string without UID/PWD, e.g. DRIVER={...};SERVER=...
    QString passwordVariable = QStringLiteral("FERROVANE_DB_PASSWORD");
    // Seconds a server may take to let the session in, and to answer one statement (on
    // SQLite: to release a lock), from 1 to kMaxTimeout. Past them the connection or the
    // statement fails.
    static constexpr int kMaxTimeout = 3600;
    int connectTimeout = 10;
    int queryTimeout = 60;

    bool needsPassword() const { return backend != Backend::SQLite; }
    QString describe() const;  // for messages, in Portuguese: backend and place, never a password

    bool operator==(const ConnectionSettings &) const = default;
};

// The mark of the demo database: the SQLite application id ("FVDE") its generator writes in the
// file's header, which no copy of its content into another database carries.
constexpr int kDemoApplicationId = 0x46564445;

// The password of a headless run: the value of settings.passwordVariable in the environment.
QString passwordFromEnvironment(const ConnectionSettings &settings);

struct ResultSet {
    QStringList columnNames;               // as the database named them, in select order
    std::vector<std::vector<Value>> rows;  // values typed by the column types asked for
};

// The transaction object `sqlca`: one read-only connection to one backend. The server's own
// refusal to write is checked at connect: a session it would let write is refused. A
// connection is used on the thread that connected it.
class Transaction {
  public:
    Transaction();
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // Opens the connection read-only, within settings.connectTimeout. The password is used for
    // this call only. When TZ is unset it is set to the system's default zone file
    // (":/etc/localtime"), the zone the process already uses, so that the drivers' date-times
    // do not read that file again for every value. A failure is the message the user reads:
    // "Não foi possível conectar ao banco de dados (<settings>)." and, below it, the database's
    // or driver's own words, never the password.
    Result<void> connect(const ConnectionSettings &settings, const QString &password);
    void disconnect();
    bool isConnected() const;
    const ConnectionSettings &settings() const;
    // Connected to the demo database: a SQLite file that carries kDemoApplicationId.
    bool isDemo() const;

    // Runs a SELECT. values are the positional values of a Retrieve, in argument declaration
    // order: values beyond the declared arguments are ignored, missing ones bind as NULL. Each
    // result column is converted to the given type (char columns kept as stored).
    // A failure names the view.
    Result<ResultSet> select(const SqlStatement &statement, const QList<Value> &values,
                             const QList<ColumnType> &columnTypes);
    // The same, each row handed to sink as the statement steps, none held on the way (on
    // SQLite through SQLite's own interface on the connection). On failure the rows already
    // handed stay with the sink.
    Result<void> select(const SqlStatement &statement, const QList<Value> &values,
                        const QList<ColumnType> &columnTypes, RowSink &sink);

    // Runs any statement as it stands, its rows dropped: a probe (SELECT 1), a setting of the
    // connection (a PRAGMA), or in tests a write that must be refused.
    Result<void> execRaw(const QString &sql);

  private:
    Result<void> open(const ConnectionSettings &settings, const QString &password);

    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace fv
