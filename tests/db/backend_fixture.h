#pragma once

#include "db_test_support.h"

#include <gtest/gtest.h>

namespace fv::test {

// A read-only session on the demo content, once per backend. Server backends are skipped
// without a server (failed when one is required).
class BackendTest : public ::testing::TestWithParam<Backend> {
  protected:
    void SetUp() override;

    // Compiles and runs sql; the database's refusal as the error.
    Result<ResultSet> select(const QString &sql, const QList<ArgumentDecl> &args,
                             const QList<ColumnType> &types, const QList<Value> &values);
    // The same for a statement the database must take: nullopt (a failure) when it refuses.
    std::optional<ResultSet> run(const QString &sql, const QList<ArgumentDecl> &args,
                                 const QList<ColumnType> &types, const QList<Value> &values);
    // The values of column c, char values right-trimmed (as the engine reads them).
    static QStringList texts(const ResultSet &rs, int c);

    std::optional<PgServer> server;
    Transaction sqlca;
};

inline std::string paramName(const ::testing::TestParamInfo<Backend> &info) {
    return backendName(info.param).toStdString();
}

inline const auto kAllBackends =
    ::testing::Values(Backend::SQLite, Backend::PostgreSQL, Backend::ODBC);
inline const auto kServerBackends = ::testing::Values(Backend::PostgreSQL, Backend::ODBC);

ColumnType charType(int n);
ColumnType longType();
ColumnType dateTimeType();

}  // namespace fv::test
