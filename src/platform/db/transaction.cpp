/*
 * Holds one database connection, opened through Qt SQL for SQLite, PostgreSQL or ODBC, and reads
 * selects from it. Opening sets the limits of the session, then asks the database whether the
 * session can write, and the connection is kept only if the answer is no. A select goes to
 * SQLite's or libpq's own interface when the handle under Qt's driver can be reached, otherwise
 * through QSqlQuery, and its rows flow into a RowSink. The connection's name in the shared Impl
 * marks the connected state, so selects before connect() or after disconnect() fail with an error.
 * Driver messages pass through password masking before they are reported.
 */
#include "platform/db/transaction.h"

#include "platform/db/db_log.h"
#include "platform/db/libpq_functions.h"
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

// Used for log lines and for the error of a failed connection. An ODBC string that does not parse
// is shown only as invalid, not quoted.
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
            const auto parsed = OdbcConnectionString::parse(odbc);
            // Only the parsed form is printed, never the raw string from the settings.
            return QStringLiteral("ODBC %1 como %2")
                .arg(parsed ? parsed->text() : QStringLiteral("(inválida)"), user);
        }
    }
    return QString();
}

// The settings carry the name of the variable, not the password. The environment is read at each
// call, and an unset variable gives an empty string.
QString passwordFromEnvironment(const ConnectionSettings &settings) {
    return qEnvironmentVariable(settings.passwordVariable.toLocal8Bit().constData());
}

namespace {

// These are the names under which Qt registers its SQL drivers; open() uses them both to check
// that the driver is installed and to create the connection.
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
    const QString db = e.databaseText().trimmed();
    const QString drv = e.driverText().trimmed();
    QString text;
    // The driver's text is left out when the database's text already contains it; otherwise both
    // are joined as 'driver: database'.
    if (db.isEmpty())
        text = drv;
    else if (drv.isEmpty() || db.contains(drv))
        text = db;
    else
        text = drv + QStringLiteral(": ") + db;
    return maskPasswordValues(text);
}

QString secondsText(int seconds) {
    return seconds == 1 ? QStringLiteral("1 segundo") : QStringLiteral("%1 segundos").arg(seconds);
}

// What a failure of the server is told as: its silence when it came once the time allowed had
// passed, with the driver's own words.
QString serverFailure(const QString &driverText, const QElapsedTimer &clock, int seconds) {
    // The product is taken in 64 bits so a long limit cannot overflow. With 15 seconds, a failure
    // at 14999 ms keeps the driver's words alone, and one at 15000 ms is told as a silence.
    if (clock.elapsed() < seconds * qint64(1000))
        return driverText;
    return QStringLiteral("o servidor não respondeu em %1 (%2)")
        .arg(secondsText(seconds), driverText);
}

// The statement that tells whether the session can write, and its answer when it cannot.
struct ReadOnlyProbe {
    // Must give a first row whose first column is the answer; checkReadOnly() looks at nothing
    // else.
    QString sql;
    // Compared as exact text, so any other answer counts as a session that can write.
    QString readOnly;
    QString refusal;
};

// Chosen by the server behind the connection rather than by the configured backend, because ODBC
// can lead to different kinds of server.
std::optional<ReadOnlyProbe> readOnlyProbe(QSqlDriver::DbmsType dbms) {
    switch (dbms) {
        case QSqlDriver::SQLite:
            return ReadOnlyProbe{QStringLiteral("PRAGMA query_only"), QStringLiteral("1"),
                                 QStringLiteral("a sessão SQLite não é somente leitura")};
        case QSqlDriver::PostgreSQL:
            return ReadOnlyProbe{QStringLiteral("SHOW transaction_read_only"), QStringLiteral("on"),
                                 QStringLiteral("o servidor deixaria a sessão gravar "
                                                "(transaction_read_only está desligado)")};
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
                QStringLiteral("o login pode gravar no banco de dados: use um login que seja "
                               "membro apenas de db_datareader, ou ApplicationIntent=ReadOnly "
                               "para uma réplica somente leitura")};
        // A server with no known probe is not assumed to be read-only: checkReadOnly() turns this
        // into a refusal to connect.
        default:
            return std::nullopt;
    }
}

// While TZ is unset, glibc reads the default zone file again at every local-time conversion
// (a stat of /etc/localtime, to see whether it changed), and Qt's PostgreSQL and ODBC drivers
// convert every date-time they read through the local zone: half the time of a retrieval.
// TZ naming that same file makes glibc read it once.
void pinDefaultZone() {
    // A zone already chosen in the environment is left as it is. The variable is set for the whole
    // process, and the leading colon tells glibc that a file path follows.
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", ":/etc/localtime");
}

QString notConnected() {
    return QStringLiteral("não há conexão com um banco de dados");
}

// Milliseconds are dropped. With fixed widths and the largest unit first, comparing such texts
// also compares the times.
QString wallClockText(const QDateTime &dt) {
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The SQLite connection under Qt's driver, so that retrievals step through SQLite's own
// interface; nullptr for the other drivers. Debian's Qt driver uses the system's libsqlite3,
// the library this one links.
sqlite3 *sqliteConnection(const QSqlDatabase &db) {
    const QVariant handle = db.driver()->handle();
    // The cast below is valid only for a variant that really holds this pointer type, so the type
    // name is checked first. The connection still belongs to Qt's driver and must not be closed by
    // the caller.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

// The libpq connection under Qt's PostgreSQL driver, so that retrievals read its rows through
// libpq itself; nullptr for the other drivers, or when the driver's libpq cannot be reached.
pg_conn *postgresConnection(const QSqlDatabase &db) {
    const QVariant handle = db.driver()->handle();
    // Without a reachable libpq the answer is nullptr, and select() then falls back to reading
    // through QSqlQuery.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "pg_conn*") != 0 || !loadedLibpq())
        return nullptr;
    return *static_cast<pg_conn *const *>(handle.constData());
}

// The rows of a select gathered as values.
class ResultCollector final : public RowSink {
  public:
    void columns(const QStringList &names) override { m_result.columnNames = names; }
    void null() override { m_row.emplace_back(); }
    void text(QStringView value) override { m_row.push_back(Value::string(value.toString())); }
    void number(qint64 value) override { m_row.push_back(Value::integer(value)); }
    void dateTime(qint64 wallClockMs) override {
        // The milliseconds encode wall-clock digits, not an instant. Reading them as UTC gives the
        // same digits back, where a local zone would shift them.
        m_row.push_back(Value::dateTime(QDateTime::fromMSecsSinceEpoch(wallClockMs, Qt::UTC)));
    }
    // Moves the finished row out and leaves an empty one, ready for the next row's first value.
    void endRow() override { m_result.rows.push_back(std::exchange(m_row, {})); }
    // Moves the result out, so it is called once, after the last row.
    ResultSet take() { return std::move(m_result); }

  private:
    ResultSet m_result;
    std::vector<Value> m_row;
};

}  // namespace

struct Transaction::Impl {
    // Replaced by each attempt that passes the first checks in open(), and kept after
    // disconnecting, when the log message still needs it.
    ConnectionSettings settings;
    QString name;  // the QSqlDatabase connection name; empty while disconnected
    // Set by openSqlite() from a mark inside the file; open() and disconnect() clear it.
    bool demo = false;
    std::optional<PsqlOdbcLogs> odbcLogs;  // ODBC: the driver's logs before the connection

    // The false stops Qt from opening a closed connection as a side effect of asking for it. The
    // returned handle must be gone before the connection is removed.
    QSqlDatabase database() const { return QSqlDatabase::database(name, false); }
    bool isOpen() const { return !name.isEmpty() && database().isOpen(); }
    // Tells exec() whether a failure after the time limit may be described as a server that did
    // not answer.
    bool isServer() const { return settings.backend != ConnectionSettings::Backend::SQLite; }
    Result<void> openSqlite(QSqlDatabase &db);
    Result<void> openPostgres(QSqlDatabase &db, const QString &password);
    Result<void> openOdbc(QSqlDatabase &db, const QString &password);
    Result<void> checkReadOnly(const QSqlDatabase &db) const;
    // prepare and exec with the statement timeout (exec runs sql when given, else the prepared
    // statement); run does both for a statement without arguments. The error says what failed.
    Result<void> prepare(QSqlQuery &query, const QString &sql) const;
    // An empty sql means the statement already prepared on the query.
    Result<void> exec(QSqlQuery &query, const QString &sql = QString()) const;
    Result<void> run(QSqlQuery &query, const QString &sql) const;
    void removeDriverLogs();
    Result<void> bind(QSqlQuery &query, const SqlStatement &statement,
                      const QList<Value> &values) const;
    Result<void> select(const SqlStatement &statement, const QList<Value> &values,
                        const QList<ColumnType> &columnTypes, RowSink &sink) const;
};

Result<void> Transaction::Impl::openSqlite(QSqlDatabase &db) {
    const QFileInfo info(settings.file);
    // Checked first so that a missing file, or a path that is a directory, gets a plain message
    // instead of SQLite's.
    if (!info.isFile()) {
        return Error{
            {}, QStringLiteral("o arquivo de banco de dados %1 não existe").arg(settings.file)};
    }
    // A read-only main database makes every attachment read-only too, and a read-only open
    // of a missing file fails instead of creating it.
    db.setDatabaseName(QStringLiteral(":memory:"));
    // SQLite takes the wait for a locked file in milliseconds, so 30 seconds becomes 30000.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=%1")
                             .arg(settings.queryTimeout * 1000));
    if (!db.open()) {
        return Error{{}, errorText(db.lastError())};
    }
    QSqlQuery q(db);
    // The path is bound rather than written into the SQL, so quotes in a file name need no
    // escaping. Attaching as dbo lets SQL that says dbo.table find the file's tables.
    q.prepare(QStringLiteral("ATTACH DATABASE ? AS dbo"));
    q.addBindValue(info.absoluteFilePath());
    // The steps run in order and stop at the first failure. Counting sqlite_master makes SQLite
    // read the file, so one that is not a database fails here and not at the first retrieval.
    // query_only is what checkReadOnly() asks about later, and application_id comes last because
    // the next line reads its row.
    if (!q.exec() || !q.exec(QStringLiteral("SELECT count(*) FROM dbo.sqlite_master")) ||
        !q.exec(QStringLiteral("PRAGMA query_only = ON")) ||
        !q.exec(QStringLiteral("PRAGMA dbo.application_id"))) {
        return Error{{},
                     QStringLiteral("não foi possível ler %1: %2")
                         .arg(settings.file, errorText(q.lastError()))};
    }
    demo = q.next() && q.value(0).toInt() == kDemoApplicationId;
    return {};
}

Result<void> Transaction::Impl::openPostgres(QSqlDatabase &db, const QString &password) {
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
    QElapsedTimer clock;
    clock.start();
    // The password is given only to open(), so the QSqlDatabase object does not hold it
    // afterwards.
    if (!db.open(settings.user, password)) {
        return Error{{}, serverFailure(errorText(db.lastError()), clock, settings.connectTimeout)};
    }
    return {};
}

Result<void> Transaction::Impl::openOdbc(QSqlDatabase &db, const QString &password) {
    // The string must parse, and its arguments must be accepted for the driver's family, before
    // anything is set on the connection; either error is returned as it stands.
    const Result<OdbcConnectionString> conn = OdbcConnectionString::parse(settings.odbc);
    if (!conn)
        return conn.error();
    const Result<OdbcOpenArguments> arguments =
        conn->openArguments(odbcDriverFamily(conn->driver()), settings.user, password);
    if (!arguments)
        return arguments.error();
    // ODBC treats the access mode as a hint that drivers need not enforce, so the server is still
    // asked by checkReadOnly().
    db.setConnectOptions(
        QStringLiteral("SQL_ATTR_ACCESS_MODE=SQL_MODE_READ_ONLY;SQL_ATTR_LOGIN_TIMEOUT=%1")
            .arg(settings.connectTimeout));
    // The password goes to open(), which hands it to the driver and keeps nothing of it; the
    // database name holds none, so no ".dsn" in a password makes Qt take it for a file DSN.
    db.setDatabaseName(arguments->databaseName);
    // Must be created before the connection opens: removeDriverLogs() relies on it to tell new log
    // files from those that were already there.
    odbcLogs.emplace();
    QElapsedTimer clock;
    clock.start();
    if (!db.open(arguments->user, arguments->password)) {
        return Error{{}, serverFailure(errorText(db.lastError()), clock, settings.connectTimeout)};
    }
    return {};
}

// Takes the connection as a parameter because open() calls it before the name is stored, when
// database() could not find it yet.
Result<void> Transaction::Impl::checkReadOnly(const QSqlDatabase &db) const {
    const std::optional<ReadOnlyProbe> probe = readOnlyProbe(db.driver()->dbmsType());
    if (!probe) {
        return Error{{},
                     QStringLiteral("não é possível verificar se este tipo de servidor de banco "
                                    "de dados mantém a sessão somente leitura")};
    }
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (const Result<void> ran = run(query, probe->sql); !ran)
        return Error{{},
                     QStringLiteral("não foi possível verificar que a sessão é somente "
                                    "leitura: %1")
                         .arg(ran.error().what)};
    // No row at all is treated like a wrong answer, so the connection is refused unless the
    // database clearly says it is read-only.
    if (!query.next() || query.value(0).toString() != probe->readOnly) {
        return Error{{}, probe->refusal};
    }
    return {};
}

Result<void> Transaction::Impl::prepare(QSqlQuery &query, const QString &sql) const {
    if (!query.prepare(sql)) {
        return Error{{}, errorText(query.lastError())};
    }
    // The timeout is set on the ODBC statement handle, so it must come after the prepare. A driver
    // that refuses it fails the statement rather than letting it run without a limit.
    if (settings.backend == ConnectionSettings::Backend::ODBC &&
        !setOdbcQueryTimeout(query.result()->handle(), settings.queryTimeout)) {
        return Error{{}, QStringLiteral("o driver ODBC não aceita tempo limite por comando")};
    }
    return {};
}

Result<void> Transaction::Impl::exec(QSqlQuery &query, const QString &sql) const {
    // The clock covers this execution alone, so serverFailure() compares the limit with the time
    // the statement itself took.
    QElapsedTimer clock;
    clock.start();
    if (sql.isEmpty() ? query.exec() : query.exec(sql))
        return {};
    const QString text = errorText(query.lastError());
    // SQLite has no server to wait for, so its errors keep their own words even after a long wait
    // on a lock.
    return Error{{}, isServer() ? serverFailure(text, clock, settings.queryTimeout) : text};
}

Result<void> Transaction::Impl::run(QSqlQuery &query, const QString &sql) const {
    // ODBC takes its timeout per statement, on a prepared one; the others have theirs for the
    // session and run the text as it stands.
    if (settings.backend == ConnectionSettings::Backend::ODBC) {
        if (Result<void> prepared = prepare(query, sql); !prepared)
            return prepared;
        return exec(query);
    }
    return exec(query, sql);
}

// Called after the connection is gone, both on disconnect and on a failed open. It does nothing
// when openOdbc() never reached the snapshot, and the reset lets the next connection take its own.
void Transaction::Impl::removeDriverLogs() {
    if (odbcLogs)
        odbcLogs->removeNew();
    odbcLogs.reset();
}

// Serves only the QSqlQuery path; the SQLite and libpq readers in select() take the values from
// bindings() directly.
Result<void> Transaction::Impl::bind(QSqlQuery &query, const SqlStatement &statement,
                                     const QList<Value> &values) const {
    const Result<QList<Value>> bindings = statement.bindings(values);
    if (!bindings)
        return bindings.error();
    const bool odbc = settings.backend == ConnectionSettings::Backend::ODBC;
    for (qsizetype i = 0; i < bindings->size(); ++i) {
        // Position i is a mark in the SQL, not an argument: with occurrences 0, 1, 0 the third
        // value has the type of argument 0. Values must be added in this order because the marks
        // are positional.
        const ArgumentDecl &arg = statement.arguments()[statement.occurrences()[i]];
        const Value &v = (*bindings)[i];
        switch (arg.type) {
            case ArgumentType::Number:
                // A NULL is bound as a null of the argument's type, not as an untyped variant, so
                // the driver still learns what type the parameter has.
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
    return {};
}

Result<void> Transaction::Impl::select(const SqlStatement &statement, const QList<Value> &values,
                                       const QList<ColumnType> &columnTypes, RowSink &sink) const {
    // Checked before any handle is taken, since the functions below read the handle of the
    // connection's driver.
    if (!isOpen())
        return Error{{}, notConnected()};
    if (sqlite3 *connection = sqliteConnection(database())) {
        const Result<QList<Value>> bindings = statement.bindings(values);
        if (!bindings)
            return bindings.error();
        return stepSqlite(connection, statement.positionalSql(), *bindings, columnTypes, sink);
    }
    if (pg_conn *connection = postgresConnection(database())) {
        const Result<QList<Value>> bindings = statement.bindings(values);
        // A value that does not fit its argument ends the select before anything is sent to the
        // server.
        if (!bindings)
            return bindings.error();
        QElapsedTimer clock;
        clock.start();
        Result<void> read =
            stepPostgres(connection, statement.numberedSql(), *bindings, columnTypes, sink);
        // An error that names a place comes from reading a value and is returned unchanged; one
        // without a place may be a timeout and may echo connection details, so it is timed and
        // masked.
        if (!read && read.error().where.isEmpty())  // the server's failure, not a value's
            return Error{
                {},
                serverFailure(maskPasswordValues(read.error().what), clock, settings.queryTimeout)};
        return read;
    }
    // Reached by ODBC, and by PostgreSQL when its libpq connection cannot be used directly.
    QSqlQuery query(database());
    // Must be set before the query runs; it lets the driver hand over rows one by one instead of
    // keeping those already read.
    query.setForwardOnly(true);
    if (Result<void> prepared = prepare(query, statement.positionalSql()); !prepared)
        return prepared;
    if (Result<void> bound = bind(query, statement, values); !bound)
        return bound;
    if (Result<void> executed = exec(query); !executed)
        return executed;
    const bool odbc = settings.backend == ConnectionSettings::Backend::ODBC;
    if (Result<void> read =
            odbc ? readOdbcRows(query, columnTypes, sink) : readRows(query, columnTypes, sink);
        !read)
        return read.error().where.isEmpty()  // a failed fetch, not a value
                   ? Error{{}, maskPasswordValues(read.error().what)}
                   : read;
    // QSqlQuery::next() returns false both at the end of the rows and on a failure, so the last
    // error is checked to keep a cut-off result from passing as complete.
    if (query.lastError().isValid())
        return Error{{}, errorText(query.lastError())};
    return {};
}

Transaction::Transaction() : d(std::make_unique<Impl>()) {}

Transaction::~Transaction() {
    // Does nothing if no connection was kept; otherwise the connection leaves Qt's global list
    // together with this object.
    disconnect();
}

Result<void> Transaction::connect(const ConnectionSettings &settings, const QString &password) {
    // The old connection is dropped before the new one is tried, so a failed connect() leaves the
    // object disconnected and not on its former database.
    disconnect();
    const Result<void> opened = open(settings, password);
    if (opened)
        qCInfo(lcDb).noquote() << QStringLiteral("conectado a %1").arg(settings.describe());
    else
        qCWarning(lcDb).noquote() << opened.error().toString().simplified();  // one line
    return opened;
}

Result<void> Transaction::open(const ConnectionSettings &settings, const QString &password) {
    // Both limits are checked before any state changes. Zero is refused because PostgreSQL reads a
    // statement_timeout of 0 as no limit at all.
    for (const auto &[timeout, what] : {std::pair{settings.connectTimeout, "conexão"},
                                        std::pair{settings.queryTimeout, "consulta"}}) {
        if (timeout < 1 || timeout > ConnectionSettings::kMaxTimeout)
            return Error{{},
                         QStringLiteral("o tempo limite de %1 deve ser de 1 a %2 segundos, "
                                        "não %3")
                             .arg(QString::fromUtf8(what))
                             .arg(ConnectionSettings::kMaxTimeout)
                             .arg(timeout)};
    }
    const char *driver = driverName(settings.backend);
    if (!QSqlDatabase::isDriverAvailable(QLatin1String(driver)))
        return Error{
            {}, QStringLiteral("o driver Qt SQL %1 não está instalado").arg(QLatin1String(driver))};
    // Has to happen before the drivers read their first date-time, and so before the connection is
    // made.
    pinDefaultZone();
    d->settings = settings;
    d->demo = false;
    // Qt keeps connections in one list for the whole process, where adding a name again replaces
    // the earlier connection; a fresh identifier keeps several Transaction objects apart.
    const QString name = QStringLiteral("fv-sqlca-") + QUuid::createUuid().toString(QUuid::Id128);
    Result<void> opened;
    {
        // The handle lives only in this block because removeDatabase() below expects no
        // QSqlDatabase object still using the connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(QLatin1String(driver), name);
        switch (settings.backend) {
            case ConnectionSettings::Backend::SQLite:
                opened = d->openSqlite(db);
                break;
            case ConnectionSettings::Backend::PostgreSQL:
                opened = d->openPostgres(db, password);
                break;
            case ConnectionSettings::Backend::ODBC:
                opened = d->openOdbc(db, password);
                break;
        }
        // Runs only on an open connection, and its refusal takes the same path as a failed open:
        // close, remove, report.
        if (opened)
            opened = d->checkReadOnly(db);
        if (!opened)
            db.close();
    }
    if (!opened) {
        QSqlDatabase::removeDatabase(name);
        // After removal the driver has let go of the connection, so the logs it left can be
        // cleared.
        d->removeDriverLogs();
        return Error{{},
                     QStringLiteral("Não foi possível conectar ao banco de dados (%1).\n%2")
                         .arg(settings.describe(), opened.error().what)};
    }
    // Stored last: until the open and the read-only check have both passed, isOpen() stays false
    // and no select can run.
    d->name = name;
    return {};
}

void Transaction::disconnect() {
    // Makes a second call harmless, and keeps connect() on a fresh object from logging a
    // disconnection that never happened.
    if (d->name.isEmpty())
        return;
    // The temporary handle ends with this statement, so none is left when the connection is
    // removed on the next line.
    d->database().close();
    QSqlDatabase::removeDatabase(d->name);
    d->name.clear();
    d->demo = false;
    d->removeDriverLogs();
    qCInfo(lcDb).noquote() << QStringLiteral("desconectado de %1").arg(d->settings.describe());
}

bool Transaction::isConnected() const {
    return d->isOpen();
}

// After a disconnect or a failed attempt this still gives the settings last tried, so it does not
// show that a connection exists.
const ConnectionSettings &Transaction::settings() const {
    return d->settings;
}

bool Transaction::isDemo() const {
    // The connection is tested too, because the flag can remain set when a demo file was opened
    // but the connection was then refused.
    return isConnected() && d->demo;
}

Result<void> Transaction::select(const SqlStatement &statement, const QList<Value> &values,
                                 const QList<ColumnType> &columnTypes, RowSink &sink) {
    QElapsedTimer clock;
    clock.start();
    // The inner select reports what failed without the view; this level adds the view's name,
    // writes the log and measures the whole time, including the sink's work.
    const Result<void> selected = d->select(statement, values, columnTypes, sink);
    if (!selected) {
        // A value that could not be read is named by its row and column only in the log.
        const Error &e = selected.error();
        qCWarning(lcDb).noquote() << (statement.viewName() + QStringLiteral(": ") +
                                      (e.where.isEmpty()
                                           ? e.what
                                           : e.where + QStringLiteral(": valor ilegível")))
                                         .simplified();
        // The caller gets the full text, with the unreadable value's details that the log line
        // leaves out.
        return Error{statement.viewName(), e.toString()};
    }
    qCDebug(lcDb).noquote()
        << QStringLiteral("%1: consulta em %2 ms").arg(statement.viewName()).arg(clock.elapsed());
    return {};
}

Result<ResultSet> Transaction::select(const SqlStatement &statement, const QList<Value> &values,
                                      const QList<ColumnType> &columnTypes) {
    // Holds all rows in memory, unlike the overload that streams to a sink. If reading fails
    // midway, the rows gathered so far are dropped and only the error is returned.
    ResultCollector collector;
    if (Result<void> selected = select(statement, values, columnTypes, collector); !selected)
        return selected.error();
    return collector.take();
}

// Runs the text as it stands, without compile(), so :name arguments are not handled. Result rows
// are discarded with the query, and the statement timeout and the read-only session still apply.
Result<void> Transaction::execRaw(const QString &sql) {
    if (!isConnected())
        return Error{{}, notConnected()};
    QSqlQuery query(d->database());
    return d->run(query, sql);
}

}  // namespace fv
