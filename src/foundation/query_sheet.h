#pragma once

#include "foundation/screen_row.h"
#include "platform/host/object_var.h"
#include "platform/host/u_dwi.h"
#include "platform/host/w_sheet_man_universal.h"

#include <QString>

namespace fv {

// A query screen: the host's ancestor sheet with the seven common events, which every query
// screen runs the same way with the values of its screen row. A screen class adds
// only its own events.
class QuerySheet : public w_sheet_man_universal {
    Q_OBJECT
  public:
    // The sheet of the screen that row describes; the row outlives the sheet.
    QuerySheet(HostContext &context, const ScreenRow &screen);

    const ScreenRow &screen() const { return m_screen; }

    ObjectVar<u_dwi> dw_1{QStringLiteral("dw_1")};
    ObjectVar<u_dwi> dw_2{QStringLiteral("dw_2")};

    void create() override;
    void destroy() override;
    void open() override;
    void ue_antes_abertura(quint32 wparam, long lparam) override;
    void ue_ajusta_menu(Menu &am_menu) override;
    void ue_registra() override;
    void ue_imp_reg(quint32 wparam, long lparam) override;

  protected:
    // What the screens' own events share.

    // Opens the selection dialog with istr_parm and copies the record it returned into
    // istr_parm. False when the user cancelled: the event then returns 1, and the screen keeps
    // the criteria of its previous selection.
    bool selectWith(const QString &dialog, s_parms &istr_parm);
    // Asks the registration number in the prompt "Consulta da Matrícula" (up to eight digits) and
    // pads it on the left with zeros to eight characters; an empty entry gives "00000000". The
    // number goes to is_num_matr_servidor and completes the title (is_titulo_janela_dados).
    // False when the prompt was cancelled: the event then returns 1, and both keep their values.
    bool askRegistrationNumber(QString &is_num_matr_servidor);
    // Makes dw_1's rowfocuschanged keep the current row, and only it, highlighted, its number in
    // il_linha_corrente; a change to no row (0) changes nothing.
    void keepCurrentRowHighlighted();

  private:
    ObjectVar<u_dwi> &controlVariable(const QString &name);

    const ScreenRow &m_screen;
};

}  // namespace fv
