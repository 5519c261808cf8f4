/*
 * Opens one database connection through Qt's SQL module, lets it count as connected only once the
 * session has answered a probe as read-only, and runs statements over it. connect checks the
 * timeouts and the driver, opens the backend, asks the probe and only then stores the connection's
 * name, which marks the object as connected for the other methods. select steps SQLite through its
 * own interface and the other backends through QSqlQuery; both paths feed a RowSink. Failures come
 * back as text in a DbError.
 */
#include "platform/db/transaction.h"

#include "platform/db/odbc_connection_string.h"
#include "platform/db/odbc_driver.h"
#include "platform/db/password_mask.h"
#include "platform/db/row_reader.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>
#include <QUuid>

#include <utility>

namespace fv {

QString ConnectionSettings::describe() const {
    switch (backend) {
        case Backend::SQLite:
            return QStringLiteral("arquivo SQLite %1").arg(file);
        case Backend::PostgreSQL:
            return QStringLiteral("banco PostgreSQL %1 em %2:%3 como %4")
                .arg(database, host)
                .arg(port)
                .arg(user);
        case Backend::ODBC: {
            QString ignored;
            // Why a string does not parse is dropped here; openOdbc reports it when connecting.
            const auto parsed = OdbcConnectionString::parse(odbc, &ignored);
            return QStringLiteral("ODBC %1 como %2")
                .arg(parsed ? parsed->text() : QStringLiteral("(inválida)"), user);
        }
    }
    return QString();
}

// The settings hold the variable's name, and the value is read from the process's environment at
// each call. An unset variable gives a null string.
QString passwordFromEnvironment(const ConnectionSettings &settings) {
    return qEnvironmentVariable(settings.passwordVariable.toLocal8Bit().constData());
}

namespace {

const char *driverName(ConnectionSettings::Backend backend) {
    switch (backend) {
        case ConnectionSettings::Backend::SQLite:
            return "QSQLITE";
        case ConnectionSettings::Backend::PostgreSQL:
            return "QPSQL";
        case ConnectionSettings::Backend::ODBC:
            return "QODBC";
    }
    return "";
}

// The database's own words, without a password the driver may have echoed.
QString errorText(const QSqlError &e) {
    // Drivers often repeat one text inside the other. When the database's text already contains
    // the driver's, it stands alone; otherwise the two are joined, driver first.
    const QString db = e.databaseText().trimmed();
    const QString drv = e.driverText().trimmed();
    QString text;
    if (db.isEmpty())
        text = drv;
    else if (drv.isEmpty() || db.contains(drv))
        text = db;
    else
        text = drv + QStringLiteral(": ") + db;
    // The mask goes over the finished text, so it covers the words of both sources.
    return maskPasswordValues(text);
}

QString secondsText(int seconds) {
    return seconds == 1 ? QStringLiteral("1 second") : QStringLiteral("%1 seconds").arg(seconds);
}

// What a failure of the server is told as: its silence when it came once the time allowed had
// passed, with the driver's own words.
QString serverFailure(const QString &driverText, const QElapsedTimer &clock, int seconds) {
    // The clock must be started just before the call that failed. With 15 seconds allowed, a
    // failure after 300 ms keeps the driver's text, and one after 15020 ms reads "the server did
    // not answer in 15 seconds (...)".
    if (clock.elapsed() < seconds * qint64(1000))
        return driverText;
    return QStringLiteral("the server did not answer in %1 (%2)")
        .arg(secondsText(seconds), driverText);
}

// The statement that tells whether the session can write, and its answer when it cannot.
struct ReadOnlyProbe {
    QString sql;
    // Compared as text with the first column of the first row; another answer, or no row at all,
    // brings the refusal.
    QString readOnly;
    QString refusal;
};

// Chosen by the server the driver reports and not by the backend setting, since an ODBC connection
// may lead to different servers.
std::optional<ReadOnlyProbe> readOnlyProbe(QSqlDriver::DbmsType dbms) {
    switch (dbms) {
        case QSqlDriver::SQLite:
            return ReadOnlyProbe{QStringLiteral("PRAGMA query_only"), QStringLiteral("1"),
                                 QStringLiteral("the SQLite session is not query-only")};
        // Outside an explicit transaction each statement runs in one of its own, which starts from
        // the session's default. The answer therefore shows whether the option openPostgres sends
        // has taken effect.
        case QSqlDriver::PostgreSQL:
            return ReadOnlyProbe{QStringLiteral("SHOW transaction_read_only"), QStringLiteral("on"),
                                 QStringLiteral("the server would let the session write "
                                                "(transaction_read_only is off)")};
        // CASE stops at the first WHEN that holds, so a read-only database answers 'on' even to a
        // login in sysadmin. The memberships and permissions are looked at only when the database
        // itself can be updated.
        case QSqlDriver::MSSqlServer:
            // Views and functions cannot change data on SQL Server; the login must not be able
            // to either, unless the database itself is read-only (a readable replica reached
            // with ApplicationIntent=ReadOnly).
            return ReadOnlyProbe{
                QStringLiteral(
                    "SELECT CASE WHEN CONVERT(nvarchar(128), DATABASEPROPERTYEX(DB_NAME(), "
                    "'Updateability')) = N'READ_ONLY' THEN 'on' "
                    "WHEN IS_SRVROLEMEMBER('sysadmin') = 1 OR IS_MEMBER('db_owner') = 1 "
                    "OR IS_MEMBER('db_datawriter') = 1 OR IS_MEMBER('db_ddladmin') = 1 "
                    "OR HAS_PERMS_BY_NAME(DB_NAME(), 'DATABASE', 'INSERT') = 1 "
                    "OR HAS_PERMS_BY_NAME(DB_NAME(), 'DATABASE', 'UPDATE') = 1 "
                    "OR HAS_PERMS_BY_NAME(DB_NAME(), 'DATABASE', 'DELETE') = 1 THEN 'off' "
                    "ELSE 'on' END"),
                QStringLiteral("on"),
                QStringLiteral("the login may write to the database: use a login that is only "
                               "a member of db_datareader, or ApplicationIntent=ReadOnly to a "
                               "read-only replica")};
        // A server without a probe is turned away by checkReadOnly, not let through unchecked.
        default:
            return std::nullopt;
    }
}

// The form has a fixed width, so its texts sort as the times do. It carries no zone and no
// fraction of a second.
QString wallClockText(const QDateTime &dt) {
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The SQLite connection under Qt's driver, so that retrievals step through SQLite's own
// interface; nullptr for the other drivers. Debian's Qt driver uses the system's libsqlite3,
// the library this one links.
sqlite3 *sqliteConnection(const QSqlDatabase &db) {
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    // The variant holds the pointer itself, so constData() is the address of a sqlite3 pointer.
    // The connection stays the property of Qt's driver: it must not be closed here, nor used once
    // the QSqlDatabase is closed.
    return *static_cast<sqlite3 *const *>(handle.constData());
}

// The rows of a select gathered as values.
class ResultCollector final : public RowSink {
  public:
    void columns(const QStringList &names) override { m_result.columnNames = names; }
    void null() override { m_row.emplace_back(); }
    void text(QStringView value) override { m_row.push_back(Value::string(value.toString())); }
    void number(qint64 value) override { m_row.push_back(Value::integer(value)); }
    void dateTime(qint64 wallClockMs) override {
        // The milliseconds count a wall clock as if it were UTC. Reading them back in UTC keeps
        // 02:30 at 02:30, where the local zone could shift it or have no such time.
        m_row.push_back(Value::dateTime(QDateTime::fromMSecsSinceEpoch(wallClockMs, Qt::UTC)));
    }
    // The exchange hands over the finished row and leaves an empty one for the next.
    void endRow() override { m_result.rows.push_back(std::exchange(m_row, {})); }
    // Moves the result out, so it is for one call, after the reading has ended.
    ResultSet take() { return std::move(m_result); }

  private:
    ResultSet m_result;
    // The row being read. When a reading fails in the middle of it, its values stay here and never
    // reach the result.
    std::vector<Value> m_row;
};

}  // namespace

struct Transaction::Impl {
    // Set by connect before it opens, because the methods below read it; it therefore keeps the
    // settings of a failed attempt too.
    ConnectionSettings settings;
    QString name;  // the QSqlDatabase connection name; empty while disconnected
    std::optional<PsqlOdbcLogs> odbcLogs;  // ODBC: the driver's logs before the connection

    // The false keeps Qt from opening a closed connection again as a side effect of looking it up.
    QSqlDatabase database() const { return QSqlDatabase::database(name, false); }
    bool isServer() const { return settings.backend != ConnectionSettings::Backend::SQLite; }
    // The three open methods and those below write through error without testing it, so it must
    // not be null; the public methods pass a local one when their caller gives none.
    bool openSqlite(QSqlDatabase &db, DbError *error);
    bool openPostgres(QSqlDatabase &db, const QString &password, DbError *error);
    bool openOdbc(QSqlDatabase &db, const QString &password, DbError *error);
    bool checkReadOnly(const QSqlDatabase &db, DbError *error) const;
    // prepare and exec with the statement timeout (exec runs sql when given, else the prepared
    // statement); run does both for a statement without arguments. The error says what failed.
    bool prepare(QSqlQuery &query, const QString &sql, DbError *error) const;
    bool exec(QSqlQuery &query, DbError *error, const QString &sql = QString()) const;
    bool run(QSqlQuery &query, const QString &sql, DbError *error) const;
    void removeDriverLogs();
    bool bind(QSqlQuery &query, const SqlStatement &statement, const QList<Value> &values,
              DbError *error) const;
};

bool Transaction::Impl::openSqlite(QSqlDatabase &db, DbError *error) {
    const QFileInfo info(settings.file);
    if (!info.isFile()) {
        error->message = QStringLiteral("the database file %1 does not exist").arg(settings.file);
        return false;
    }
    // A read-only main database makes every attachment read-only too, and a read-only open
    // of a missing file fails instead of creating it.
    db.setDatabaseName(QStringLiteral(":memory:"));
    // SQLite's busy timeout is in milliseconds: a query timeout of 30 seconds is passed as 30000.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=%1")
                             .arg(settings.queryTimeout * 1000));
    if (!db.open()) {
        error->message = errorText(db.lastError());
        return false;
    }
    QSqlQuery q(db);
    // Attached as dbo, so the SQL names its tables dbo.x as it does on a server. Binding the path
    // spares quoting it.
    q.prepare(QStringLiteral("ATTACH DATABASE ? AS dbo"));
    q.addBindValue(info.absoluteFilePath());
    // The count makes SQLite read the file's schema now, so a file that is no database fails while
    // connecting and not at the first retrieval. The chain stops at the first failure, which
    // leaves lastError() with that step's words.
    if (!q.exec() || !q.exec(QStringLiteral("SELECT count(*) FROM dbo.sqlite_master")) ||
        !q.exec(QStringLiteral("PRAGMA query_only = ON"))) {
        error->message =
            QStringLiteral("cannot read %1: %2").arg(settings.file, errorText(q.lastError()));
        return false;
    }
    return true;
}

bool Transaction::Impl::openPostgres(QSqlDatabase &db, const QString &password, DbError *error) {
    db.setHostName(settings.host);
    db.setPort(settings.port);
    db.setDatabaseName(settings.database);
    // Every transaction of the session is read-only, every statement bounded, and timestamps
    // travel as wall-clock values whatever the server's zone.
    db.setConnectOptions(QStringLiteral("connect_timeout=%1;options='-c "
                                        "default_transaction_read_only=on -c TimeZone=UTC -c "
                                        "statement_timeout=%2'")
                             .arg(settings.connectTimeout)
                             .arg(settings.queryTimeout * qint64(1000)));
    // Timed from just before open(), so that serverFailure can tell a server that stayed silent
    // from one that refused quickly.
    QElapsedTimer clock;
    clock.start();
    if (!db.open(settings.user, password)) {
        error->message = serverFailure(errorText(db.lastError()), clock, settings.connectTimeout);
        return false;
    }
    return true;
}

bool Transaction::Impl::openOdbc(QSqlDatabase &db, const QString &password, DbError *error) {
    QString problem;
    const auto conn = OdbcConnectionString::parse(settings.odbc, &problem);
    if (!conn) {
        error->message = problem;
        return false;
    }
    // Both this step and the parse put their reason in problem, which becomes the message as it
    // stands.
    const std::optional<OdbcOpenArguments> arguments =
        conn->openArguments(odbcDriverFamily(conn->driver()), settings.user, password, &problem);
    if (!arguments) {
        error->message = problem;
        return false;
    }
    // In ODBC the read-only access mode is an indication that a driver need not enforce, so
    // checkReadOnly still asks the server afterwards.
    db.setConnectOptions(
        QStringLiteral("SQL_ATTR_ACCESS_MODE=SQL_MODE_READ_ONLY;SQL_ATTR_LOGIN_TIMEOUT=%1")
            .arg(settings.connectTimeout));
    // The password goes to open(), which hands it to the driver and keeps nothing of it; the
    // database name holds none, so no ".dsn" in a password makes Qt take it for a file DSN.
    db.setDatabaseName(arguments->databaseName);
    // Has to come before open(): it notes the logs already there, so that removeDriverLogs can
    // later tell the new ones apart.
    odbcLogs.emplace();
    QElapsedTimer clock;
    clock.start();
    if (!db.open(arguments->user, arguments->password)) {
        error->message = serverFailure(errorText(db.lastError()), clock, settings.connectTimeout);
        return false;
    }
    return true;
}

// Takes the database as a parameter because connect calls it before the name is stored, when
// database() could not find it yet.
bool Transaction::Impl::checkReadOnly(const QSqlDatabase &db, DbError *error) const {
    const std::optional<ReadOnlyProbe> probe = readOnlyProbe(db.driver()->dbmsType());
    if (!probe) {
        error->message = QStringLiteral(
            "this kind of database server cannot be checked to keep "
            "the session read-only");
        return false;
    }
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!run(query, probe->sql, error)) {
        // run has put its failure in the message, which is wrapped here with what was being tried.
        error->message =
            QStringLiteral("cannot check that the session is read-only: %1").arg(error->message);
        return false;
    }
    if (!query.next() || query.value(0).toString() != probe->readOnly) {
        error->message = probe->refusal;
        return false;
    }
    return true;
}

bool Transaction::Impl::prepare(QSqlQuery &query, const QString &sql, DbError *error) const {
    if (!query.prepare(sql)) {
        error->message = errorText(query.lastError());
        return false;
    }
    // The timeout belongs to the statement handle, so it is set after the prepare and before the
    // run. A driver that does not take it fails the statement, which would otherwise run without a
    // limit.
    if (settings.backend == ConnectionSettings::Backend::ODBC &&
        !setOdbcQueryTimeout(query.result()->handle(), settings.queryTimeout)) {
        error->message = QStringLiteral("the ODBC driver does not take a statement timeout");
        return false;
    }
    return true;
}

bool Transaction::Impl::exec(QSqlQuery &query, DbError *error, const QString &sql) const {
    QElapsedTimer clock;
    clock.start();
    // An empty sql means the statement already prepared on the query, with its bound values.
    if (sql.isEmpty() ? query.exec() : query.exec(sql))
        return true;
    const QString text = errorText(query.lastError());
    // SQLite has no server to wait for, so its failures keep the driver's text however long they
    // took.
    error->message = isServer() ? serverFailure(text, clock, settings.queryTimeout) : text;
    return false;
}

bool Transaction::Impl::run(QSqlQuery &query, const QString &sql, DbError *error) const {
    // ODBC takes its timeout per statement, on a prepared one; the others have theirs for the
    // session and run the text as it stands.
    if (settings.backend == ConnectionSettings::Backend::ODBC)
        return prepare(query, sql, error) && exec(query, error);
    return exec(query, error, sql);
}

// Both callers run this after the connection is closed and removed. The reset makes a second call
// do nothing until openOdbc notes the logs again.
void Transaction::Impl::removeDriverLogs() {
    if (odbcLogs)
        odbcLogs->removeNew();
    odbcLogs.reset();
}

bool Transaction::Impl::bind(QSqlQuery &query, const SqlStatement &statement,
                             const QList<Value> &values, DbError *error) const {
    // The values come back in the order of the marks and already in their arguments' types, so the
    // accessors below match arg.type. A value that does not convert leaves its message in error.
    const std::optional<QList<Value>> bindings = statement.bindings(values, &error->message);
    if (!bindings)
        return false;
    const bool odbc = settings.backend == ConnectionSettings::Backend::ODBC;
    for (qsizetype i = 0; i < bindings->size(); ++i) {
        // The i-th value belongs to the i-th mark, and the occurrences lead from the mark to its
        // argument: with occurrences 0, 1, 0 the third value has the type of argument 0.
        const ArgumentDecl &arg = statement.arguments()[statement.occurrences()[i]];
        const Value &v = (*bindings)[i];
        switch (arg.type) {
            case ArgumentType::Number:
                // A null variant still carries its type, so the driver learns what kind of NULL it
                // binds.
                query.addBindValue(v.isNull() ? QVariant(QMetaType::fromType<qlonglong>())
                                              : QVariant(v.asInteger()));
                break;
            case ArgumentType::String:
                query.addBindValue(v.isNull() ? QVariant(QMetaType::fromType<QString>())
                                              : QVariant(v.asString()));
                break;
            case ArgumentType::DateTime:
                // Stored as fixed text on SQLite; the ODBC drivers take a timestamp structure.
                if (odbc)
                    query.addBindValue(v.isNull() ? QVariant(QMetaType::fromType<QDateTime>())
                                                  : QVariant(v.asDateTime()));
                else
                    query.addBindValue(v.isNull() ? QVariant(QMetaType::fromType<QString>())
                                                  : QVariant(wallClockText(v.asDateTime())));
                break;
        }
    }
    return true;
}

Transaction::Transaction() : d(std::make_unique<Impl>()) {}

Transaction::~Transaction() {
    disconnect();
}

bool Transaction::connect(const ConnectionSettings &settings, const QString &password,
                          DbError *error) {
    // The previous connection goes first, so a failed attempt leaves the object disconnected and
    // not on its old database.
    disconnect();
    DbError local;
    DbError &err = error ? *error : local;
    err = DbError();

    for (const auto &[timeout, what] : {std::pair{settings.connectTimeout, "connect"},
                                        std::pair{settings.queryTimeout, "query"}}) {
        // Zero is refused because PostgreSQL's statement_timeout and libpq's connect_timeout take
        // it as no limit at all.
        if (timeout < 1 || timeout > ConnectionSettings::kMaxTimeout) {
            err.message = QStringLiteral("the %1 timeout must be from 1 to %2 seconds, not %3")
                              .arg(QLatin1String(what))
                              .arg(ConnectionSettings::kMaxTimeout)
                              .arg(timeout);
            return false;
        }
    }
    const char *driver = driverName(settings.backend);
    if (!QSqlDatabase::isDriverAvailable(QLatin1String(driver))) {
        err.message =
            QStringLiteral("the Qt SQL driver %1 is not installed").arg(QLatin1String(driver));
        return false;
    }
    d->settings = settings;
    // A fresh name for each connection keeps objects apart: Qt replaces an existing connection
    // when a name is added again.
    const QString name = QStringLiteral("fv-sqlca-") + QUuid::createUuid().toString(QUuid::Id128);
    bool ok = false;
    {
        // db lives in a block of its own, because removeDatabase must run only when no
        // QSqlDatabase or query still uses the connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(QLatin1String(driver), name);
        switch (settings.backend) {
            case ConnectionSettings::Backend::SQLite:
                ok = d->openSqlite(db, &err);
                break;
            case ConnectionSettings::Backend::PostgreSQL:
                ok = d->openPostgres(db, password, &err);
                break;
            case ConnectionSettings::Backend::ODBC:
                ok = d->openOdbc(db, password, &err);
                break;
        }
        // The probe runs only on an open connection; a session it refuses is closed like one that
        // failed to open.
        ok = ok && d->checkReadOnly(db, &err);
        if (!ok)
            db.close();
    }
    if (!ok) {
        QSqlDatabase::removeDatabase(name);
        d->removeDriverLogs();
        err.message =
            QStringLiteral("cannot connect to %1: %2").arg(settings.describe(), err.message);
        return false;
    }
    // Stored last: a name that is not empty is what isConnected and disconnect go by.
    d->name = name;
    return true;
}

// Does nothing without a connection, so connect and the destructor call it without asking first.
void Transaction::disconnect() {
    if (d->name.isEmpty())
        return;
    // The handle is a temporary that is gone at the end of this statement, before removeDatabase
    // runs.
    d->database().close();
    QSqlDatabase::removeDatabase(d->name);
    d->name.clear();
    d->removeDriverLogs();
}

bool Transaction::isConnected() const {
    // isOpen() is the driver's own state and sends nothing to the server, so a lost server shows
    // only when a statement fails.
    return !d->name.isEmpty() && d->database().isOpen();
}

const ConnectionSettings &Transaction::settings() const {
    return d->settings;
}

bool Transaction::select(const SqlStatement &statement, const QList<Value> &values,
                         const QList<ColumnType> &columnTypes, RowSink &sink, DbError *error) {
    DbError local;
    DbError &err = error ? *error : local;
    // The view's name is set before the work starts, so each failure below carries it; success
    // clears it again.
    err = DbError{statement.viewName(), QString()};
    if (!isConnected()) {
        err.message = QStringLiteral("not connected to a database");
        return false;
    }
    // SQLite binds through the statement's values directly and skips prepare, bind and exec, which
    // serve the QSqlQuery path further down.
    if (sqlite3 *connection = sqliteConnection(d->database())) {
        const std::optional<QList<Value>> bindings = statement.bindings(values, &err.message);
        if (!bindings || !stepSqlite(connection, statement.positionalSql(), *bindings, columnTypes,
                                     sink, &err.message))
            return false;
        err = DbError();
        return true;
    }

    QSqlQuery query(d->database());
    // Forward-only lets a driver pass rows on without keeping those already read; readRows only
    // ever calls next().
    query.setForwardOnly(true);
    if (!d->prepare(query, statement.positionalSql(), &err) ||
        !d->bind(query, statement, values, &err) || !d->exec(query, &err) ||
        !readRows(query, columnTypes, sink, &err.message))
        return false;
    // next() returns false both at the end and on an error, so readRows succeeds in either case. A
    // fetch that broke off half-way, for example at the statement timeout, shows only here.
    if (query.lastError().isValid()) {
        err.message = errorText(query.lastError());
        return false;
    }
    err = DbError();
    return true;
}

std::optional<ResultSet> Transaction::select(const SqlStatement &statement,
                                             const QList<Value> &values,
                                             const QList<ColumnType> &columnTypes, DbError *error) {
    // The rows gathered before a failure go with the collector, so the caller gets a whole result
    // or none.
    ResultCollector collector;
    if (!select(statement, values, columnTypes, collector, error))
        return std::nullopt;
    return collector.take();
}

// Runs the text in the same checked session and under the same timeout as select, and tells only
// whether it succeeded: the query, with its rows, ends with the call.
bool Transaction::execRaw(const QString &sql, DbError *error) {
    DbError local;
    DbError &err = error ? *error : local;
    err = DbError();
    if (!isConnected()) {
        err.message = QStringLiteral("not connected to a database");
        return false;
    }
    QSqlQuery query(d->database());
    return d->run(query, sql, &err);
}

}  // namespace fv
