/*
 * Retrieves the whole list into dw_1 without arguments once ib_dados_ok allows it, and tells the
 * user when no row comes back.
 */
#include "screens/w_con_inativos.h"

namespace fv {

w_con_inativos::w_con_inativos(HostContext &context)
    : QuerySheet(context, QStringLiteral("w_con_inativos")) {}

void w_con_inativos::ue_recupera_dados(quint32 wparam, long lparam) {
    QuerySheet::ue_recupera_dados(wparam, lparam);
    if (!ib_dados_ok)
        return;
    if (dw_1->Retrieve() < 1)
        MessageBox(Title(), QStringLiteral("Nenhum registro foi encontrado"));
}

}  // namespace fv
