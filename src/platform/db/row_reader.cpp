#include "platform/db/row_reader.h"

#include "platform/db/libpq_functions.h"
#include "platform/db/odbc_driver.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QVarLengthArray>

#include <sql.h>
#include <sqlext.h>
#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace fv {

namespace {

Error columnCountError(int count, qsizetype declared) {
    return {
        {},
        QStringLiteral("o comando retorna %1 colunas, a view declara %2").arg(count).arg(declared)};
}

// A value the reading could not take, as a message shows it: its first characters, quoted.
QString shownValue(const QVariant &v) {
    const bool date = v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime;
    if (date && !v.toDate().isValid())
        return QStringLiteral("a data do driver");  // the driver kept nothing of its text
    constexpr qsizetype kShown = 40;
    QString text = v.toString();
    if (text.size() > kShown) {
        text.truncate(text[kShown - 1].isHighSurrogate() ? kShown - 1 : kShown);
        text += u'\u2026';
    }
    return u'"' + text + u'"';
}

// row counts from 1, in the order read; column is the name the sink gives it.
Error unreadable(qint64 row, const QString &column, const QVariant &v, ColumnType::Kind kind) {
    return {QStringLiteral("linha %1, coluna \"%2\"").arg(row).arg(column),
            QStringLiteral("%1 não é %2")
                .arg(shownValue(v), kind == ColumnType::Kind::Long
                                        ? QStringLiteral("um número inteiro válido")
                                        : QStringLiteral("uma data e hora válida"))};
}

// Puts a row's values in the sink in column order and ends the row; row counts from 1, in the
// order read. put(c, kind) puts column c; a value that cannot be of its column's kind stops the
// row with its error, the value shown as shown(c) gives it.
template <typename Put, typename Shown>
Result<void> putRow(qint64 row, const std::vector<ColumnType::Kind> &kinds,
                    const QStringList &names, RowSink &sink, Put put, Shown shown) {
    for (int c = 0; c < names.size(); ++c) {
        const ColumnType::Kind kind = kinds[static_cast<std::size_t>(c)];
        if (!put(c, kind))
            return unreadable(row, sink.columnName(c, names[c]), shown(c), kind);
    }
    sink.endRow();
    return {};
}

std::vector<ColumnType::Kind> kindsOf(const QList<ColumnType> &types) {
    std::vector<ColumnType::Kind> kinds;
    kinds.reserve(static_cast<std::size_t>(types.size()));
    for (const ColumnType &type : types)
        kinds.push_back(type.kind);
    return kinds;
}

// false for a date the driver could not read (it gives an invalid one).
bool putDate(QDate date, QTime time, RowSink &sink) {
    if (!date.isValid())
        return false;
    sink.dateTime(wallClockMs(date, time.isValid() ? time : QTime(0, 0)));
    return true;
}

// A wall-clock text as the database gives it (UTF-8, its digits and separators ASCII); false
// when it is none.
bool putWallClock(QByteArrayView text, RowSink &sink) {
    const std::optional<qint64> ms = parseWallClockMs(QLatin1StringView(text.data(), text.size()));
    if (ms)
        sink.dateTime(*ms);
    return ms.has_value();
}

// A real is a whole number only when it has no fraction and is within range.
bool putReal(double real, RowSink &sink) {
    if (real != std::trunc(real) || real < -0x1p63 || real >= 0x1p63)
        return false;
    sink.number(static_cast<qint64>(real));
    return true;
}

// A value as a driver gives it, put in its column's type; false when it cannot be of it.
bool putVariant(const QVariant &v, ColumnType::Kind kind, RowSink &sink) {
    if (v.isNull()) {
        sink.null();
        return true;
    }
    switch (kind) {
        case ColumnType::Kind::Char:
            sink.text(v.toString());
            return true;
        case ColumnType::Kind::Long: {
            if (v.typeId() == QMetaType::Double)
                return putReal(v.toDouble(), sink);
            bool ok = false;
            const qlonglong n = v.toLongLong(&ok);
            if (ok)
                sink.number(n);
            return ok;
        }
        case ColumnType::Kind::DateTime:
            if (v.typeId() == QMetaType::QDateTime) {
                // By its fields: a wall-clock time in a daylight-saving gap of the local zone
                // comes as an invalid local QDateTime.
                const QDateTime dt = v.toDateTime();
                return putDate(dt.date(), dt.time(), sink);
            }
            if (v.typeId() == QMetaType::QDate)
                return putDate(v.toDate(), QTime(0, 0), sink);
            if (const std::optional<qint64> ms = parseWallClockMs(v.toString())) {
                sink.dateTime(*ms);
                return true;
            }
            return false;
    }
    return false;
}

struct FinalizeStatement {
    void operator()(sqlite3_stmt *statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

Error sqliteError(sqlite3 *connection) {
    return {{}, QString::fromUtf8(sqlite3_errmsg(connection))};
}

bool bind(sqlite3_stmt *statement, const QList<Value> &bindings) {
    for (int i = 0; i < bindings.size(); ++i) {
        const Value &v = bindings[i];
        int rc = SQLITE_OK;
        switch (v.kind()) {
            case Value::Kind::Null:
                rc = sqlite3_bind_null(statement, i + 1);
                break;
            case Value::Kind::Integer:
                rc = sqlite3_bind_int64(statement, i + 1, v.asInteger());
                break;
            case Value::Kind::String:
                rc = sqlite3_bind_text16(statement, i + 1, v.asString().utf16(),
                                         static_cast<int>(v.asString().size() * 2),
                                         SQLITE_TRANSIENT);
                break;
            case Value::Kind::DateTime: {
                const QByteArray text = v.toText().toUtf8();
                rc = sqlite3_bind_text(statement, i + 1, text.constData(),
                                       static_cast<int>(text.size()), SQLITE_TRANSIENT);
                break;
            }
        }
        if (rc != SQLITE_OK)
            return false;
    }
    return true;
}

// The current row of a SQLite statement, read the way Qt's driver reads it.
class SqliteRow {
  public:
    explicit SqliteRow(sqlite3_stmt *statement) : m_statement(statement) {}

    // A text cell's UTF-8 bytes.
    QByteArrayView text(int column) const {
        const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
        return QByteArrayView(data, sqlite3_column_bytes(m_statement, column));
    }

    // Any cell as Qt's driver gives it: an integer, a double, bytes, a text or NULL.
    QVariant variant(int column) const {
        switch (sqlite3_column_type(m_statement, column)) {
            case SQLITE_INTEGER:
                return QVariant(static_cast<qlonglong>(sqlite3_column_int64(m_statement, column)));
            case SQLITE_FLOAT:
                return QVariant(sqlite3_column_double(m_statement, column));
            case SQLITE_BLOB:
                return QVariant(
                    QByteArray(static_cast<const char *>(sqlite3_column_blob(m_statement, column)),
                               sqlite3_column_bytes(m_statement, column)));
            case SQLITE_NULL:
                return QVariant();
            default:
                return QVariant(QString::fromUtf8(text(column)));
        }
    }

    // Puts a cell in its column's type; false when it cannot be of it. The kinds SQLite stores
    // them as go straight to the sink, texts as their UTF-8 bytes; any other, through the
    // QVariant Qt's driver would give.
    bool put(int column, ColumnType::Kind kind, RowSink &sink) const {
        const int type = sqlite3_column_type(m_statement, column);
        if (type == SQLITE_NULL) {
            sink.null();
            return true;
        }
        switch (kind) {
            case ColumnType::Kind::Char:
                if (type == SQLITE_TEXT) {
                    sink.utf8Text(text(column));
                    return true;
                }
                break;
            case ColumnType::Kind::Long:
                if (type == SQLITE_INTEGER) {
                    sink.number(sqlite3_column_int64(m_statement, column));
                    return true;
                }
                break;
            case ColumnType::Kind::DateTime:
                if (type == SQLITE_TEXT && putWallClock(text(column), sink))
                    return true;
                break;
        }
        return putVariant(variant(column), kind, sink);
    }

  private:
    sqlite3_stmt *m_statement;
};

}  // namespace

Result<void> readRows(QSqlQuery &query, const QList<ColumnType> &types, RowSink &sink) {
    const QSqlRecord record = query.record();
    const int count = record.count();
    if (count != types.size())
        return columnCountError(count, types.size());
    QStringList names;
    for (int c = 0; c < count; ++c)
        names.append(record.fieldName(c));
    sink.columns(names);
    const std::vector<ColumnType::Kind> kinds = kindsOf(types);
    qint64 row = 0;
    while (query.next()) {
        const Result<void> put = putRow(
            ++row, kinds, names, sink,
            [&](int c, ColumnType::Kind kind) { return putVariant(query.value(c), kind, sink); },
            [&](int c) { return query.value(c); });
        if (!put)
            return put;
    }
    return {};
}

Result<void> stepSqlite(sqlite3 *connection, const QString &sql, const QList<Value> &bindings,
                        const QList<ColumnType> &types, RowSink &sink) {
    sqlite3_stmt *prepared = nullptr;
    const int prepareRc = sqlite3_prepare16_v2(
        connection, sql.utf16(), static_cast<int>(sql.size() * 2), &prepared, nullptr);
    const Statement statement(prepared);
    if (prepareRc != SQLITE_OK || !bind(statement.get(), bindings))
        return sqliteError(connection);
    const int count = sqlite3_column_count(statement.get());
    if (count != types.size())
        return columnCountError(count, types.size());
    QStringList names;
    for (int c = 0; c < count; ++c) {
        names.append(QString::fromUtf16(
            static_cast<const char16_t *>(sqlite3_column_name16(statement.get(), c))));
    }
    sink.columns(names);
    const std::vector<ColumnType::Kind> kinds = kindsOf(types);
    SqliteRow current(statement.get());
    qint64 row = 0;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
        const Result<void> put = putRow(
            ++row, kinds, names, sink,
            [&](int c, ColumnType::Kind kind) { return current.put(c, kind, sink); },
            [&](int c) { return current.variant(c); });
        if (!put)
            return put;
    }
    if (rc != SQLITE_DONE)
        return sqliteError(connection);
    return {};
}

namespace {

// Retrievals reach here only on a connection of Qt's PostgreSQL driver, whose libpq is loaded.
const LibpqFunctions &pq() {
    return *loadedLibpq();
}

struct ClearResult {
    void operator()(PGresult *result) const { pq().PQclear(result); }
};
using PgResult = std::unique_ptr<PGresult, ClearResult>;

// The type identifiers of pg_type that the reading tells apart.
enum PgType : Oid {
    kBool = 16,
    kInt8 = 20,
    kInt2 = 21,
    kInt4 = 23,
    kFloat4 = 700,
    kFloat8 = 701,
    kDate = 1082,
    kTimestamp = 1114,
    kTimestampTz = 1184,
    kNumeric = 1700,
};

Error pgError(pg_conn *connection) {
    return {{}, QString::fromUtf8(pq().PQerrorMessage(connection)).trimmed()};
}

// The columns of a result, each with its type, and the current row.
class PgRow {
  public:
    explicit PgRow(const PGresult *result) {
        for (int c = 0; c < pq().PQnfields(result); ++c)
            m_types.push_back(pq().PQftype(result, c));
    }
    void setResult(const PGresult *result) { m_result = result; }

    QByteArrayView text(int column) const {
        return QByteArrayView(pq().PQgetvalue(m_result, 0, column),
                              pq().PQgetlength(m_result, 0, column));
    }

    // The value as Qt's driver gives it for its type.
    QVariant variant(int column) const {
        if (pq().PQgetisnull(m_result, 0, column))
            return QVariant();
        const QByteArrayView bytes = text(column);
        const QString value = QString::fromUtf8(bytes);
        switch (m_types[static_cast<std::size_t>(column)]) {
            case kBool:
                return QVariant(bytes == "t");
            case kInt2:
            case kInt4:
            case kInt8:
                return QVariant(value.toLongLong());
            case kFloat4:
            case kFloat8:
            case kNumeric:
                return QVariant(value.toDouble());
            case kDate:
                return QVariant(QDate::fromString(value, Qt::ISODate));
            case kTimestamp:
            case kTimestampTz:
                return QVariant(QDateTime::fromString(value, Qt::ISODate));
            default:
                return QVariant(value);
        }
    }

    // Puts a cell in its column's type; false when it cannot be of it.
    bool put(int column, ColumnType::Kind kind, RowSink &sink) const {
        if (pq().PQgetisnull(m_result, 0, column)) {
            sink.null();
            return true;
        }
        const Oid type = m_types[static_cast<std::size_t>(column)];
        const QByteArrayView bytes = text(column);
        switch (kind) {
            case ColumnType::Kind::Char:
                if (type != kBool && type != kDate && type != kTimestamp && type != kTimestampTz) {
                    sink.utf8Text(bytes);
                    return true;
                }
                break;
            case ColumnType::Kind::Long:
                if (type == kInt2 || type == kInt4 || type == kInt8) {
                    qint64 n = 0;
                    const auto [end, error] =
                        std::from_chars(bytes.data(), bytes.data() + bytes.size(), n);
                    if (error == std::errc() && end == bytes.data() + bytes.size()) {
                        sink.number(n);
                        return true;
                    }
                }
                break;
            case ColumnType::Kind::DateTime:
                if ((type == kTimestamp || type == kDate) && putWallClock(bytes, sink))
                    return true;
                break;
        }
        return putVariant(variant(column), kind, sink);
    }

  private:
    std::vector<Oid> m_types;
    const PGresult *m_result = nullptr;
};

// Stops the statement under way and takes what is left of its results, so that the connection
// is ready for the next one.
void abandon(pg_conn *connection) {
    if (PGcancel *cancel = pq().PQgetCancel(connection)) {
        char ignored[256];
        pq().PQcancel(cancel, ignored, sizeof ignored);
        pq().PQfreeCancel(cancel);
    }
    while (PGresult *rest = pq().PQgetResult(connection))
        pq().PQclear(rest);
}

}  // namespace

Result<void> stepPostgres(pg_conn *connection, const QString &sql, const QList<Value> &bindings,
                          const QList<ColumnType> &types, RowSink &sink) {
    std::vector<QByteArray> texts;
    std::vector<const char *> values;
    for (const Value &v : bindings) {
        texts.push_back(v.toText().toUtf8());
        values.push_back(v.isNull() ? nullptr : texts.back().constData());
    }
    if (!pq().PQsendQueryParams(connection, sql.toUtf8().constData(),
                                static_cast<int>(values.size()), nullptr, values.data(), nullptr,
                                nullptr, 0) ||
        !pq().PQsetSingleRowMode(connection)) {
        abandon(connection);
        return pgError(connection);
    }
    const std::vector<ColumnType::Kind> kinds = kindsOf(types);
    std::optional<PgRow> current;
    QStringList names;
    qint64 row = 0;
    while (PgResult result{pq().PQgetResult(connection)}) {
        const ExecStatusType status = pq().PQresultStatus(result.get());
        if (status != PGRES_SINGLE_TUPLE && status != PGRES_TUPLES_OK) {
            const Error failed{
                {}, QString::fromUtf8(pq().PQresultErrorMessage(result.get())).trimmed()};
            abandon(connection);
            return failed;
        }
        if (!current) {
            const int count = pq().PQnfields(result.get());
            if (count != types.size()) {
                abandon(connection);
                return columnCountError(count, types.size());
            }
            for (int c = 0; c < count; ++c)
                names.append(QString::fromUtf8(pq().PQfname(result.get(), c)));
            sink.columns(names);
            current.emplace(result.get());
        }
        if (status == PGRES_TUPLES_OK)
            continue;  // the end of the rows
        current->setResult(result.get());
        const Result<void> put = putRow(
            ++row, kinds, names, sink,
            [&](int c, ColumnType::Kind kind) { return current->put(c, kind, sink); },
            [&](int c) { return current->variant(c); });
        if (!put) {
            abandon(connection);
            return put;
        }
    }
    return {};
}

namespace {

// The diagnostic messages of a handle in order, each once after the one before, separated by a
// blank: the text Qt's driver gives as the database's words.
QString diagnostics(SQLSMALLINT handleType, SQLHANDLE handle) {
    QString text;
    if (!handle)
        return text;
    QVarLengthArray<SQLWCHAR> message(SQL_MAX_MESSAGE_LENGTH);
    SQLWCHAR state[SQL_SQLSTATE_SIZE + 1];
    SQLINTEGER native = 0;
    SQLRETURN rc = SQL_SUCCESS;
    for (SQLSMALLINT i = 1; rc != SQL_NO_DATA; ++i) {
        SQLSMALLINT length = 0;
        rc = SQLGetDiagRecW(handleType, handle, i, state, &native, nullptr, 0, &length);
        if (SQL_SUCCEEDED(rc) && length > 0)
            message.resize(length + 1);
        rc = SQLGetDiagRecW(handleType, handle, i, state, &native, message.data(),
                            static_cast<SQLSMALLINT>(message.size()), &length);
        if (SQL_SUCCEEDED(rc)) {
            const QString one =
                QString::fromUtf16(reinterpret_cast<const char16_t *>(message.data()),
                                   qMin<qsizetype>(length, message.size() - 1));
            if (one != text)
                text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + one;
        } else if (rc == SQL_ERROR || rc == SQL_INVALID_HANDLE) {
            break;
        }
    }
    return text;
}

// A failed fetch in the words Qt's driver gives it: its own, then the connection's and the
// statement's messages.
Error fetchError(SQLHANDLE connection, SQLHANDLE statement) {
    QStringList messages;
    for (const QString &text :
         {diagnostics(SQL_HANDLE_DBC, connection), diagnostics(SQL_HANDLE_STMT, statement)}) {
        if (!text.isEmpty())
            messages.append(text);
    }
    const QString driver = QStringLiteral("QODBC: Unable to fetch next");
    return {{}, messages.isEmpty() ? driver : driver + QStringLiteral(": ") + messages.join(u' ')};
}

bool isOdbcText(SQLSMALLINT type) {
    switch (type) {
        case SQL_CHAR:
        case SQL_VARCHAR:
        case SQL_LONGVARCHAR:
        case SQL_WCHAR:
        case SQL_WVARCHAR:
        case SQL_WLONGVARCHAR:
            return true;
        default:
            return false;
    }
}

// Signed integers only: Qt's driver gives an unsigned BIGINT beyond qint64 as it stands.
bool isOdbcInteger(SQLSMALLINT type, bool isUnsigned) {
    switch (type) {
        case SQL_TINYINT:
        case SQL_SMALLINT:
        case SQL_INTEGER:
            return true;
        case SQL_BIGINT:
            return !isUnsigned;
        default:
            return false;
    }
}

bool isOdbcDateTime(SQLSMALLINT type) {
    switch (type) {
        case SQL_DATE:
        case SQL_TYPE_DATE:
        case SQL_TIMESTAMP:
        case SQL_TYPE_TIMESTAMP:
            return true;
        default:
            return false;
    }
}

// Whether a column of this ODBC type is read straight into its declared kind.
bool readsDirectly(SQLHANDLE statement, int column, ColumnType::Kind kind) {
    SQLLEN type = 0;
    SQLLEN isUnsigned = SQL_FALSE;
    const auto number = static_cast<SQLUSMALLINT>(column + 1);
    if (!SQL_SUCCEEDED(SQLColAttribute(statement, number, SQL_DESC_CONCISE_TYPE, nullptr, 0,
                                       nullptr, &type)) ||
        !SQL_SUCCEEDED(SQLColAttribute(statement, number, SQL_DESC_UNSIGNED, nullptr, 0, nullptr,
                                       &isUnsigned)))
        return false;
    const auto sqlType = static_cast<SQLSMALLINT>(type);
    switch (kind) {
        case ColumnType::Kind::Char:
            return isOdbcText(sqlType);
        case ColumnType::Kind::Long:
            return isOdbcInteger(sqlType, isUnsigned != SQL_FALSE);
        case ColumnType::Kind::DateTime:
            return isOdbcDateTime(sqlType);
    }
    return false;
}

// An ODBC timestamp as Qt's driver reads it: milliseconds, truncated; a time that is not one
// of a day as midnight. false for a date the driver could not read.
bool putTimestamp(const SQL_TIMESTAMP_STRUCT &t, RowSink &sink) {
    const qint64 ms = t.fraction / 1'000'000;
    const bool isTime = t.hour < 24 && t.minute < 60 && t.second < 60 && ms < 1000;
    const std::optional<qint64> at =
        wallClockMs(t.year, t.month, t.day,
                    isTime ? ((t.hour * 60 + t.minute) * 60 + t.second) * 1000 + ms : 0);
    if (at)
        sink.dateTime(*at);
    return at.has_value();
}

// The current row of an ODBC statement whose columns all read directly.
class OdbcRow {
  public:
    explicit OdbcRow(SQLHANDLE statement) : m_statement(statement) {}

    // Puts a cell in its column's kind; false for a date the driver could not read, as Qt's
    // driver gives it then: an invalid date. SQL_NO_DATA or an error of SQLGetData reads as
    // NULL, as it does there.
    bool put(int column, ColumnType::Kind kind, RowSink &sink) {
        const auto number = static_cast<SQLUSMALLINT>(column + 1);
        SQLLEN indicator = SQL_NULL_DATA;
        switch (kind) {
            case ColumnType::Kind::Char:
                return putText(number, sink);
            case ColumnType::Kind::Long: {
                SQLBIGINT n = 0;
                if (!SQL_SUCCEEDED(
                        SQLGetData(m_statement, number, SQL_C_SBIGINT, &n, sizeof n, &indicator)) ||
                    indicator == SQL_NULL_DATA)
                    sink.null();
                else
                    sink.number(n);
                return true;
            }
            case ColumnType::Kind::DateTime: {
                SQL_TIMESTAMP_STRUCT t{};
                if (!SQL_SUCCEEDED(SQLGetData(m_statement, number, SQL_C_TYPE_TIMESTAMP, &t,
                                              sizeof t, &indicator)) ||
                    indicator == SQL_NULL_DATA) {
                    sink.null();
                    return true;
                }
                return putTimestamp(t, sink);
            }
        }
        return false;
    }

  private:
    // The text in UTF-16 pieces, as Qt's driver reads it, given to the sink without a QString.
    bool putText(SQLUSMALLINT number, RowSink &sink) {
        m_text.clear();
        SQLWCHAR piece[4096];
        for (;;) {
            SQLLEN indicator = 0;
            const SQLRETURN rc =
                SQLGetData(m_statement, number, SQL_C_WCHAR, piece, sizeof piece, &indicator);
            if (rc == SQL_NO_DATA)
                break;
            if (!SQL_SUCCEEDED(rc) || indicator == SQL_NULL_DATA) {
                sink.null();
                return true;
            }
            const qsizetype capacity = qsizetype(sizeof piece / sizeof *piece) - 1;
            const bool more = rc == SQL_SUCCESS_WITH_INFO &&
                              (indicator == SQL_NO_TOTAL || indicator / 2 > capacity);
            const qsizetype length = more ? capacity : qsizetype(indicator / 2);
            m_text.append(reinterpret_cast<const char16_t *>(piece), length);
            if (!more)
                break;
        }
        sink.text(m_text);
        return true;
    }

    SQLHANDLE m_statement;
    std::u16string m_text;
};

// The rows of an ODBC statement fetched a block at a time into buffers bound to its columns
// (SQLBindCol): a call for a block in place of one for each cell. A text column is bound to as
// many characters as the driver says it holds; a text that is longer (the driver's guess for a
// column of unknown size) is read whole from its row (SQLSetPos, then SQLGetData), and a driver
// that cannot position there fails the reading in its words. The rows are read one at a time,
// unbound, where the driver does not read a bound column of a block's row, or does not say a
// text column's size. The statement goes back to a row at a time, unbound, when the block goes.
// A fetch that fails gives none of its block's rows.
class OdbcBlock {
  public:
    static constexpr SQLULEN kRows = 256;
    static constexpr SQLLEN kMostCharacters = 4000;  // a wider text column is read cell by cell

    OdbcBlock(SQLHANDLE connection, SQLHANDLE statement, const std::vector<ColumnType::Kind> &kinds)
        : m_statement(statement), m_status(kRows) {
        SQLUINTEGER getData = 0;
        m_bound = SQL_SUCCEEDED(SQLGetInfo(connection, SQL_GETDATA_EXTENSIONS, &getData,
                                           sizeof getData, nullptr)) &&
                  (getData & (SQL_GD_BLOCK | SQL_GD_BOUND)) == (SQL_GD_BLOCK | SQL_GD_BOUND);
        for (std::size_t c = 0; c < kinds.size() && m_bound; ++c)
            m_bound = bind(static_cast<SQLUSMALLINT>(c + 1), kinds[c]);
        m_bound =
            m_bound &&
            SQL_SUCCEEDED(
                SQLSetStmtAttr(statement, SQL_ATTR_ROW_BIND_TYPE, SQL_BIND_BY_COLUMN, 0)) &&
            SQL_SUCCEEDED(SQLSetStmtAttr(statement, SQL_ATTR_ROW_ARRAY_SIZE,
                                         reinterpret_cast<SQLPOINTER>(kRows), 0)) &&
            SQL_SUCCEEDED(SQLSetStmtAttr(statement, SQL_ATTR_ROWS_FETCHED_PTR, &m_fetched, 0)) &&
            SQL_SUCCEEDED(SQLSetStmtAttr(statement, SQL_ATTR_ROW_STATUS_PTR, m_status.data(), 0));
        if (!m_bound)
            unbind();
    }
    ~OdbcBlock() { unbind(); }
    OdbcBlock(const OdbcBlock &) = delete;
    OdbcBlock &operator=(const OdbcBlock &) = delete;

    // false when a column could not be bound: the rows are then read cell by cell.
    bool isBound() const { return m_bound; }
    // The rows the last fetch gave.
    SQLULEN fetched() const { return m_fetched; }

    // Puts a cell of the block's row in its column's kind; false for a date the driver could
    // not read, as Qt's driver gives it then: an invalid date.
    bool put(SQLULEN row, int column, RowSink &sink) const {
        const Column &c = m_columns[static_cast<std::size_t>(column)];
        const SQLLEN indicator = c.indicators[row];
        if (indicator == SQL_NULL_DATA) {
            sink.null();
            return true;
        }
        const unsigned char *cell = c.cells.data() + row * c.width;
        switch (c.kind) {
            case ColumnType::Kind::Char:
                sink.text(QStringView(reinterpret_cast<const char16_t *>(cell),
                                      static_cast<qsizetype>(indicator / sizeof(SQLWCHAR))));
                return true;
            case ColumnType::Kind::Long: {
                SQLBIGINT n;
                std::memcpy(&n, cell, sizeof n);
                sink.number(n);
                return true;
            }
            case ColumnType::Kind::DateTime: {
                SQL_TIMESTAMP_STRUCT t;
                std::memcpy(&t, cell, sizeof t);
                return putTimestamp(t, sink);
            }
        }
        return false;
    }

    // Whether a cell of the block's row came whole into its buffer, a text not cut short.
    bool isWhole(SQLULEN row, int column) const {
        const Column &c = m_columns[static_cast<std::size_t>(column)];
        const SQLLEN indicator = c.indicators[row];
        return c.kind != ColumnType::Kind::Char || indicator == SQL_NULL_DATA ||
               (indicator >= 0 && static_cast<std::size_t>(indicator) < c.width);
    }
    bool isWhole(SQLULEN row) const {
        for (int c = 0; c < static_cast<int>(m_columns.size()); ++c) {
            if (!isWhole(row, c))
                return false;
        }
        return true;
    }
    // Whether the driver could not fetch the block's row.
    bool isError(SQLULEN row) const { return m_status[row] == SQL_ROW_ERROR; }

  private:
    struct Column {
        ColumnType::Kind kind;
        std::size_t width;  // bytes of a cell
        std::vector<unsigned char> cells;
        std::vector<SQLLEN> indicators;
    };

    bool bind(SQLUSMALLINT number, ColumnType::Kind kind) {
        Column c{kind, 0, {}, std::vector<SQLLEN>(kRows)};
        SQLSMALLINT type = SQL_C_WCHAR;
        switch (kind) {
            case ColumnType::Kind::Char: {
                SQLLEN characters = 0;
                if (!SQL_SUCCEEDED(SQLColAttribute(m_statement, number, SQL_DESC_LENGTH, nullptr, 0,
                                                   nullptr, &characters)) ||
                    characters <= 0 || characters > kMostCharacters)
                    return false;
                // A character beyond the BMP takes two units, and the terminating zero one.
                c.width = (2 * static_cast<std::size_t>(characters) + 1) * sizeof(SQLWCHAR);
                break;
            }
            case ColumnType::Kind::Long:
                type = SQL_C_SBIGINT;
                c.width = sizeof(SQLBIGINT);
                break;
            case ColumnType::Kind::DateTime:
                type = SQL_C_TYPE_TIMESTAMP;
                c.width = sizeof(SQL_TIMESTAMP_STRUCT);
                break;
        }
        c.cells.resize(c.width * kRows);
        m_columns.push_back(std::move(c));
        Column &bound = m_columns.back();
        return SQL_SUCCEEDED(SQLBindCol(m_statement, number, type, bound.cells.data(),
                                        static_cast<SQLLEN>(bound.width), bound.indicators.data()));
    }

    void unbind() {
        SQLFreeStmt(m_statement, SQL_UNBIND);
        SQLSetStmtAttr(m_statement, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(1), 0);
        SQLSetStmtAttr(m_statement, SQL_ATTR_ROWS_FETCHED_PTR, nullptr, 0);
        SQLSetStmtAttr(m_statement, SQL_ATTR_ROW_STATUS_PTR, nullptr, 0);
    }

    SQLHANDLE m_statement;
    std::vector<Column> m_columns;
    std::vector<SQLUSMALLINT> m_status;
    SQLULEN m_fetched = 0;
    bool m_bound = false;
};

}  // namespace

Result<void> readOdbcRows(QSqlQuery &query, const QList<ColumnType> &types, RowSink &sink) {
    const SQLHANDLE statement = odbcHandle(query.result()->handle());
    const QSqlRecord record = query.record();
    const int count = record.count();
    if (!statement || count != types.size())
        return readRows(query, types, sink);
    const std::vector<ColumnType::Kind> kinds = kindsOf(types);
    for (int c = 0; c < count; ++c) {
        if (!readsDirectly(statement, c, kinds[c]))
            return readRows(query, types, sink);
    }
    QStringList names;
    for (int c = 0; c < count; ++c)
        names.append(record.fieldName(c));
    sink.columns(names);
    const SQLHANDLE connection = odbcHandle(query.driver()->handle());
    OdbcRow current(statement);
    const OdbcBlock block(connection, statement, kinds);
    qint64 row = 0;
    SQLRETURN rc = SQL_SUCCESS;
    while (SQL_SUCCEEDED(rc = SQLFetch(statement))) {
        const SQLULEN rows = block.isBound() ? block.fetched() : 1;
        for (SQLULEN r = 0; r < rows; ++r) {
            // A text longer than its column's size (a driver's guess for a column of unknown
            // size) is read whole from its row.
            const bool whole = !block.isBound() || block.isWhole(r);
            if (block.isBound() &&
                (block.isError(r) ||
                 (!whole && !SQL_SUCCEEDED(SQLSetPos(statement, static_cast<SQLSETPOSIROW>(r + 1),
                                                     SQL_POSITION, SQL_LOCK_NO_CHANGE)))))
                return fetchError(connection, statement);
            const Result<void> put = putRow(
                ++row, kinds, names, sink,
                [&](int c, ColumnType::Kind kind) {
                    return block.isBound() && (whole || block.isWhole(r, c))
                               ? block.put(r, c, sink)
                               : current.put(c, kind, sink);
                },
                [](int) { return QVariant(QDate()); });  // only a date fails: the driver's one
            if (!put)
                return put;
        }
    }
    if (rc != SQL_NO_DATA)
        return fetchError(connection, statement);
    return {};
}

}  // namespace fv
