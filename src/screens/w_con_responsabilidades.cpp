/*
 * Lists in dw_1 the rows for a responsibility type, unit, reference date and profile, and prints
 * an individual report from that list. The dialog's answer is stored in the criteria members, and
 * both the retrieval and the print flow read it from there, so the two work from the same
 * selection.
 */
#include "screens/w_con_responsabilidades.h"

namespace fv {

w_con_responsabilidades::w_con_responsabilidades(HostContext &context)
    : QuerySheet(context, QStringLiteral("w_con_responsabilidades")), iu_irpf(context.sqlca()) {}

void w_con_responsabilidades::create() {
    QuerySheet::create();
    keepCurrentRowHighlighted();
}

void w_con_responsabilidades::ue_janela_selecao(quint32 wparam, long lparam) {
    QuerySheet::ue_janela_selecao(wparam, lparam);
    if (!selectWith(iw_sel_esp_con_responsab, istr_parm))
        return;
    // The dialog refuses codes outside the 16-bit range.
    ii_cod_respons = static_cast<qint16>(istr_parm.long_arg[1]);
    is_cod_org = istr_parm.string_arg[1];
    id_data = istr_parm.datetime_arg[1];
    is_tipo_perfil = istr_parm.string_arg[2];
}

void w_con_responsabilidades::ue_recupera_dados(quint32 wparam, long lparam) {
    QuerySheet::ue_recupera_dados(wparam, lparam);
    if (!ib_dados_ok)
        return;
    // The values are matched by position: the date is third, ahead of the profile.
    if (dw_1->Retrieve(ii_cod_respons, is_cod_org, id_data, is_tipo_perfil) < 1)
        MessageBox(QStringLiteral("Atenção"), QStringLiteral("Nenhum registro foi encontrado"));
    else
        dw_1->SelectRow(1, true);
}

void w_con_responsabilidades::ue_imprime_relatorio() {
    QuerySheet::ue_imprime_relatorio();
    // The profile field stays empty here, while id_data is passed as the reference date.
    iu_relatorio.ue_imprime_relatorio(context(), *dw_1, *dw_2, iu_irpf,
                                      {ii_cod_respons, is_cod_org, QString(), id_data});
}

}  // namespace fv
