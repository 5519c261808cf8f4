/*
 * Drives a query screen from its ScreenRow: the constructor applies the window settings, create
 * builds the menu and controls, destroy takes them down, and the later events read the same row
 * for title, menu, registration and printing choices. The overrides run the ancestor's step first
 * and then put the screen's values over it, except ue_imp_reg, which sets its flag beforehand. The
 * protected helpers serve the screens' own events and report a cancelled dialog through
 * message().ReturnValue.
 */
#include "foundation/query_sheet.h"

#include "platform/host/menu.h"

namespace fv {

namespace {

// Position and size are always overwritten, while an unset optional falls back to the window's
// present value. The title is not applied here; the constructor passes it to setTitle.
void applyWindow(const WindowRow &row, WindowSettings &window) {
    window.x = row.x;
    window.y = row.y;
    window.width = row.width;
    window.height = row.height;
    window.titleBar = row.titleBar.value_or(window.titleBar);
    window.controlMenu = row.controlMenu.value_or(window.controlMenu);
    window.minBox = row.minBox.value_or(window.minBox);
    window.resizable = row.resizable.value_or(window.resizable);
    window.icon = row.icon.value_or(window.icon);
}

// Unlike a window's, a control's width and height are optional, so a row can place a control and
// leave its size alone.
void applyControl(const ControlRow &row, ControlSettings &control) {
    control.x = row.x;
    control.y = row.y;
    control.width = row.width.value_or(control.width);
    control.height = row.height.value_or(control.height);
    control.visible = row.visible;
    control.border = row.border.value_or(control.border);
    control.hScrollBar = row.hScrollBar.value_or(control.hScrollBar);
    control.vScrollBar = row.vScrollBar.value_or(control.vScrollBar);
    control.tabOrder = row.tabOrder.value_or(control.tabOrder);
    control.bringToTop = row.bringToTop;
}

}  // namespace

QuerySheet::QuerySheet(HostContext &context, const ScreenRow &screen)
    : w_sheet_man_universal(context, screen.className), m_screen(screen) {
    applyWindow(m_screen.window, window);
    if (m_screen.window.title)
        setTitle(*m_screen.window.title);
    MenuName = m_screen.menuName;
}

// Any name other than that of dw_1 selects dw_2, so a row with a third name would share dw_2's
// variable.
ObjectVar<u_dwi> &QuerySheet::controlVariable(const QString &name) {
    return name == dw_1.name() ? dw_1 : dw_2;
}

void QuerySheet::create() {
    w_sheet_man_universal::create();
    // A menu already present after the ancestor's create is dropped first, and the row's menu is
    // attached only while MenuName still holds the row's value.
    if (MenuID())
        destroyMenu();
    if (MenuName == m_screen.menuName)
        attachMenu(context().createMenu(m_screen.menuName));
    // Controls are appended in a second pass, so the variables of all rows are set before the
    // first appendControl runs. The order of the rows is kept.
    std::vector<std::shared_ptr<u_dwi>> created;
    for (const ControlRow &row : m_screen.controls) {
        std::shared_ptr<u_dwi> control = createControl(row.name);
        applyControl(row, control->settings);
        control->DataObject(row.dataObject);
        controlVariable(row.name) = control;
        created.push_back(std::move(control));
    }
    for (std::shared_ptr<u_dwi> &control : created)
        appendControl(std::move(control));
}

void QuerySheet::destroy() {
    w_sheet_man_universal::destroy();
    if (MenuID())
        destroyMenu();
    for (const ControlRow &row : m_screen.controls) {
        // A variable that holds no control is skipped, so destroy copes with a control that is
        // already gone.
        if (ObjectVar<u_dwi> &control = controlVariable(row.name); control.isValid())
            destroyControl(*control);
    }
}

void QuerySheet::open() {
    w_sheet_man_universal::open();
    is_titulo_janela = m_screen.titleText;
    setTitle(is_novo_titulo_janela);
}

void QuerySheet::ue_antes_abertura(quint32 wparam, long lparam) {
    w_sheet_man_universal::ue_antes_abertura(wparam, lparam);
    if (m_screen.setsOperacaoAbertura)
        is_operacao_abertura = QStringLiteral("A");
    ib_permite_processos_duplicados = true;
}

void QuerySheet::ue_ajusta_menu(Menu &am_menu) {
    w_sheet_man_universal::ue_ajusta_menu(am_menu);
    im_menu->item(QStringLiteral("m_arq.m_exc")).setToolbarItemVisible(false);
    im_menu->item(QStringLiteral("m_arq.m_gra")).setToolbarItemVisible(false);
    m_mdi_ancestral().item(QStringLiteral("m_arq.m_exc")).setVisible(false);
    m_mdi_ancestral().item(QStringLiteral("m_arq.m_gra")).setVisible(false);
    if (m_screen.hidesPrintReportItem)
        m_sheet_impr_relatorio_responsab().item(printReportItem()).setVisible(false);
}

void QuerySheet::ue_registra() {
    w_sheet_man_universal::ue_registra();
    if (m_screen.registra == RegistraForm::FiveArguments)
        iu_serv_univ->uf_registra(*dw_1, QStringLiteral("M"), sqlca(), QStringLiteral("N"), *dw_1);
    else
        iu_serv_univ->uf_registra(*dw_1, QStringLiteral("M"), sqlca(), QStringLiteral("N"), *dw_1,
                                  true, true, QStringLiteral("C"));
}

void QuerySheet::ue_imp_reg(quint32 wparam, long lparam) {
    // The flag has to be set before the ancestor's event, which does the printing.
    if (m_screen.hasImpReg)
        ib_dialogo_impressao = true;
    w_sheet_man_universal::ue_imp_reg(wparam, lparam);
}

bool QuerySheet::selectWith(const QString &dialog, s_parms &istr_parm) {
    OpenWithParm(dialog, istr_parm);
    // The returned record replaces istr_parm before cancelado is tested, so the flag read is the
    // dialog's answer.
    istr_parm = message().PowerObjectParm;
    if (!istr_parm.cancelado)
        return true;
    message().ReturnValue = 1;
    return false;
}

bool QuerySheet::askRegistrationNumber(QString &is_num_matr_servidor) {
    QString ls_arg_str = f_arg_valor(QStringLiteral("Consulta da Matrícula"), QStringLiteral("S"),
                                     QStringLiteral("########"), QStringLiteral(""));
    // Only a null string counts as cancelled; an empty one goes on to the padding.
    if (ls_arg_str.isNull()) {
        message().ReturnValue = 1;
        return false;
    }
    // Eight zeros go in front and the last eight characters are kept: "1234" becomes
    // "000000001234" and then "00001234".
    ls_arg_str = (QStringLiteral("00000000") + ls_arg_str).right(8);
    is_num_matr_servidor = ls_arg_str;
    is_titulo_janela_dados = ls_arg_str;
    return true;
}

void QuerySheet::keepCurrentRowHighlighted() {
    // The script captures this and looks up dw_1 on each run; it ignores the row passed in and
    // asks GetRow instead.
    dw_1->rowfocuschangedScript = [this](long) {
        const long ll_linha = dw_1->GetRow();
        if (ll_linha <= 0)
            return;
        dw_1->il_linha_corrente = ll_linha;
        // Redrawing is off between clearing the selection (row 0 means all rows) and selecting the
        // current row, so the intermediate state is not painted.
        dw_1->SetRedraw(false);
        dw_1->SelectRow(0, false);
        dw_1->SelectRow(dw_1->il_linha_corrente, true);
        dw_1->SetRedraw(true);
    };
}

}  // namespace fv
