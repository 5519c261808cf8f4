#pragma once

#include "platform/db/statement.h"

#include <QList>
#include <QString>

namespace fv {

class HostContext;

// One row of a servant's IRPF history: the year and the flag as stored (right-trimmed; null
// when NULL).
struct IrpfYearFlag {
    qint64 year = 0;
    QString flag;
};

// The status the host's rule gives a servant:
// - with an IRPF history, the latest year on record decides: "S" when any row of that year says
//   "S" (delivered), else "I" when any says "I" (exempt), else "N" (not delivered: "N", NULL or
//   any other flag);
// - without a history, the position decides: "N" for a servant holding a position (COD_CARGO),
//   who owes the declaration and delivered none; "I" for one without a position.
QString irpfStatus(bool holdsPosition, const QList<IrpfYearFlag> &history);

// The host's business object u_irpf: the IRPF status of a servant, from his row in VW_SERVD (his
// position) and his history in VW_HISTORICO_IRPF, by the rule of irpfStatus. A registration
// number without a VW_SERVD row, and a database error, give a null QString: no status. A
// database error is told to the host first (HostServices::dbError), as a failed retrieval is.
class u_irpf {
  public:
    explicit u_irpf(HostContext &context);
    virtual ~u_irpf() = default;
    u_irpf(const u_irpf &) = delete;
    u_irpf &operator=(const u_irpf &) = delete;

    // "S", "N", "I", or a null QString.
    virtual QString uf_verifica_cargo_e_irpf_n(const QString &as_num_matr);

  private:
    HostContext &m_context;
    SqlStatement m_statement;
};

}  // namespace fv
