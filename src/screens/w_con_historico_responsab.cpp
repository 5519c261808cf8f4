/*
 * Lists the rows for a chosen responsibility type, unit and profile in dw_1, and leads from a row
 * to its report or to a process window. ue_janela_selecao copies the dialog's answer into the
 * criteria members, which ue_recupera_dados passes to Retrieve and ue_imprime_relatorio hands to
 * the print flow. The double click reads the current row instead and does not touch those
 * criteria.
 */
#include "screens/w_con_historico_responsab.h"

#include "platform/host/u_carga_atual_processo.h"

namespace fv {

w_con_historico_responsab::w_con_historico_responsab(HostContext &context)
    : QuerySheet(context, QStringLiteral("w_con_historico_responsab")), iu_irpf(context.sqlca()) {}

void w_con_historico_responsab::create() {
    QuerySheet::create();
    keepCurrentRowHighlighted();
    dw_1->doubleclickedScript = [this](int, int, long, const QString &) { dw_1_doubleclicked(); };
}

void w_con_historico_responsab::ue_janela_selecao(quint32 wparam, long lparam) {
    QuerySheet::ue_janela_selecao(wparam, lparam);
    // When the selection does not go through, the criteria keep their earlier values.
    if (!selectWith(iw_sel_esp_con_historico, istr_parm))
        return;
    // The dialog refuses codes outside the 16-bit range.
    ii_cod_responsabilidade = static_cast<qint16>(istr_parm.long_arg[1]);
    is_cod_org = istr_parm.string_arg[1];
    is_tipo_perfil = istr_parm.string_arg[2];
}

void w_con_historico_responsab::ue_recupera_dados(quint32 wparam, long lparam) {
    QuerySheet::ue_recupera_dados(wparam, lparam);
    if (!ib_dados_ok)
        return;
    // The arguments are positional: type, unit, profile. A negative result gives the same message
    // as an empty list.
    if (dw_1->Retrieve(ii_cod_responsabilidade, is_cod_org, is_tipo_perfil) < 1)
        MessageBox(Title(), QStringLiteral("Nenhum registro foi encontrado"));
    else
        dw_1->SelectRow(1, true);
}

void w_con_historico_responsab::ue_imprime_relatorio() {
    QuerySheet::ue_imprime_relatorio();
    // The empty last field leaves the reference date invalid, which the flow takes as NULL.
    iu_relatorio.ue_imprime_relatorio(context(), *dw_1, *dw_2, iu_irpf,
                                      {ii_cod_responsabilidade, is_cod_org, is_tipo_perfil, {}});
}

// The stored process number goes to the converter, not the list's display of it.
void w_con_historico_responsab::dw_1_doubleclicked() {
    // Rows count from 1, so 0 means there is no current row to convert.
    const long ll_linha = dw_1->GetRow();
    if (ll_linha <= 0)
        return;
    const QString ls_num_docum = dw_1->GetItemString(ll_linha, QStringLiteral("num_proc"));
    const u_carga_atual_processo luo_carga_processo;
    const std::optional<s_idt_proc> ls_idt_proc =
        luo_carga_processo.uf_converte_numproc(ls_num_docum);
    if (!ls_idt_proc)
        return;
    istr_arg.string_arg[1] = ls_idt_proc->s_cod_org_proc;
    istr_arg.integer_arg[1] = ls_idt_proc->s_ano_proc;
    istr_arg.long_arg[1] = ls_idt_proc->s_num_proc;
    OpenWithParm(QStringLiteral("w_con_carga_atual_proc"), istr_arg);
    // istr_arg carries the request out and the answer back; cancelado is therefore tested on the
    // window's reply, not on what was sent.
    istr_arg = message().PowerObjectParm;
    if (istr_arg.cancelado)
        message().ReturnValue = 1;
}

}  // namespace fv
