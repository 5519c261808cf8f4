/*
 * Lists the rows found for one responsibility type, unit and profile, and lets the user open a
 * second screen or print a report from the current row. The selection step copies the dialog's
 * answers into three fields, and both the retrieval and the print step read those fields, so the
 * selection has to come first. The static descriptor supplies the layout, the dialog name and the
 * print settings. Each override runs its QuerySheet version before its own work.
 */
#include "screens/w_con_historico_responsab.h"

#include "platform/host/u_carga_atual_processo.h"

namespace fv {

namespace {

// Starts from the row that reportControl builds and then overwrites three settings, so the values
// given here win over whatever the helper chose.
ControlRow historyReport() {
    ControlRow row =
        reportControl(QStringLiteral("d_con_indiv_historico_responsab"), 1, 1117, 3790, 1109);
    row.border = false;
    row.hScrollBar = true;
    row.tabOrder = 2;
    return row;
}

}  // namespace

const ScreenDescriptor &w_con_historico_responsab::descriptor() {
    using V = ReportValue;
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid. The header reads dialogs.at(0) and dereferences printFlow while a screen is
    // being constructed, so both must stay filled in. Designated initialisers have to follow the
    // order in which the members are declared.
    static const ScreenDescriptor screen{
        .screen = {.className = QStringLiteral("w_con_historico_responsab"),
                   .menuName = menuImprRelatorio(),
                   .window =
                       fixedSheet(60, 61, 5793, 2505,
                                  QStringLiteral("Consulta de Responsáveis por Responsabilidade")),
                   .controls = {listControl(QStringLiteral("d_con_historico_responsab"), 1, 1, 5619,
                                            1229),
                                historyReport()},
                   .titleText = QStringLiteral("Consulta de Histórico de Responsabilidade"),
                   .hidesPrintReportItem = true},
        .create = &makeScreen<w_con_historico_responsab>,
        // Returns long_arg[1] the type, string_arg[1] the unit, string_arg[2] the profile.
        .dialogs = {{.name = QStringLiteral("w_sel_esp_con_historico"),
                     .title = QStringLiteral("Consulta de Histórico de Responsabilidade"),
                     .fields = {TypeField{}, UnitField{}, ProfileField{}}}},
        .printFlow = PrintFlowRow{
            .question =
                QStringLiteral("Confirma a Impressão do relatório da matrícula selecionada ? "),
            .rows = PrintedRows::Current,
            .keyRead = KeyRead::AfterQuestion,
            .registrationColumn = QStringLiteral("n_num_matr_servidor"),
            .appointmentDateColumn = QStringLiteral("dat_nomea"),
            .nameObject = QStringLiteral("vw_servd_nom_resum_servidor"),
            .referenceDate = ReferenceDate::Today,
            .retrieveValues = {V::Registration, V::Type, V::AppointmentDate, V::ReferenceDate,
                               V::Unit, V::Profile},
            .children = {
                {QStringLiteral("idwc_cod_org2"), QStringLiteral("vw_servd_cod_org_lotacao")},
                {QStringLiteral("idwc_cod_cargo"), QStringLiteral("vw_servd_cod_cargo")}}}};
    return screen;
}

w_con_historico_responsab::w_con_historico_responsab(HostContext &context)
    : QuerySheet(context, descriptor().screen), iu_irpf(context) {}

void w_con_historico_responsab::create() {
    QuerySheet::create();
    keepCurrentRowHighlighted();
    // The script ignores its four arguments because the handler asks dw_1 for its current row. It
    // captures this, so it must not be run after the screen is gone.
    dw_1->doubleclickedScript = [this](int, int, long, const QString &) { dw_1_doubleclicked(); };
}

void w_con_historico_responsab::ue_janela_selecao(quint32 wparam, long lparam) {
    QuerySheet::ue_janela_selecao(wparam, lparam);
    // On a false result the three fields keep their former values: 0 and empty texts at first,
    // later the last selection.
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
    // The criteria go in the order type, unit, profile. Zero and negative results both lead to the
    // message; otherwise the first row is highlighted.
    if (dw_1->Retrieve(ii_cod_responsabilidade, is_cod_org, is_tipo_perfil) < 1)
        MessageBox(Title(), QStringLiteral("Nenhum registro foi encontrado"));
    else
        dw_1->SelectRow(1, true);
}

void w_con_historico_responsab::ue_imprime_relatorio() {
    QuerySheet::ue_imprime_relatorio();
    // The fourth criterion stays empty because the descriptor asks for ReferenceDate::Today;
    // screens with ReferenceDate::Criteria pass a date there.
    iu_relatorio.ue_imprime_relatorio(context(), *dw_1, *dw_2, iu_irpf,
                                      {ii_cod_responsabilidade, is_cod_org, is_tipo_perfil, {}});
}

// The stored process number goes to the converter, not the list's display of it.
void w_con_historico_responsab::dw_1_doubleclicked() {
    const long ll_linha = dw_1->GetRow();
    // Rows count from 1, so 0 or less means that there is no current row to read, as in an empty
    // list.
    if (ll_linha <= 0)
        return;
    const QString ls_num_docum = dw_1->GetItemString(ll_linha, QStringLiteral("num_proc"));
    const u_carga_atual_processo luo_carga_processo;
    const std::optional<s_idt_proc> ls_idt_proc =
        luo_carga_processo.uf_converte_numproc(ls_num_docum);
    // A number that cannot be converted ends the action here, before istr_arg is touched and with
    // no window opened.
    if (!ls_idt_proc)
        return;
    istr_arg.string_arg[1] = ls_idt_proc->s_cod_org_proc;
    istr_arg.integer_arg[1] = ls_idt_proc->s_ano_proc;
    istr_arg.long_arg[1] = ls_idt_proc->s_num_proc;
    OpenWithParm(QStringLiteral("w_con_carga_atual_proc"), istr_arg);
    // istr_arg travels both ways: it carries the unit, year and number out, then is overwritten
    // with the answer. The answer is fetched straight after the call because the message object is
    // shared and later calls may replace its content.
    istr_arg = message().PowerObjectParm;
    if (istr_arg.cancelado)
        message().ReturnValue = 1;
}

}  // namespace fv
