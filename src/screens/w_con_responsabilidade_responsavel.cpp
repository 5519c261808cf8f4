/*
 * Lists the responsibilities of one servant, found by registration number. The selection step asks
 * for the number and the retrieval step passes it to dw_1 as the only argument, so the prompt must
 * come before the retrieval. Both run the QuerySheet version first.
 */
#include "screens/w_con_responsabilidade_responsavel.h"

namespace fv {

const ScreenDescriptor &w_con_responsabilidade_responsavel::descriptor() {
    static const ScreenDescriptor screen{
        .screen = {.className = QStringLiteral("w_con_responsabilidade_responsavel"),
                   .menuName = menuResponsabilidade(),
                   .window =
                       fixedSheet(60, 61, 5971, 2541,
                                  QStringLiteral("Consulta de Responsáveis por Responsabilidade")),
                   .controls = {listControl(QStringLiteral("d_con_responsabilidade_responsave"), 1,
                                            1, 2780, 969)},
                   .titleText = QStringLiteral(
                       "Consulta de Responsabilidade por Responsável - Matricula: ")},
        .create = &makeScreen<w_con_responsabilidade_responsavel>};
    return screen;
}

w_con_responsabilidade_responsavel::w_con_responsabilidade_responsavel(HostContext &context)
    : QuerySheet(context, descriptor().screen) {}

void w_con_responsabilidade_responsavel::ue_janela_selecao(quint32 wparam, long lparam) {
    QuerySheet::ue_janela_selecao(wparam, lparam);
    // Nothing else in this class assigns the number, so the prompt is the source of the retrieval
    // key.
    askRegistrationNumber(is_num_matr_servidor);
}

void w_con_responsabilidade_responsavel::ue_recupera_dados(quint32 wparam, long lparam) {
    QuerySheet::ue_recupera_dados(wparam, lparam);
    if (!ib_dados_ok)
        return;
    // An empty or failed retrieval sets the return value to 1 and shows no message box here.
    if (dw_1->Retrieve(is_num_matr_servidor) < 1)
        message().ReturnValue = 1;
}

}  // namespace fv
