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

int digits(QStringView s, qsizetype at, int count, bool *ok) {
    int v = 0;
    for (int i = 0; i < count; ++i) {
        const QChar c = s[at + i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            *ok = false;
            return 0;
        }
        v = v * 10 + (c.unicode() - '0');
    }
    return v;
}

// "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS" or with a 'T' and fractions of a second.
std::optional<Value> parseWallClock(QStringView s) {
    if (s.size() < 10 || s[4] != QLatin1Char('-') || s[7] != QLatin1Char('-'))
        return std::nullopt;
    bool ok = true;
    const QDate d(digits(s, 0, 4, &ok), digits(s, 5, 2, &ok), digits(s, 8, 2, &ok));
    if (!ok || !d.isValid())
        return std::nullopt;
    if (s.size() == 10)
        return Value::dateTime(d);
    if (s.size() < 19 || (s[10] != QLatin1Char(' ') && s[10] != QLatin1Char('T')) ||
        s[13] != QLatin1Char(':') || s[16] != QLatin1Char(':'))
        return std::nullopt;
    int ms = 0;
    if (s.size() > 19) {
        if (s[19] != QLatin1Char('.') || s.size() < 21)
            return std::nullopt;
        const int n = static_cast<int>(qMin<qsizetype>(s.size() - 20, 3));
        ms = digits(s, 20, n, &ok);
        for (int i = n; i < 3; ++i)
            ms *= 10;
    }
    const QTime t(digits(s, 11, 2, &ok), digits(s, 14, 2, &ok), digits(s, 17, 2, &ok), ms);
    if (!ok || !t.isValid())
        return std::nullopt;
    return Value::dateTime(d, t);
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
        const Value v = index < values.size() ? values[index] : Value();
        auto wrong = [&](const char *expected) {
            error->message = QStringLiteral("argument %1 expects %2, got '%3'")
                                 .arg(arg.name, QLatin1String(expected), v.toText());
            return false;
        };
        switch (arg.type) {
            case ArgumentType::Number: {
                if (v.isNull()) {
                    query.addBindValue(QVariant(QMetaType::fromType<qlonglong>()));
                } else if (v.isInteger()) {
                    query.addBindValue(v.asInteger());
                } else {
                    bool ok = false;
                    const qlonglong n = v.asString().trimmed().toLongLong(&ok);
                    if (!v.isString() || !ok)
                        return wrong("a number");
                    query.addBindValue(n);
                }
                break;
            }
            case ArgumentType::String:
                query.addBindValue(v.isNull() ? QVariant(QMetaType::fromType<QString>())
                                              : QVariant(v.toText()));
                break;
            case ArgumentType::DateTime: {
                std::optional<Value> dt;
                if (v.isDateTime())
                    dt = v;
                else if (v.isString())
                    dt = parseWallClock(v.asString().trimmed());
                if (!v.isNull() && !dt)
                    return wrong("a date-time");
                // Stored as fixed text on SQLite; the ODBC drivers take a timestamp structure.
                if (odbc)
                    query.addBindValue(dt ? QVariant(dt->asDateTime())
                                          : QVariant(QMetaType::fromType<QDateTime>()));
                else
                    query.addBindValue(dt ? QVariant(wallClockText(dt->asDateTime()))
                                          : QVariant(QMetaType::fromType<QString>()));
                break;
            }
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
