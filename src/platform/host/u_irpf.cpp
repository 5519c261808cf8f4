/*
 * Works out a servant's IRPF status from one query and a separate rule.
 * uf_verifica_cargo_e_irpf_n() reads the position and the history years in a single select, turns
 * the rows into a list and hands both to irpfStatus(), which needs no database. The statement is
 * compiled when the object is constructed and reused by each call.
 */
#include "platform/host/u_irpf.h"

#include "platform/db/transaction.h"
#include "platform/host/host_context.h"

#include <algorithm>
#include <stdexcept>

namespace fv {

namespace {

// The servant's position and every year of his history; one row with a NULL year when he has
// none, no row when he is not a servant.
const QString kSql = QStringLiteral(
    "SELECT dbo.VW_SERVD.COD_CARGO, dbo.VW_HISTORICO_IRPF.ANO_IRPF, "
    "dbo.VW_HISTORICO_IRPF.FLG_APRESENT_IRPF FROM dbo.VW_SERVD LEFT OUTER JOIN "
    "dbo.VW_HISTORICO_IRPF ON dbo.VW_HISTORICO_IRPF.NUM_MATR_SERVIDOR = "
    "dbo.VW_SERVD.NUM_MATR_SERVIDOR WHERE dbo.VW_SERVD.NUM_MATR_SERVIDOR = :as_num_matr");

// The SQL text is a constant, so a compile failure is a programming error and throws out of the
// u_irpf constructor.
SqlStatement compileStatement() {
    Result<SqlStatement> statement =
        SqlStatement::compile(QStringLiteral("u_irpf"), kSql,
                              {ArgumentDecl{QStringLiteral("as_num_matr"), ArgumentType::String}});
    if (!statement)
        throw std::logic_error(statement.error().toString().toStdString());
    return *statement;
}

// A stored "S " becomes "S"; untrimmed, it would fail the exact comparisons in irpfStatus() and
// count as "N".
QString rightTrimmed(const QString &s) {
    qsizetype end = s.size();
    while (end > 0 && s.at(end - 1).isSpace())
        --end;
    return s.left(end);
}

}  // namespace

QString irpfStatus(bool holdsPosition, const QList<IrpfYearFlag> &history) {
    if (history.isEmpty())
        return holdsPosition ? QStringLiteral("N") : QStringLiteral("I");
    const qint64 latest =
        std::max_element(history.begin(), history.end(), [](const auto &a, const auto &b) {
            return a.year < b.year;
        })->year;
    bool exempt = false;
    // An "S" ends the search, while an "I" is only remembered, because a later row of the same
    // year may still say "S". With 2019 "S", 2020 "I" and 2020 "N", the 2019 row is skipped and
    // the result is "I".
    for (const IrpfYearFlag &row : history) {
        if (row.year != latest)
            continue;
        if (row.flag == QLatin1String("S"))
            return QStringLiteral("S");
        exempt = exempt || row.flag == QLatin1String("I");
    }
    return exempt ? QStringLiteral("I") : QStringLiteral("N");
}

u_irpf::u_irpf(HostContext &context) : m_context(context), m_statement(compileStatement()) {}

QString u_irpf::uf_verifica_cargo_e_irpf_n(const QString &as_num_matr) {
    const Value registration = as_num_matr.isNull() ? Value() : Value::string(as_num_matr);
    const ColumnType number{ColumnType::Kind::Long, 0};
    const ColumnType flag{ColumnType::Kind::Char, 1};
    const Result<ResultSet> result =
        m_context.sqlca().select(m_statement, {registration}, {number, number, flag});
    if (!result) {
        m_context.services().dbError(QStringLiteral("u_irpf.uf_verifica_cargo_e_irpf_n"),
                                     result.error().toString());
        return {};
    }
    // No row is kept apart from a servant without history, for whom the outer join still gives one
    // row with a NULL year. That row is skipped below, so the list stays empty and the position
    // decides.
    if (result->rows.empty())
        return {};
    const bool holdsPosition = !result->rows.front().at(0).isNull();
    QList<IrpfYearFlag> history;
    for (const std::vector<Value> &row : result->rows) {
        if (row.at(1).isNull())
            continue;
        const QString stored = row.at(2).isNull() ? QString() : rightTrimmed(row.at(2).asString());
        history.append({row.at(1).asInteger(), stored});
    }
    return irpfStatus(holdsPosition, history);
}

}  // namespace fv
