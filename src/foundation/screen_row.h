#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace fv {

// What the common events of the query screens put in, per screen, and how each screen defines
// its window and controls (PowerBuilder layout units). An empty optional is a setting the screen
// leaves as the ancestor (window) or u_dwi (control) has it.

struct WindowRow {
    int x = 0, y = 0, width = 0, height = 0;
    std::optional<bool> titleBar = {}, controlMenu = {}, minBox = {}, resizable = {};
    std::optional<QString> icon = {};
    std::optional<QString> title = {};  // the title before open
};

struct ControlRow {
    QString name;  // dw_1, dw_2
    QString dataObject;
    int x = 0, y = 0;
    std::optional<int> width, height;
    bool visible = true;
    std::optional<bool> border;
    std::optional<bool> hScrollBar, vScrollBar;
    std::optional<int> tabOrder;
    bool bringToTop = false;
};

enum class RegistraForm { EightArguments, FiveArguments };

struct ScreenRow {
    QString className;
    QString menuName;  // the sheet menu created in create
    WindowRow window;
    QList<ControlRow> controls;         // in declaration order
    QString titleText;                  // is_titulo_janela, set in open
    bool ownOpen = false;               // the screen's own open adds to the common steps
    bool setsOperacaoAbertura = true;   // ue_antes_abertura sets is_operacao_abertura to "A"
    bool hidesPrintReportItem = false;  // ue_ajusta_menu hides m_funcoes1.m_imprimerelatrio
    RegistraForm registra = RegistraForm::EightArguments;
    bool hasImpReg = true;  // ue_imp_reg sets ib_dialogo_impressao before printing
};

// The sheet menus the screens create, and the window icon "None!".
QString menuImprRelatorio();     // m_sheet_impr_relatorio_responsab
QString menuResponsabilidade();  // m_sheet_responsabilidade
QString noIcon();

// The rows the screens are made of.

// A fixed sheet: title bar, no control menu, no minimize box, not resizable, no icon.
WindowRow fixedSheet(int x, int y, int width, int height, const QString &title);
// The visible list dw_1: border off, horizontal scroll bar.
ControlRow listControl(const QString &dataObject, int x, int y, int width, int height);
// The invisible individual report control dw_2.
ControlRow reportControl(const QString &dataObject, int x, int y, std::optional<int> width,
                         std::optional<int> height);
ControlRow withoutVScrollBar(ControlRow row);
ControlRow withTabOrder(ControlRow row, int tabOrder);
ControlRow broughtToTop(ControlRow row);

}  // namespace fv
