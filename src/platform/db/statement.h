#pragma once

#include "platform/db/types.h"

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
    // On failure returns nullopt and sets *error to what is wrong and where (offset in the SQL).
    static std::optional<SqlStatement> compile(const QString &viewName, const QString &sql,
                                               const QList<ArgumentDecl> &arguments,
                                               QString *error);

    const QString &viewName() const { return m_view; }
    const QString &positionalSql() const { return m_sql; }
    const QList<ArgumentDecl> &arguments() const { return m_arguments; }
    // For each `?` in positionalSql(), the index into arguments() it binds.
    const QList<int> &occurrences() const { return m_occurrences; }

  private:
    QString m_view;
    QString m_sql;
    QList<ArgumentDecl> m_arguments;
    QList<int> m_occurrences;
};

}  // namespace fv
