#pragma once

#include "platform/host/desktop/response_dialog.h"
#include "platform/host/dialogs/w_con_carga_atual_proc.h"

class QGroupBox;
class QLabel;
class QPushButton;

namespace fv {

class DataViewWidget;

// The window of where an accountability process is now, on the desktop: the process as the
// office writes it, its current location (unit, since when, by which dispatch) or why there is
// none, and the movements list newest first as it prints. "Imprimir" prints the list through the
// host's record print; "Fechar" closes confirming, Esc and the title bar close cancelling.
class w_con_carga_atual_proc_dialog : public ResponseDialog {
    Q_OBJECT
  public:
    w_con_carga_atual_proc_dialog(const s_parms &parm, const DialogEnvironment &environment,
                                  QWidget *parent = nullptr);

    std::optional<s_parms> returned() const override;

    QLabel *heading() const { return m_heading; }
    // The current location, shown when there is one, and the notice shown when there is none.
    QGroupBox *location() const { return m_location; }
    QLabel *unit() const { return m_unit; }
    QLabel *since() const { return m_since; }
    QLabel *dispatch() const { return m_dispatch; }
    QLabel *notice() const { return m_notice; }
    DataViewWidget *list() const { return m_list; }
    QPushButton *printButton() const { return m_print; }
    QPushButton *closeButton() const { return m_close; }

  private:
    void fitToList();

    w_con_carga_atual_proc m_model;
    HostServices *m_host = nullptr;
    QLabel *m_heading = nullptr;
    QGroupBox *m_location = nullptr;
    QLabel *m_unit = nullptr;
    QLabel *m_since = nullptr;
    QLabel *m_dispatch = nullptr;
    QLabel *m_notice = nullptr;
    DataViewWidget *m_list = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_close = nullptr;
};

std::unique_ptr<ResponseDialog> makeConCargaAtualProcDialog(const s_parms &parm,
                                                            const DialogEnvironment &environment,
                                                            QWidget *parent);

}  // namespace fv
