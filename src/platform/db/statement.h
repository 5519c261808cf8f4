#pragma once

#include "platform/db/types.h"
#include "platform/db/value.h"
#include "platform/result.h"

#include <QList>
#include <QString>

#include <optional>

namespace fv {

// A view's SELECT compiled for positional binding. The SQL is lexed once: every `:name`
// outside quoted texts, [bracketed names], comments and `::` casts becomes `?`, and the
// declared argument it names is recorded in order of occurrence, so a name used twice binds
// twice. Comments become a blank. A `:name` that is not a declared argument, and a bare `?`,
// are refused.
class SqlStatement {
  public:
    // On failure the error names the view and says what is wrong and where (offset in the SQL).
    static Result<SqlStatement> compile(const QString &viewName, const QString &sql,
                                        const QList<ArgumentDecl> &arguments);

    const QString &viewName() const { return m_view; }
    const QString &positionalSql() const { return m_sql; }
    // positionalSql() with each `?` numbered as PostgreSQL's own interface takes it: $1, $2...
    QString numberedSql() const;
    const QList<ArgumentDecl> &arguments() const { return m_arguments; }
    // For each `?` in positionalSql(), the index into arguments() it binds.
    const QList<int> &occurrences() const { return m_occurrences; }
    // The value each `?` binds, in order, for the positional values of a Retrieve: each in its
    // argument's type (argumentValue), values beyond the declared arguments ignored, missing
    // ones NULL. An error naming the argument when a value cannot be of its type.
    Result<QList<Value>> bindings(const QList<Value> &values) const;

    // The statement kept to the rows whose column (from 0, in select order) holds one of
    // keyCount keys, so that a lookup shows its texts without being read whole: the SELECT
    // without its ORDER BY becomes a common table expression with numbered columns, filtered by
    // IN (?, ...) on the column and sorted by those columns as the ORDER BY sorted. The keys
    // bind after the statement's own arguments, as arguments of keyType. nullopt when the
    // SELECT is not one SelectShape reads or has not columnCount items.
    std::optional<SqlStatement> restrictedTo(int column, int columnCount, int keyCount,
                                             ArgumentType keyType) const;

    // The columns (from 0, in select order) the ORDER BY sorts by, in its order, when the
    // SELECT is one SelectShape reads with columnCount items; empty otherwise.
    QList<int> orderColumns(int columnCount) const;

  private:
    QString m_view;
    QString m_sql;
    QList<ArgumentDecl> m_arguments;
    QList<int> m_occurrences;
};

// A retrieval value in its argument's declared type: a number from a whole number or a text
// holding one (blanks around it allowed); a date-time from a date-time or a wall-clock text
// (parseWallClock, blanks around it allowed); a string from any value, as its text. NULL stays
// NULL. nullopt when the value cannot be of the type.
std::optional<Value> argumentValue(const Value &value, ArgumentType type);

}  // namespace fv
