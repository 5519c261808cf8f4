/*
 * Loads a complete list without asking for any criteria and tells the user when nothing comes
 * back. The constructor hands the static descriptor's screen part to QuerySheet, and the retrieval
 * step is the only one with work of its own. That step runs the base version first and goes on
 * only if ib_dados_ok is set.
 */
#include "screens/w_con_inativos.h"

namespace fv {

const ScreenDescriptor &w_con_inativos::descriptor() {
    static const ScreenDescriptor screen{
        .screen = {.className = QStringLiteral("w_con_inativos"),
                   .menuName = menuImprRelatorio(),
                   .window = fixedSheet(60, 61, 3740, 1769,
                                        QStringLiteral("Consulta de tipo de responsabilidade")),
                   .controls = {withoutVScrollBar(
                                    reportControl(QStringLiteral("d_con_indiv_tipo_responsab"), 421,
                                                  57, 1980, 677)),
                                listControl(QStringLiteral("d_con_inativos"), 46, 29, 3498, 1401)},
                   .titleText = QStringLiteral("Consulta de Inativos com Responsabilidade"),
                   .hasImpReg = false},
        .create = &makeScreen<w_con_inativos>};
    return screen;
}

w_con_inativos::w_con_inativos(HostContext &context) : QuerySheet(context, descriptor().screen) {}

void w_con_inativos::ue_recupera_dados(quint32 wparam, long lparam) {
    QuerySheet::ue_recupera_dados(wparam, lparam);
    if (!ib_dados_ok)
        return;
    // No arguments are passed because the screen has no selection. Zero and negative results are
    // treated alike.
    if (dw_1->Retrieve() < 1)
        MessageBox(Title(), QStringLiteral("Nenhum registro foi encontrado"));
}

}  // namespace fv
