/*
 * Lists the holders in a chosen unit together with the units grouped under it. The selection step
 * stores the unit code, and the retrieval step has groupedUnits work out the end of the code range
 * and the "80" prefix from it. These two values are derived anew at each retrieval, so they cannot
 * lag behind the chosen unit.
 */
#include "screens/w_con_responsab_agrupada.h"

namespace fv {

namespace {

// Mid(text, start, length) with positions from 1: an empty text past the end.
QString mid(const QString &text, qsizetype start, qsizetype length) {
    // Qt counts from 0, hence the shift: start 11 with length 2 reads indexes 10 and 11.
    return text.mid(start - 1, length);
}

}  // namespace

GroupedUnits groupedUnits(const QString &is_cod_org) {
    // The end starts out as the code itself, which leaves a range of one code if the loop stops at
    // once. The initialisers follow the member order: end first, then prefix.
    GroupedUnits units{is_cod_org, QStringLiteral("80") + is_cod_org.left(6)};
    // The pairs from the last (positions 11-12) to the second (3-4).
    for (qsizetype start = 11; start >= 3; start -= 2) {
        if (mid(is_cod_org, start, 2) != QLatin1String("00"))
            break;
        // Cut from the original code each time, not from the previous end, and 12 characters long
        // at every step: start - 1 kept plus 13 - start nines. For 060200000000 the passes at 11,
        // 9, 7 and 5 succeed, the last giving 0602 and eight nines, 060299999999; at 3 the pair is
        // "02" and the loop ends.
        units.is_cod_org_fim = is_cod_org.left(start - 1) + QString(13 - start, QLatin1Char('9'));
    }
    return units;
}

const ScreenDescriptor &w_con_responsab_agrupada::descriptor() {
    static const ScreenDescriptor screen{
        .screen = {.className = QStringLiteral("w_con_responsab_agrupada"),
                   .menuName = menuImprRelatorio(),
                   .window = fixedSheet(60, 61, 7201, 1373,
                                        QStringLiteral("Consulta de tipo de responsabilidade")),
                   .controls = {withoutVScrollBar(
                                    reportControl(QStringLiteral("d_con_indiv_tipo_responsab"), 421,
                                                  57, 1980, 677)),
                                broughtToTop(listControl(QStringLiteral("d_con_responsab_agrupada"),
                                                         46, 29, 4782, 1013))},
                   .titleText =
                       QStringLiteral("Consulta de Responsabilidades de Unidades Agrupadas"),
                   .hidesPrintReportItem = true},
        .create = &makeScreen<w_con_responsab_agrupada>,
        // Returns string_arg[1] the unit.
        .dialogs = {{.name = QStringLiteral("w_sel_esp_con_unidades"),
                     .title = QStringLiteral("Consulta de Responsabilidades de Unidades Agrupadas"),
                     .fields = {UnitField{}}}}};
    return screen;
}

w_con_responsab_agrupada::w_con_responsab_agrupada(HostContext &context)
    : QuerySheet(context, descriptor().screen) {}

void w_con_responsab_agrupada::ue_janela_selecao(quint32 wparam, long lparam) {
    QuerySheet::ue_janela_selecao(wparam, lparam);
    // If selectWith returns false, the unit chosen earlier stays in place.
    if (!selectWith(iw_sel_esp_con_unidades, istr_parm))
        return;
    is_cod_org = istr_parm.string_arg[1];
}

void w_con_responsab_agrupada::ue_recupera_dados(quint32 wparam, long lparam) {
    QuerySheet::ue_recupera_dados(wparam, lparam);
    // Runs ahead of the ib_dados_ok check, so the list is tied to the transaction even when
    // nothing is retrieved.
    dw_1->SetTransObject(sqlca());
    if (!ib_dados_ok)
        return;
    const GroupedUnits units = groupedUnits(is_cod_org);
    is_cod_lab = units.is_cod_lab;
    is_cod_org_fim = units.is_cod_org_fim;
    // The order is range start, range end, prefix: for example 060201000000, 060201999999 and
    // 80060201.
    if (dw_1->Retrieve(is_cod_org, is_cod_org_fim, is_cod_lab) < 1)
        MessageBox(Title(), QStringLiteral("Nenhum registro foi encontrado."));
}

}  // namespace fv
