#pragma once

#include <QStringList>

namespace fv {

enum class SqlDialect { SQLite, PostgreSQL };

// The embedded schema scripts: the tables (SQLite: for the file that is attached as dbo;
// PostgreSQL: in schema dbo), and the indexes created once the rows are in.
enum class SchemaScript { Tables, Indexes };

// The statements of one script, in order, without comments.
QStringList schemaStatements(SqlDialect dialect, SchemaScript script);

}  // namespace fv
