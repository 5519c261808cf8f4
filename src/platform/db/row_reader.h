#pragma once

#include "platform/db/row_sink.h"
#include "platform/db/types.h"
#include "platform/db/value.h"
#include "platform/result.h"

#include <QList>
#include <QString>

class QSqlQuery;
struct sqlite3;
struct pg_conn;

namespace fv {

// Reading a result into a RowSink, each value converted to its column's declared type: a char
// column takes the value's text; a long column a whole number, a real without a fraction, or a
// text that holds a whole number; a datetime column a valid date-time, a date or a wall-clock
// text (parseWallClock). A value that cannot be of its column's type fails the reading with its
// row (from 1, in the order read) and its column (as RowSink::columnName names it) as the
// error's where, and the value in its what (so that a log can leave the value out):
//     linha 3, coluna "dt_nomeacao": "2019-02-30" não é uma data e hora válida
// A result with another number of columns than types fails before the first row.

// Steps an executed forward-only query to its end.
Result<void> readRows(QSqlQuery &query, const QList<ColumnType> &types, RowSink &sink);

// Steps an executed forward-only query of Qt's ODBC driver to its end through ODBC itself
// (SQLFetch, SQLGetData) when each column's type is one its declared type takes as it stands: a
// char column of a character type (read as UTF-16, as the driver reads it), a long column of a
// signed integer type, a datetime column of a date or timestamp type (read as its structure).
// Gives the values and errors readRows gives on the same query, without a QVariant for each
// value; a result with any other column goes through readRows.
Result<void> readOdbcRows(QSqlQuery &query, const QList<ColumnType> &types, RowSink &sink);

// Runs sql on an open SQLite connection through SQLite's own interface: binds the values in
// order (a number as an integer, a text as text, a date-time as its wall-clock text, NULL as
// NULL) and steps to the end. Gives the values that readRows gives through Qt's SQLite driver
// on the same connection, without a QVariant for each value. The connection's busy timeout
// and query-only setting apply.
Result<void> stepSqlite(sqlite3 *connection, const QString &sql, const QList<Value> &bindings,
                        const QList<ColumnType> &types, RowSink &sink);

// Runs sql (placeholders numbered $1, $2...) on an open PostgreSQL connection through libpq, its
// rows taken one at a time (single-row mode): binds the values in order as texts the server
// types from their place (a number in decimal, a date-time as its wall-clock text, NULL as
// NULL), as the literals Qt's PostgreSQL driver writes, and reads each value from its text: a
// char column's text as it stands, a whole number of an integer column, a wall-clock timestamp
// or date; any other value through the QVariant Qt's driver would give. The session's settings
// (read-only, statement timeout) apply. A failure of the server says what it said.
Result<void> stepPostgres(pg_conn *connection, const QString &sql, const QList<Value> &bindings,
                          const QList<ColumnType> &types, RowSink &sink);

}  // namespace fv
