/*
 * Lists the rows for one responsibility type, profile and start date, using one of two views
 * chosen by whether an end date was given. ue_recupera_dados tests the end date twice, and both
 * tests must agree because the two views are retrieved with different numbers of values.
 */
#include "screens/w_con_tipo_responsab.h"

namespace fv {

w_con_tipo_responsab::w_con_tipo_responsab(HostContext &context)
    : QuerySheet(context, QStringLiteral("w_con_tipo_responsab")), iu_irpf(context.sqlca()) {}

void w_con_tipo_responsab::ue_janela_selecao(quint32 wparam, long lparam) {
    QuerySheet::ue_janela_selecao(wparam, lparam);
    if (!selectWith(iw_sel_esp_con_tiporesp_e_datas, istr_parm))
        return;
    // The dialog refuses codes outside the 16-bit range.
    ii_cod_responsabilidade = static_cast<qint16>(istr_parm.long_arg[1]);
    idt_data_ini = istr_parm.datetime_arg[1];
    idt_data_fim = istr_parm.datetime_arg[2];
    is_tipo_perfil = istr_parm.string_arg[4];
}

void w_con_tipo_responsab::ue_recupera_dados(quint32 wparam, long lparam) {
    QuerySheet::ue_recupera_dados(wparam, lparam);
    dw_1->DataObject(idt_data_fim.isValid() ? QStringLiteral("d_con_tipo_responsab")
                                            : QStringLiteral("d_con_tipo_responsab_1"));
    // Changing DataObject drops the transaction a data window was bound to, so it must be bound
    // again before Retrieve.
    dw_1->SetTransObject(sqlca());
    if (!ib_dados_ok)
        return;
    const long ll_linhas =
        idt_data_fim.isValid()
            ? dw_1->Retrieve(ii_cod_responsabilidade, idt_data_ini, idt_data_fim, is_tipo_perfil)
            : dw_1->Retrieve(ii_cod_responsabilidade, idt_data_ini, is_tipo_perfil);
    if (ll_linhas < 1)
        MessageBox(Title(), QStringLiteral("Nenhum registro foi encontrado."));
}

void w_con_tipo_responsab::ue_imprime_relatorio() {
    QuerySheet::ue_imprime_relatorio();
    // The unit is left empty because the selection has none. The end date serves as the reference
    // date and is NULL when none was chosen.
    iu_relatorio.ue_imprime_relatorio(
        context(), *dw_1, *dw_2, iu_irpf,
        {ii_cod_responsabilidade, QString(), is_tipo_perfil, idt_data_fim});
}

}  // namespace fv
