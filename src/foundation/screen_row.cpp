/*
 * Builds the window and control rows of the query screens: fixedSheet, listControl and
 * reportControl give a base row, and the small modifiers change one setting each.
 */
#include "foundation/screen_row.h"

namespace fv {

QString menuImprRelatorio() {
    return QStringLiteral("m_sheet_impr_relatorio_responsab");
}

QString menuResponsabilidade() {
    return QStringLiteral("m_sheet_responsabilidade");
}

QString noIcon() {
    return QStringLiteral("None!");
}

// All the optionals are filled in, so nothing but the values given here decides the look of the
// window.
WindowRow fixedSheet(int x, int y, int width, int height, const QString &title) {
    return WindowRow{.x = x,
                     .y = y,
                     .width = width,
                     .height = height,
                     .titleBar = true,
                     .controlMenu = false,
                     .minBox = false,
                     .resizable = false,
                     .icon = noIcon(),
                     .title = title};
}

// The vertical scroll bar and tab order stay unset and so keep the control's own settings.
ControlRow listControl(const QString &dataObject, int x, int y, int width, int height) {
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

// Passing std::nullopt for width or height keeps the size the control already has.
ControlRow reportControl(const QString &dataObject, int x, int y, std::optional<int> width,
                         std::optional<int> height) {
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

// The modifiers take the row by value and return the changed copy, so they can be nested, as in
// withTabOrder(withoutVScrollBar(row), 10).
ControlRow withoutVScrollBar(ControlRow row) {
    row.vScrollBar = false;
    return row;
}

ControlRow withTabOrder(ControlRow row, int tabOrder) {
    row.tabOrder = tabOrder;
    return row;
}

ControlRow broughtToTop(ControlRow row) {
    row.bringToTop = true;
    return row;
}

}  // namespace fv
