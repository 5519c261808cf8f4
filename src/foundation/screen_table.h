#pragma once

#include "platform/host/menu.h"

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

// The eight query screens.
const QList<ScreenRow> &screenTable();
// The row of a screen class (case-insensitive); nullptr when none.
const ScreenRow *findScreenRow(const QString &className);

// The frame menu's query list for the given screen classes, in table order; the caption is the
// screen's title text without its trailing blank and colon.
QList<ScreenMenuEntry> screenMenuEntries(const QStringList &classNames);

}  // namespace fv
