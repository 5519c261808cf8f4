/*
 * Gives the database tests a connected session for each backend and shortcuts for running SQL
 * through it. SetUp finds and fills the server when the parameter needs one, then connects sqlca;
 * a skip or failed assertion there keeps the test body from running. run builds on select, and
 * both reach the database through that one session.
 */
#include "backend_fixture.h"

namespace fv::test {

void BackendTest::SetUp() {
    if (GetParam() != Backend::SQLite) {
        server = pgServer();
        if (!server) {
            if (serverRequired())
                FAIL() << "FERROVANE_TEST_PG_* not set and a server is required";
            GTEST_SKIP() << "no test PostgreSQL server (FERROVANE_TEST_PG_HOST unset)";
        }
        QString error;
        ASSERT_TRUE(ensurePgDemo(*server, &error)) << error.toStdString();
    }
    // Stays null for SQLite, where demoSettings and demoPassword do not read it.
    const PgServer *s = server ? &*server : nullptr;
    const Result<void> connected =
        sqlca.connect(demoSettings(GetParam(), s), demoPassword(GetParam(), s));
    ASSERT_TRUE(connected) << connected.error().toString().toStdString();
}

Result<ResultSet> BackendTest::select(const QString &sql, const QList<ArgumentDecl> &args,
                                      const QList<ColumnType> &types, const QList<Value> &values) {
    const Result<SqlStatement> st = SqlStatement::compile(QStringLiteral("t_test"), sql, args);
    if (!st) {
        // SQL that does not compile fails the test here, while a refusal by the database is only
        // returned, so that a test can expect one by calling select directly.
        ADD_FAILURE() << st.error().toString().toStdString();
        return st.error();
    }
    return sqlca.select(*st, values, types);
}

std::optional<ResultSet> BackendTest::run(const QString &sql, const QList<ArgumentDecl> &args,
                                          const QList<ColumnType> &types,
                                          const QList<Value> &values) {
    Result<ResultSet> rs = select(sql, args, types, values);
    if (!rs) {
        ADD_FAILURE() << rs.error().toString().toStdString();
        return std::nullopt;
    }
    return std::move(*rs);
}

QStringList BackendTest::texts(const ResultSet &rs, int c) {
    QStringList out;
    for (const auto &row : rs.rows) {
        QString t = row[c].toText();
        while (t.endsWith(QLatin1Char(' ')))
            t.chop(1);
        out.append(t);
    }
    return out;
}

ColumnType charType(int n) {
    return ColumnType{ColumnType::Kind::Char, n};
}

ColumnType longType() {
    return ColumnType{ColumnType::Kind::Long, 0};
}

ColumnType dateTimeType() {
    return ColumnType{ColumnType::Kind::DateTime, 0};
}

}  // namespace fv::test
