/*
 * Lists who held a responsibility type in a unit, with a profile, on a reference date, and prints
 * the report of the current row. The selection step copies four answers from the dialog into
 * fields; the retrieval uses all four, while the print step passes on the type, the unit and the
 * date. The static descriptor ties these together, since it defines the dialog's slots as well as
 * the values the report is given.
 */
#include "screens/w_con_responsabilidades.h"

namespace fv {

const ScreenDescriptor &w_con_responsabilidades::descriptor() {
    using V = ReportValue;
    // One shared instance, built on the first call; the header takes the dialog name and the print
    // settings from it. The values in retrieveValues are listed in this report's own order, with
    // the unit before the appointment date and no profile, unlike w_con_historico_responsab. Here
    // the row's key is read before the question is asked, not after it.
    static const ScreenDescriptor screen{
        .screen = {.className = QStringLiteral("w_con_responsabilidades"),
                   .menuName = menuImprRelatorio(),
                   .window = {.x = 55, .y = 61, .width = 4645, .height = 2797, .icon = noIcon()},
                   .controls = {withTabOrder(
                                    reportControl(QStringLiteral("d_con_indiv_respons_responsab"),
                                                  1857, 981, std::nullopt, std::nullopt),
                                    20),
                                withTabOrder(listControl(QStringLiteral("d_con_responsabilidades"),
                                                         37, 21, 4156, 2005),
                                             10)},
                   .titleText = QStringLiteral("Consulta de Responsabilidade"),
                   .hidesPrintReportItem = true,
                   .registra = RegistraForm::FiveArguments},
        .create = &makeScreen<w_con_responsabilidades>,
        // Returns long_arg[1] the responsibility type, string_arg[1] the unit, string_arg[2] the
        // profile, datetime_arg[1] the reference date.
        .dialogs = {{.name = QStringLiteral("w_sel_esp_con_responsab"),
                     .title = QStringLiteral("Consulta de Responsabilidade"),
                     .fields = {TypeField{}, UnitField{}, ProfileField{},
                                DateField{
                                    .slot = 1,
                                    .name = QStringLiteral("data"),
                                    .label = QStringLiteral("Data de referência"),
                                    .missing = QStringLiteral("Informe a data de referência.")}}}},
        .printFlow = PrintFlowRow{
            .question =
                QStringLiteral("Confirma a Impressão do relatório com a matrícula selecionada ? "),
            .rows = PrintedRows::Current,
            .keyRead = KeyRead::BeforeQuestion,
            .registrationColumn = QStringLiteral("responsabilidade_num_matr_servidor"),
            .appointmentDateColumn = QStringLiteral("responsabilidade_dat_nomea"),
            .nameObject = QStringLiteral("responsabilidade_num_matr_servidor_1"),
            .referenceDate = ReferenceDate::Criteria,
            .retrieveValues = {V::Registration, V::Type, V::Unit, V::AppointmentDate,
                               V::ReferenceDate},
            .children = {
                {QStringLiteral("idwc_cod_org2"), QStringLiteral("vw_servd_cod_org_lotacao")},
                {QStringLiteral("idwc_cod_cargo"), QStringLiteral("vw_servd_cod_cargo")}}}};
    return screen;
}

w_con_responsabilidades::w_con_responsabilidades(HostContext &context)
    : QuerySheet(context, descriptor().screen), iu_irpf(context) {}

void w_con_responsabilidades::create() {
    // The base version comes first because the highlighting is set up on controls that must
    // already exist.
    QuerySheet::create();
    keepCurrentRowHighlighted();
}

void w_con_responsabilidades::ue_janela_selecao(quint32 wparam, long lparam) {
    QuerySheet::ue_janela_selecao(wparam, lparam);
    // A false result skips all four assignments, so the criteria never mix an old selection with a
    // new one.
    if (!selectWith(iw_sel_esp_con_responsab, istr_parm))
        return;
    // The dialog refuses codes outside the 16-bit range.
    ii_cod_respons = static_cast<qint16>(istr_parm.long_arg[1]);
    is_cod_org = istr_parm.string_arg[1];
    // Slot 1 is the one given to the DateField in the descriptor; changing either means changing
    // both.
    id_data = istr_parm.datetime_arg[1];
    is_tipo_perfil = istr_parm.string_arg[2];
}

void w_con_responsabilidades::ue_recupera_dados(quint32 wparam, long lparam) {
    QuerySheet::ue_recupera_dados(wparam, lparam);
    if (!ib_dados_ok)
        return;
    // The date stands before the profile here, while the criteria for the print step end with the
    // date. A result below 1 gives the message, otherwise row 1 is highlighted.
    if (dw_1->Retrieve(ii_cod_respons, is_cod_org, id_data, is_tipo_perfil) < 1)
        MessageBox(QStringLiteral("Atenção"), QStringLiteral("Nenhum registro foi encontrado"));
    else
        dw_1->SelectRow(1, true);
}

void w_con_responsabilidades::ue_imprime_relatorio() {
    QuerySheet::ue_imprime_relatorio();
    // The profile is passed as an empty text because retrieveValues does not ask for it. The date
    // is passed because the descriptor sets ReferenceDate::Criteria.
    iu_relatorio.ue_imprime_relatorio(context(), *dw_1, *dw_2, iu_irpf,
                                      {ii_cod_respons, is_cod_org, QString(), id_data});
}

}  // namespace fv
