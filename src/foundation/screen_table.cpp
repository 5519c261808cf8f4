/*
 * Holds the layout and the switches of the query screens as data and answers lookups in it. Small
 * helpers build the window and control rows, buildTable puts them together, and screenTable does
 * this once and keeps the result. findScreenRow and screenMenuEntries both walk that list. Callers
 * keep pointers and references into it, so it must stay unchanged once built. The order of the
 * rows is also the order of the menu entries.
 */
#include "foundation/screen_table.h"

namespace fv {

namespace {

// These constants may be set up during static initialisation, so screenTable should not be called
// from a static initialiser of another source file, where the order is not defined.
const QString kMenuImprRelatorio = QStringLiteral("m_sheet_impr_relatorio_responsab");
const QString kMenuResponsabilidade = QStringLiteral("m_sheet_responsabilidade");
// A value like any other: it replaces the ancestor's icon, whereas an empty optional would keep
// it.
const QString kNone = QStringLiteral("None!");

// A fixed sheet: title bar, no control menu, no minimize box, not resizable, no icon.
WindowRow fixedSheet(int x, int y, int width, int height, const QString &title) {
    // Designated initialisers must follow the declaration order of WindowRow, so moving a member
    // there means moving it here. The title given here is the one before open and is separate from
    // the row's titleText.
    return WindowRow{.x = x,
                     .y = y,
                     .width = width,
                     .height = height,
                     .titleBar = true,
                     .controlMenu = false,
                     .minBox = false,
                     .resizable = false,
                     .icon = kNone,
                     .title = title};
}

// The visible list: border off, horizontal scroll bar.
ControlRow list(const QString &dataObject, int x, int y, int width, int height) {
    // The name ties the row to QuerySheet's dw_1. The vertical scroll bar and the tab order stay
    // empty, which leaves them to u_dwi unless a helper below sets them.
    ControlRow row;
    row.name = QStringLiteral("dw_1");
    row.dataObject = dataObject;
    row.x = x;
    row.y = y;
    row.width = width;
    row.height = height;
    row.border = false;
    row.hScrollBar = true;
    return row;
}

// The invisible individual report control.
ControlRow report(const QString &dataObject, int x, int y, std::optional<int> width,
                  std::optional<int> height) {
    // Becomes QuerySheet's dw_2. std::nullopt for width or height keeps the size u_dwi has;
    // border, scroll bars and tab order are left open as well.
    ControlRow row;
    row.name = QStringLiteral("dw_2");
    row.dataObject = dataObject;
    row.x = x;
    row.y = y;
    row.width = width;
    row.height = height;
    row.visible = false;
    return row;
}

// Takes the row by value and returns the changed copy, as the next two do, so that calls can be
// nested around list or report. An explicit false switches the bar off, while an empty value would
// leave it to u_dwi.
ControlRow withoutVScrollBar(ControlRow row) {
    row.vScrollBar = false;
    return row;
}

// 0 is a set value too: it replaces the tab order of u_dwi, unlike a row that does not pass
// through here.
ControlRow withTabOrder(ControlRow row, int tabOrder) {
    row.tabOrder = tabOrder;
    return row;
}

// Used where the list and the hidden report overlap: in w_con_tipo_responsab the list covers y 13
// to 1702 and the report starts at 1181.
ControlRow broughtToTop(ControlRow row) {
    row.bringToTop = true;
    return row;
}

QList<ScreenRow> buildTable() {
    // Titles shared by several windows. They are shown only before open; the text that tells the
    // screens apart is titleText.
    const QString tipoTitle = QStringLiteral("Consulta de tipo de responsabilidade");
    const QString responsaveisTitle =
        QStringLiteral("Consulta de Responsáveis por Responsabilidade");
    // The same individual report serves three screens: w_con_inativos, w_con_responsab_agrupada
    // and w_con_tipo_responsab.
    const QString indivTipo = QStringLiteral("d_con_indiv_tipo_responsab");

    // Built apart from the table because it sets a border, a scroll bar and a tab order, which
    // report leaves open. It stays invisible, as report made it.
    ControlRow historicoReport =
        report(QStringLiteral("d_con_indiv_historico_responsab"), 1, 1117, 3790, 1109);
    historicoReport.border = false;
    historicoReport.hScrollBar = true;
    historicoReport.tabOrder = 2;

    // The order inside controls matters, since QuerySheet creates and appends in it: most rows
    // with a report name it before the list, w_con_historico_responsab after it. Members left out
    // take the defaults of ScreenRow, so a row shows only its exceptions, such as hasImpReg =
    // false for w_con_inativos. The windows written without fixedSheet leave some settings to the
    // ancestor; w_con_individual, for one, gives no title, icon or title bar.
    return {
        {.className = QStringLiteral("w_con_historico_responsab"),
         .menuName = kMenuImprRelatorio,
         .window = fixedSheet(60, 61, 5793, 2505, responsaveisTitle),
         .controls = {list(QStringLiteral("d_con_historico_responsab"), 1, 1, 5619, 1229),
                      historicoReport},
         .titleText = QStringLiteral("Consulta de Histórico de Responsabilidade"),
         .hidesPrintReportItem = true},
        {.className = QStringLiteral("w_con_inativos"),
         .menuName = kMenuImprRelatorio,
         .window = fixedSheet(60, 61, 3740, 1769, tipoTitle),
         .controls = {withoutVScrollBar(report(indivTipo, 421, 57, 1980, 677)),
                      list(QStringLiteral("d_con_inativos"), 46, 29, 3498, 1401)},
         .titleText = QStringLiteral("Consulta de Inativos com Responsabilidade"),
         .hasImpReg = false},
        {.className = QStringLiteral("w_con_individual"),
         .menuName = kMenuResponsabilidade,
         .window = {.x = 37,
                    .y = 41,
                    .width = 6730,
                    .height = 2825,
                    .controlMenu = false,
                    .minBox = false},
         .controls = {withTabOrder(list(QStringLiteral("d_con_individual"), 19, 5, 4156, 2173), 0)},
         .titleText = QStringLiteral("Relatório de Responsável - Matrícula: "),
         .ownOpen = true},
        {.className = QStringLiteral("w_con_responsab_agrupada"),
         .menuName = kMenuImprRelatorio,
         .window = fixedSheet(60, 61, 7201, 1373, tipoTitle),
         .controls = {withoutVScrollBar(report(indivTipo, 421, 57, 1980, 677)),
                      broughtToTop(
                          list(QStringLiteral("d_con_responsab_agrupada"), 46, 29, 4782, 1013))},
         .titleText = QStringLiteral("Consulta de Responsabilidades de Unidades Agrupadas"),
         .hidesPrintReportItem = true},
        {.className = QStringLiteral("w_con_responsabilidade_responsavel"),
         .menuName = kMenuResponsabilidade,
         .window = fixedSheet(60, 61, 5971, 2541, responsaveisTitle),
         .controls = {list(QStringLiteral("d_con_responsabilidade_responsave"), 1, 1, 2780, 969)},
         .titleText = QStringLiteral("Consulta de Responsabilidade por Responsável - Matricula: ")},
        {.className = QStringLiteral("w_con_responsabilidades"),
         .menuName = kMenuImprRelatorio,
         .window = {.x = 55, .y = 61, .width = 4645, .height = 2797, .icon = kNone},
         .controls = {withTabOrder(report(QStringLiteral("d_con_indiv_respons_responsab"), 1857,
                                          981, std::nullopt, std::nullopt),
                                   20),
                      withTabOrder(
                          list(QStringLiteral("d_con_responsabilidades"), 37, 21, 4156, 2005), 10)},
         .titleText = QStringLiteral("Consulta de Responsabilidade"),
         .hidesPrintReportItem = true,
         .registra = RegistraForm::FiveArguments},
        {.className = QStringLiteral("w_con_responsavel_responsabilidade"),
         .menuName = kMenuResponsabilidade,
         .window = fixedSheet(10, 9, 5715, 2281, responsaveisTitle),
         .controls = {list(QStringLiteral("d_con_responsavel_responsab"), 23, 13, 2405, 901)},
         .titleText = responsaveisTitle,
         .setsOperacaoAbertura = false},
        {.className = QStringLiteral("w_con_tipo_responsab"),
         .menuName = kMenuImprRelatorio,
         .window = fixedSheet(60, 61, 5692, 2441, tipoTitle),
         .controls = {withoutVScrollBar(report(indivTipo, 10, 1181, 3009, 1181)),
                      broughtToTop(
                          list(QStringLiteral("d_con_tipo_responsab"), 1, 13, 5390, 1689))},
         .titleText = QStringLiteral("Consulta de Tipo de Responsabilidade"),
         .hidesPrintReportItem = true},
    };
}

// Trimming comes first because some titles end in a colon and a blank, and endsWith would miss the
// colon: "Relatório de Responsável - Matrícula: " becomes "Relatório de Responsável - Matrícula".
// A single colon is removed.
QString menuCaption(const QString &titleText) {
    QString caption = titleText.trimmed();
    if (caption.endsWith(QLatin1Char(':')))
        caption.chop(1);
    return caption;
}

}  // namespace

// The table is built on the first call; the language makes this happen once even when threads call
// together.
const QList<ScreenRow> &screenTable() {
    static const QList<ScreenRow> table = buildTable();
    return table;
}

// The pointer leads into the static table, so the caller may keep it and must not delete it. An
// empty name matches no row and gives nullptr.
const ScreenRow *findScreenRow(const QString &className) {
    for (const ScreenRow &row : screenTable()) {
        if (row.className.compare(className, Qt::CaseInsensitive) == 0)
            return &row;
    }
    return nullptr;
}

QList<ScreenMenuEntry> screenMenuEntries(const QStringList &classNames) {
    QList<ScreenMenuEntry> entries;
    // Walks the table and not classNames, so names without a row are dropped and a name given
    // twice makes one entry.
    for (const ScreenRow &row : screenTable()) {
        // The case of the given name does not matter; the entry carries the spelling of the table.
        if (classNames.contains(row.className, Qt::CaseInsensitive))
            entries.append({row.className, menuCaption(row.titleText)});
    }
    return entries;
}

}  // namespace fv
