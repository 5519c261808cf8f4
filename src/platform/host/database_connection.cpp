/*
 * Tells a lost connection from a statement the database merely refused, by sending a trivial query
 * once some list of an open sheet holds an error.
 */
#include "platform/host/database_connection.h"

#include "platform/dataview/model/dataview.h"
#include "platform/db/transaction.h"
#include "platform/host/sheet_manager.h"

namespace fv {

Result<void> lostDatabase(Transaction &sqlca, const SheetManager &sheets) {
    bool failed = false;
    for (const w_sheet_man_universal *sheet : sheets.sheets()) {
        for (const std::shared_ptr<u_dwi> &control : sheet->Control())
            failed = failed || !control->model().lastError().isEmpty();
    }
    // While no list failed the query is not sent, so the check costs no round trip.
    return failed ? databaseAnswers(sqlca) : Result<void>{};
}

Result<void> databaseAnswers(Transaction &sqlca) {
    // Stands when sqlca is not connected; a failed query replaces it.
    QString what = QStringLiteral("Não há conexão com o banco de dados.");
    if (sqlca.isConnected()) {
        const Result<void> answered = sqlca.execRaw(QStringLiteral("SELECT 1"));
        if (answered)
            return {};
        what = answered.error().toString();
    }
    return Error{{}, QStringLiteral("O banco de dados não responde.\n%1").arg(what)};
}

}  // namespace fv
