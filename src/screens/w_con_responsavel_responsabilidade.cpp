/*
 * Loads the list of current holders without asking the user for criteria. The descriptor gives
 * QuerySheet the layout, and the retrieval step loads dw_1 once the base version has run and
 * ib_dados_ok is set. An empty or failed retrieval is reported through the message's return value,
 * not in a message box.
 */
#include "screens/w_con_responsavel_responsabilidade.h"

namespace fv {

const ScreenDescriptor &w_con_responsavel_responsabilidade::descriptor() {
    // Holds the one text used for both the window title and titleText, and must be declared before
    // the descriptor that reads it.
    static const QString title = QStringLiteral("Consulta de Responsáveis por Responsabilidade");
    static const ScreenDescriptor screen{
        .screen = {.className = QStringLiteral("w_con_responsavel_responsabilidade"),
                   .menuName = menuResponsabilidade(),
                   .window = fixedSheet(10, 9, 5715, 2281, title),
                   .controls = {listControl(QStringLiteral("d_con_responsavel_responsab"), 23, 13,
                                            2405, 901)},
                   .titleText = title,
                   .setsOperacaoAbertura = false},
        .create = &makeScreen<w_con_responsavel_responsabilidade>};
    return screen;
}

w_con_responsavel_responsabilidade::w_con_responsavel_responsabilidade(HostContext &context)
    : QuerySheet(context, descriptor().screen) {}

void w_con_responsavel_responsabilidade::ue_recupera_dados(quint32 wparam, long lparam) {
    QuerySheet::ue_recupera_dados(wparam, lparam);
    if (!ib_dados_ok)
        return;
    // The view declares no argument: the two values select nothing.
    if (dw_1->Retrieve(ii_empcod, ii_etbcod) < 1)
        message().ReturnValue = 1;
}

}  // namespace fv
