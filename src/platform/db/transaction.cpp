#include "platform/db/transaction.h"

#include "platform/db/odbc_connection_string.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

namespace fv {

QString ConnectionSettings::describe() const {
    switch (backend) {
        case Backend::SQLite:
            return QStringLiteral("SQLite file %1").arg(file);
        case Backend::PostgreSQL:
            return QStringLiteral("PostgreSQL database %1 on %2:%3 as %4")
                .arg(database, host)
                .arg(port)
                .arg(user);
        case Backend::ODBC: {
            QString ignored;
            const auto parsed = OdbcConnectionString::parse(odbc, &ignored);
            return QStringLiteral("ODBC %1 as %2")
                .arg(parsed ? parsed->text(QString(), QString()) : QStringLiteral("(invalid)"),
                     user);
        }
    }
    return QString();
}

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
QString scrubbed(QString message, const QString &password) {
    if (!password.isEmpty())
        message.replace(password, QStringLiteral("********"));
    return message.trimmed();
}

QString errorText(const QSqlError &e) {
    const QString db = e.databaseText().trimmed();
    const QString drv = e.driverText().trimmed();
    if (db.isEmpty())
        return drv;
    if (drv.isEmpty() || db.contains(drv))
        return db;
    return drv + QStringLiteral(": ") + db;
}

QString wallClockText(const QDateTime &dt) {
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

}  // namespace

struct Transaction::Impl {
    ConnectionSettings settings;
    QString name;  // the QSqlDatabase connection name; empty while disconnected

    QSqlDatabase database() const { return QSqlDatabase::database(name, false); }
    bool openSqlite(QSqlDatabase &db, DbError *error);
    bool openPostgres(QSqlDatabase &db, const QString &password, DbError *error);
    bool openOdbc(QSqlDatabase &db, const QString &password, DbError *error);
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
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!db.open()) {
        error->message = errorText(db.lastError());
        return false;
    }
    QSqlQuery q(db);
    q.prepare(QStringLiteral("ATTACH DATABASE ? AS dbo"));
    q.addBindValue(info.absoluteFilePath());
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
    // Every transaction of the session is read-only, and timestamps travel as wall-clock
    // values whatever the server's zone.
    db.setConnectOptions(QStringLiteral(
        "connect_timeout=10;options='-c default_transaction_read_only=on -c TimeZone=UTC'"));
    if (!db.open(settings.user, password)) {
        error->message = scrubbed(errorText(db.lastError()), password);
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
    db.setConnectOptions(QStringLiteral("SQL_ATTR_ACCESS_MODE=SQL_MODE_READ_ONLY"));
    db.setDatabaseName(conn->text(settings.user, password));
    const bool opened = db.open();
    // The connection object keeps its string; it must not keep the password.
    db.setDatabaseName(conn->text(settings.user, QString()));
    if (!opened) {
        error->message = scrubbed(errorText(db.lastError()), password);
        return false;
    }
    return true;
}

bool Transaction::Impl::bind(QSqlQuery &query, const SqlStatement &statement,
                             const QList<Value> &values, DbError *error) const {
    const bool odbc = settings.backend == ConnectionSettings::Backend::ODBC;
    const QList<ArgumentDecl> &args = statement.arguments();
    for (const int index : statement.occurrences()) {
        const ArgumentDecl &arg = args[index];
        const Value given = index < values.size() ? values[index] : Value();
        const std::optional<Value> typed = argumentValue(given, arg.type);
        if (!typed) {
            error->message =
                QStringLiteral("argument %1 expects %2, got '%3'")
                    .arg(arg.name,
                         arg.type == ArgumentType::Number ? QLatin1String("a number")
                                                          : QLatin1String("a date-time"),
                         given.toText());
            return false;
        }
        const Value &v = *typed;
        switch (arg.type) {
            case ArgumentType::Number:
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
    disconnect();
    DbError local;
    DbError &err = error ? *error : local;
    err = DbError();

    const char *driver = driverName(settings.backend);
    if (!QSqlDatabase::isDriverAvailable(QLatin1String(driver))) {
        err.message =
            QStringLiteral("the Qt SQL driver %1 is not installed").arg(QLatin1String(driver));
        return false;
    }
    d->settings = settings;
    const QString name = QStringLiteral("fv-sqlca-") + QUuid::createUuid().toString(QUuid::Id128);
    bool ok = false;
    {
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
        if (!ok)
            db.close();
    }
    if (!ok) {
        QSqlDatabase::removeDatabase(name);
        err.message =
            QStringLiteral("cannot connect to %1: %2").arg(settings.describe(), err.message);
        return false;
    }
    d->name = name;
    return true;
}

void Transaction::disconnect() {
    if (d->name.isEmpty())
        return;
    d->database().close();
    QSqlDatabase::removeDatabase(d->name);
    d->name.clear();
}

bool Transaction::isConnected() const {
    return !d->name.isEmpty() && d->database().isOpen();
}

const ConnectionSettings &Transaction::settings() const {
    return d->settings;
}

std::optional<ResultSet> Transaction::select(const SqlStatement &statement,
                                             const QList<Value> &values,
                                             const QList<ColumnType> &columnTypes, DbError *error) {
    DbError local;
    DbError &err = error ? *error : local;
    err = DbError{statement.viewName(), QString()};
    if (!isConnected()) {
        err.message = QStringLiteral("not connected to a database");
        return std::nullopt;
    }

    QSqlQuery query(d->database());
    query.setForwardOnly(true);
    if (!query.prepare(statement.positionalSql())) {
        err.message = errorText(query.lastError());
        return std::nullopt;
    }
    if (!d->bind(query, statement, values, &err))
        return std::nullopt;
    if (!query.exec()) {
        err.message = errorText(query.lastError());
        return std::nullopt;
    }

    const QSqlRecord record = query.record();
    const int count = record.count();
    if (count != columnTypes.size()) {
        err.message = QStringLiteral("the statement returns %1 columns, the view declares %2")
                          .arg(count)
                          .arg(columnTypes.size());
        return std::nullopt;
    }
    ResultSet result;
    result.columnNames.reserve(count);
    std::vector<ColumnType::Kind> kinds;
    kinds.reserve(count);
    for (int c = 0; c < count; ++c) {
        result.columnNames.append(record.fieldName(c));
        kinds.push_back(columnTypes[c].kind);
    }

    auto badValue = [&](int c, const QVariant &v, const char *expected) {
        err.message = QStringLiteral("row %1, column %2: '%3' is not %4")
                          .arg(result.rows.size() + 1)
                          .arg(result.columnNames[c], v.toString(), QLatin1String(expected));
        return std::nullopt;
    };

    while (query.next()) {
        std::vector<Value> row;
        row.reserve(count);
        for (int c = 0; c < count; ++c) {
            const QVariant v = query.value(c);
            if (v.isNull()) {
                row.emplace_back();
                continue;
            }
            switch (kinds[c]) {
                case ColumnType::Kind::Char:
                    row.push_back(Value::string(v.toString()));
                    break;
                case ColumnType::Kind::Long: {
                    bool ok = false;
                    const qlonglong n = v.toLongLong(&ok);
                    if (!ok)
                        return badValue(c, v, "a whole number");
                    row.push_back(Value::integer(n));
                    break;
                }
                case ColumnType::Kind::DateTime: {
                    const int type = v.typeId();
                    if (type == QMetaType::QDateTime) {
                        // By its fields: a wall-clock time in a daylight-saving gap of the
                        // local zone comes as an invalid local QDateTime.
                        const QDateTime dt = v.toDateTime();
                        row.push_back(Value::dateTime(dt.date(), dt.time()));
                    } else if (type == QMetaType::QDate) {
                        row.push_back(Value::dateTime(v.toDate()));
                    } else {
                        std::optional<Value> dt = parseWallClock(v.toString());
                        if (!dt)
                            return badValue(c, v, "a date-time");
                        row.push_back(std::move(*dt));
                    }
                    break;
                }
            }
        }
        result.rows.push_back(std::move(row));
    }
    if (query.lastError().isValid()) {
        err.message = errorText(query.lastError());
        return std::nullopt;
    }
    err = DbError();
    return result;
}

bool Transaction::execRaw(const QString &sql, DbError *error) {
    DbError local;
    DbError &err = error ? *error : local;
    err = DbError();
    if (!isConnected()) {
        err.message = QStringLiteral("not connected to a database");
        return false;
    }
    QSqlQuery query(d->database());
    if (!query.exec(sql)) {
        err.message = errorText(query.lastError());
        return false;
    }
    return true;
}

}  // namespace fv
