/*
 * Asks for one registration number and retrieves the rows for it into dw_1; a result below 1 is
 * reported by setting ReturnValue to 1, with no message box.
 */
#include "screens/w_con_responsabilidade_responsavel.h"

namespace fv {

w_con_responsabilidade_responsavel::w_con_responsabilidade_responsavel(HostContext &context)
    : QuerySheet(context, QStringLiteral("w_con_responsabilidade_responsavel")) {}

void w_con_responsabilidade_responsavel::ue_janela_selecao(quint32 wparam, long lparam) {
    QuerySheet::ue_janela_selecao(wparam, lparam);
    askRegistrationNumber(is_num_matr_servidor);
}

void w_con_responsabilidade_responsavel::ue_recupera_dados(quint32 wparam, long lparam) {
    QuerySheet::ue_recupera_dados(wparam, lparam);
    if (!ib_dados_ok)
        return;
    if (dw_1->Retrieve(is_num_matr_servidor) < 1)
        message().ReturnValue = 1;
}

}  // namespace fv
