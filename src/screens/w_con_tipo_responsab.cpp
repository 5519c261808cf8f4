/*
 * Lists appointments to a responsibility type from a start date on, and prints the reports of all
 * the listed rows. The end date steers the flow: the selection step may leave it null, and the
 * retrieval step then switches dw_1 to a second data object that takes one argument fewer. The
 * selection must come before both retrieval and printing, which read the fields it fills. The
 * static descriptor defines the dialog slots and the print settings used along the way.
 */
#include "screens/w_con_tipo_responsab.h"

namespace fv {

const ScreenDescriptor &w_con_tipo_responsab::descriptor() {
    using V = ReportValue;
    // The slot numbers here must agree with ue_janela_selecao: dates in 1 and 2, the profile in
    // text slot 4 because slots 1 to 3 are returned empty. Only the end date has a noneText, the
    // choice that yields a null date. PrintedRows::All makes the print cover the whole list, and
    // unitColumn names the column that holds the unit of a row.
    static const ScreenDescriptor screen{
        .screen = {.className = QStringLiteral("w_con_tipo_responsab"),
                   .menuName = menuImprRelatorio(),
                   .window = fixedSheet(60, 61, 5692, 2441,
                                        QStringLiteral("Consulta de tipo de responsabilidade")),
                   .controls = {withoutVScrollBar(
                                    reportControl(QStringLiteral("d_con_indiv_tipo_responsab"), 10,
                                                  1181, 3009, 1181)),
                                broughtToTop(listControl(QStringLiteral("d_con_tipo_responsab"), 1,
                                                         13, 5390, 1689))},
                   .titleText = QStringLiteral("Consulta de Tipo de Responsabilidade"),
                   .hidesPrintReportItem = true},
        .create = &makeScreen<w_con_tipo_responsab>,
        // Returns long_arg[1] the type, datetime_arg[1] the start date, datetime_arg[2] the end
        // date (null: appointments still in force), string_arg[1] to [3] empty texts,
        // string_arg[4] the profile.
        .dialogs = {{.name = QStringLiteral("w_sel_esp_con_tiporesp_e_datas"),
                     .title = QStringLiteral("Consulta de Tipo de Responsabilidade"),
                     .fields = {TypeField{},
                                DateField{.slot = 1,
                                          .name = QStringLiteral("data_ini"),
                                          .label = QStringLiteral("Nomeados a partir de"),
                                          .missing = QStringLiteral(
                                              "Informe a data inicial da nomeação.")},
                                DateField{.slot = 2,
                                          .name = QStringLiteral("data_fim"),
                                          .label = QStringLiteral("Exonerados até"),
                                          .noneText = QStringLiteral(
                                              "Não exonerados (ainda em exercício)")},
                                ProfileField{4}},
                     .emptyStrings = {1, 2, 3},
                     .period = SelectionDialogSpec::Period{1, 2}}},
        .printFlow = PrintFlowRow{
            .question = QStringLiteral(
                "Confirma a Impressão do Relatório com todas as matrículas descritas ? "),
            .rows = PrintedRows::All,
            .keyRead = KeyRead::AfterQuestion,
            .registrationColumn = QStringLiteral("num_matr_servidor"),
            .appointmentDateColumn = QStringLiteral("responsabilidade_dat_nomea"),
            .nameObject = QStringLiteral("vw_servd_nom_resum_servidor"),
            .unitColumn = QStringLiteral("cod_org"),
            .referenceDate = ReferenceDate::Criteria,
            .retrieveValues = {V::Registration, V::Type, V::Unit, V::AppointmentDate,
                               V::ReferenceDate, V::Profile},
            .children = {
                {QStringLiteral("idwc_cod_org_lotacao"),
                 QStringLiteral("vw_servd_cod_org_lotacao")},
                {QStringLiteral("idwc_cod_cargo"), QStringLiteral("vw_servd_cod_cargo")}}}};
    return screen;
}

w_con_tipo_responsab::w_con_tipo_responsab(HostContext &context)
    : QuerySheet(context, descriptor().screen), iu_irpf(context) {}

void w_con_tipo_responsab::ue_janela_selecao(quint32 wparam, long lparam) {
    QuerySheet::ue_janela_selecao(wparam, lparam);
    // When selectWith returns false the earlier type, dates and profile all stay as they were.
    if (!selectWith(iw_sel_esp_con_tiporesp_e_datas, istr_parm))
        return;
    // The dialog refuses codes outside the 16-bit range.
    ii_cod_responsabilidade = static_cast<qint16>(istr_parm.long_arg[1]);
    idt_data_ini = istr_parm.datetime_arg[1];
    // May be null, which Qt reports as an invalid QDateTime; the retrieval step tests for that.
    idt_data_fim = istr_parm.datetime_arg[2];
    is_tipo_perfil = istr_parm.string_arg[4];
}

void w_con_tipo_responsab::ue_recupera_dados(quint32 wparam, long lparam) {
    QuerySheet::ue_recupera_dados(wparam, lparam);
    // Chosen at every retrieval, since the previous selection may have left the other data object
    // in place.
    dw_1->DataObject(idt_data_fim.isValid() ? QStringLiteral("d_con_tipo_responsab")
                                            : QStringLiteral("d_con_tipo_responsab_1"));
    // Must follow the change of data object, because assigning a new one drops the link to the
    // transaction.
    dw_1->SetTransObject(sqlca());
    if (!ib_dados_ok)
        return;
    // The test must match the one that chose the data object, as each takes its own argument list.
    // With an end date the call passes type, start, end and profile; without one it passes type,
    // start and profile.
    const long ll_linhas =
        idt_data_fim.isValid()
            ? dw_1->Retrieve(ii_cod_responsabilidade, idt_data_ini, idt_data_fim, is_tipo_perfil)
            : dw_1->Retrieve(ii_cod_responsabilidade, idt_data_ini, is_tipo_perfil);
    if (ll_linhas < 1)
        MessageBox(Title(), QStringLiteral("Nenhum registro foi encontrado."));
}

void w_con_tipo_responsab::ue_imprime_relatorio() {
    QuerySheet::ue_imprime_relatorio();
    // The unit is passed as an empty text because the selection covers every unit; the
    // descriptor's unitColumn, cod_org, supplies it from the list. The end date serves as the
    // reference date under ReferenceDate::Criteria and is handed over as it stands, null included.
    iu_relatorio.ue_imprime_relatorio(
        context(), *dw_1, *dw_2, iu_irpf,
        {ii_cod_responsabilidade, QString(), is_tipo_perfil, idt_data_fim});
}

}  // namespace fv
