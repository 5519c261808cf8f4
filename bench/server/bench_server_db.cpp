/*
 * Prepares the PostgreSQL side of the benchmarks: reads the server's address from the environment,
 * renders it for libpq, for the product's settings and for ODBC, and copies the SQLite demo rows
 * into schema dbo. A load runs in one transaction under an advisory lock, and a hash of the demo
 * file, stored as the schema's comment, tells a later load that it can skip the copy. Errors
 * travel up as text, empty meaning success. An early return closes the connection, so the server
 * rolls back whatever was half done.
 */
#include "bench_server_db.h"

#include "platform/db/odbc_connection_string.h"
#include "platform/db/odbc_driver.h"
#include "platform/db/schema.h"

#include <QCryptographicHash>
#include <QFile>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <memory>
#include <string>

namespace fv::bench {

namespace {

// A conninfo value in quotes, its quotes and backslashes escaped.
QByteArray quoted(const QString &value) {
    // Quotes keep an empty value or one with spaces as a single conninfo value: a'b becomes
    // 'a\'b'.
    QByteArray out = "'";
    for (const char c : value.toUtf8()) {
        // Comparing bytes is enough, as UTF-8 never uses an ASCII byte inside a longer character.
        if (c == '\'' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "'";
}

// A connection that failed to open must be finished too, so the handle is owned before its status
// is looked at.
struct ClosePg {
    void operator()(PGconn *connection) const { PQfinish(connection); }
};
using PgConnection = std::unique_ptr<PGconn, ClosePg>;

struct ClearPg {
    void operator()(PGresult *result) const { PQclear(result); }
};
using PgResult = std::unique_ptr<PGresult, ClearPg>;

QString pgError(PGconn *connection, const QString &what) {
    // libpq ends its messages with a newline, hence the trim. The text belongs to the connection's
    // latest operation, so ask before making another call on it.
    return what + QStringLiteral(": ") + QString::fromUtf8(PQerrorMessage(connection)).trimmed();
}

// Runs sql; the error, empty when the server took it.
QString pgExec(PGconn *connection, const QString &sql) {
    const PgResult result(PQexec(connection, sql.toUtf8().constData()));
    // A null result, as when the connection is lost, reads as a fatal error here. Tuples count as
    // success because the advisory lock is taken by a SELECT.
    const ExecStatusType status = PQresultStatus(result.get());
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
        return QString();
    // The first 60 characters are enough to tell which statement failed without printing a whole
    // CREATE TABLE.
    return pgError(connection, sql.left(60));
}

// sqlite3_close refuses while a statement is open; copyTable finalizes its own before fill lets go
// of the file.
struct CloseSqlite {
    void operator()(sqlite3 *db) const { sqlite3_close(db); }
};
struct FinalizeSqlite {
    void operator()(sqlite3_stmt *statement) const { sqlite3_finalize(statement); }
};

// A cell's text in COPY's text format: NULL as \N; backslash, tab, newline and carriage return
// escaped.
void appendCopyField(std::string &out, sqlite3_stmt *row, int column) {
    // The type has to be asked first: after a conversion to text SQLite no longer defines what it
    // reports.
    if (sqlite3_column_type(row, column) == SQLITE_NULL) {
        out += "\\N";
        return;
    }
    // Text before size, so that the size is that of the UTF-8 form. The pointer holds only until
    // the next step of the statement.
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(row, column));
    const int size = sqlite3_column_bytes(row, column);
    for (int i = 0; i < size; ++i) {
        switch (text[i]) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += text[i];
        }
    }
}

// Copies every row of table from the SQLite file into dbo.table on the server.
QString copyTable(sqlite3 *file, PGconn *server, const char *table) {
    sqlite3_stmt *prepared = nullptr;
    const std::string select = std::string("SELECT * FROM ") + table;
    const int rc = sqlite3_prepare_v2(file, select.c_str(), -1, &prepared, nullptr);
    const std::unique_ptr<sqlite3_stmt, FinalizeSqlite> statement(prepared);
    if (rc != SQLITE_OK)
        return QString::fromUtf8(sqlite3_errmsg(file));
    // Naming the columns in the COPY matches them by name, so the two tables may order them
    // differently; a column the server's table lacks fails the COPY.
    const int columns = sqlite3_column_count(prepared);
    QStringList names;
    for (int c = 0; c < columns; ++c)
        names.append(QString::fromUtf8(sqlite3_column_name(prepared, c)));
    const QString copy = QStringLiteral("COPY dbo.%1 (%2) FROM STDIN")
                             .arg(QString::fromLatin1(table), names.join(QStringLiteral(", ")));
    if (PgResult started(PQexec(server, copy.toUtf8().constData()));
        PQresultStatus(started.get()) != PGRES_COPY_IN)
        return pgError(server, copy);
    std::string chunk;
    // Rows gather to about 1 MiB (1,048,576 bytes) per send. The size is tested after a whole row,
    // so a chunk can exceed this by part of a row.
    constexpr std::size_t kChunk = 1 << 20;
    bool sent = true;
    int step;
    // A failed send ends the loop before another row is read.
    while (sent && (step = sqlite3_step(prepared)) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            if (c > 0)
                chunk += '\t';
            appendCopyField(chunk, prepared, c);
        }
        chunk += '\n';
        if (chunk.size() >= kChunk) {
            sent = PQputCopyData(server, chunk.data(), static_cast<int>(chunk.size())) == 1;
            chunk.clear();
        }
    }
    sent = sent && PQputCopyData(server, chunk.data(), static_cast<int>(chunk.size())) == 1;
    const bool read = sent && step == SQLITE_DONE;
    // A non-null message makes the server fail the COPY, so a partial read can't pass as a
    // complete table.
    PQputCopyEnd(server, read ? nullptr : "the rows were not all read");
    // The outcome of the COPY, such as a value its column rejects, arrives only with this result.
    const PgResult ended(PQgetResult(server));
    if (!read && step != SQLITE_DONE)
        return QString::fromUtf8(sqlite3_errmsg(file));
    if (PQresultStatus(ended.get()) != PGRES_COMMAND_OK)
        return pgError(server, copy);
    return QString();
}

QString fileMark(const QString &path) {
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Hashing the content rather than the path or time means a regenerated file with the same
    // bytes isn't loaded again.
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return QString();
    return QStringLiteral("ferrovane bench demo ") + QString::fromLatin1(hash.result().toHex());
}

// The tables the benchmarks' list reads.
constexpr const char *kTables[] = {"RESPONSABILIDADE", "VW_SERVD"};

// In the transaction begun on server, under its lock: the schema anew with the file's rows.
QString fill(PGconn *server, const QString &demoPath, const QString &mark) {
    sqlite3 *opened = nullptr;
    const int rc =
        sqlite3_open_v2(demoPath.toUtf8().constData(), &opened, SQLITE_OPEN_READONLY, nullptr);
    // SQLite can hand back a handle even when opening fails; it carries the error message and
    // still has to be closed.
    const std::unique_ptr<sqlite3, CloseSqlite> file(opened);
    if (rc != SQLITE_OK)
        return demoPath + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(opened));
    // PostgreSQL's DDL is transactional: until the commit other sessions keep the old schema, and
    // a failure brings it back.
    QStringList steps{QStringLiteral("DROP SCHEMA IF EXISTS dbo CASCADE")};
    steps += schemaStatements(SqlDialect::PostgreSQL, SchemaScript::Tables);
    for (const QString &sql : steps) {
        if (const QString error = pgExec(server, sql); !error.isEmpty())
            return error;
    }
    for (const char *table : kTables) {
        if (const QString error = copyTable(file.get(), server, table); !error.isEmpty())
            return error;
    }
    // Indexes come after the rows, since building them once is cheaper than updating them row by
    // row.
    steps = schemaStatements(SqlDialect::PostgreSQL, SchemaScript::Indexes);
    // The mark is fixed text and hex digits, so it needs no escaping inside the SQL literal.
    steps.append(QStringLiteral("COMMENT ON SCHEMA dbo IS '%1'").arg(mark));
    for (const char *table : kTables)
        steps.append(QStringLiteral("ANALYZE dbo.%1").arg(QString::fromLatin1(table)));
    for (const QString &sql : steps) {
        if (const QString error = pgExec(server, sql); !error.isEmpty())
            return error;
    }
    return QString();
}

}  // namespace

std::optional<BenchServer> BenchServer::fromEnvironment() {
    const QString host = qEnvironmentVariable("FERROVANE_TEST_PG_HOST");
    if (host.isEmpty())
        return std::nullopt;
    BenchServer s;
    s.host = host;
    s.port = qEnvironmentVariableIntValue("FERROVANE_TEST_PG_PORT");
    s.database = qEnvironmentVariable("FERROVANE_TEST_PG_BENCH_DB");
    s.user = qEnvironmentVariable("FERROVANE_TEST_PG_USER");
    s.password = qEnvironmentVariable("FERROVANE_TEST_PG_PASSWORD");
    s.adminUser = qEnvironmentVariable("FERROVANE_TEST_PG_ADMIN_USER");
    s.adminPassword = qEnvironmentVariable("FERROVANE_TEST_PG_ADMIN_PASSWORD");
    s.odbcDriver =
        qEnvironmentVariable("FERROVANE_TEST_ODBC_DRIVER", QStringLiteral("PostgreSQL Unicode"));
    return s;
}

QByteArray BenchServer::conninfo(bool admin) const {
    return "host=" + quoted(host) + " port=" + QByteArray::number(port) +
           " dbname=" + quoted(database) + " user=" + quoted(admin ? adminUser : user) +
           " password=" + quoted(admin ? adminPassword : password);
}

ConnectionSettings BenchServer::settings(ConnectionSettings::Backend backend) const {
    ConnectionSettings s;
    s.backend = backend;
    // The password has no place in these settings; whoever connects passes it separately.
    s.user = user;
    if (backend == ConnectionSettings::Backend::ODBC) {
        // The first arg fills %1 and %2 in one pass, then port and database take %3 and %4, giving
        // for example SERVER=localhost;PORT=5432;.
        s.odbc = QStringLiteral("DRIVER={%1};SERVER=%2;PORT=%3;DATABASE=%4;")
                     .arg(odbcDriver, host)
                     .arg(port)
                     .arg(database);
    } else {
        s.host = host;
        s.port = port;
        s.database = database;
    }
    return s;
}

QByteArray BenchServer::odbcConnectionString() const {
    const ConnectionSettings s = settings(ConnectionSettings::Backend::ODBC);
    const Result<OdbcConnectionString> parsed = OdbcConnectionString::parse(s.odbc);
    if (!parsed)
        return QByteArray();
    const Result<OdbcOpenArguments> arguments =
        parsed->openArguments(odbcDriverFamily(parsed->driver()), user, password);
    if (!arguments)
        return QByteArray();
    // UID or PWD is appended directly, so this part has to end with its own semicolon.
    QString text = arguments->databaseName;
    if (!arguments->user.isEmpty())
        text += QStringLiteral("UID=") + arguments->user + QLatin1Char(';');
    text += QStringLiteral("PWD=") + arguments->password + QLatin1Char(';');
    return text.toUtf8();
}

QString loadDemoRows(const BenchServer &server, const QString &demoPath) {
    const QString mark = fileMark(demoPath);
    if (mark.isEmpty())
        return demoPath + QStringLiteral(": not readable");
    const PgConnection connection(PQconnectdb(server.conninfo(true).constData()));
    PGconn *pg = connection.get();
    if (PQstatus(pg) != CONNECTION_OK)
        return pgError(pg, QStringLiteral("admin connection"));
    PQsetNoticeProcessor(
        pg, [](void *, const char *) {}, nullptr);  // DROP's "skipping"
    // One loader at a time; the others wait and then find the rows in place.
    if (QString error = pgExec(pg, QStringLiteral("BEGIN")); !error.isEmpty())
        return error;
    // Taken before the mark is read, and held until the transaction ends, so a waiting loader sees
    // what the previous one committed.
    if (QString error = pgExec(pg, QStringLiteral("SELECT pg_advisory_xact_lock(7405021)"));
        !error.isEmpty())
        return error;
    const PgResult present(PQexec(pg,
                                  "SELECT obj_description(oid, 'pg_namespace') FROM "
                                  "pg_namespace WHERE nspname = 'dbo'"));
    if (PQresultStatus(present.get()) != PGRES_TUPLES_OK)
        return pgError(pg, QStringLiteral("the mark of schema dbo"));
    // No schema gives no row, and a schema without a comment gives an empty string; neither equals
    // the mark, so both lead to a load.
    const bool loaded =
        PQntuples(present.get()) == 1 && QString::fromUtf8(PQgetvalue(present.get(), 0, 0)) == mark;
    if (!loaded) {
        if (QString error = fill(pg, demoPath, mark); !error.isEmpty())
            return error;
    }
    // Also ends the transaction, and frees the lock, when there was nothing to load.
    return pgExec(pg, QStringLiteral("COMMIT"));
}

}  // namespace fv::bench
