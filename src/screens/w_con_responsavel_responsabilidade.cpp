#include "screens/w_con_responsavel_responsabilidade.h"

namespace fv {

w_con_responsavel_responsabilidade::w_con_responsavel_responsabilidade(HostContext &context)
    : QuerySheet(context, QStringLiteral("w_con_responsavel_responsabilidade")) {}

void w_con_responsavel_responsabilidade::ue_recupera_dados(quint32 wparam, long lparam) {
    QuerySheet::ue_recupera_dados(wparam, lparam);
    if (!ib_dados_ok)
        return;
    // The view declares no argument: the two values select nothing.
    if (dw_1->Retrieve(ii_empcod, ii_etbcod) < 1)
        message().ReturnValue = 1;
}

}  // namespace fv
