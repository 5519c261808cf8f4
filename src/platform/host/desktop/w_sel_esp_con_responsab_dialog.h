#pragma once

#include "platform/host/desktop/response_dialog.h"
#include "platform/host/dialogs/w_sel_esp_con_responsab.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;

namespace fv {

// The selection dialog of the responsibilities-at-date query on the desktop: the responsibility
// type by description, the unit found by acronym or name, titular or substitute, the reference
// date. OK with a field missing says which and keeps the dialog open.
class w_sel_esp_con_responsab_dialog : public ResponseDialog {
    Q_OBJECT
  public:
    w_sel_esp_con_responsab_dialog(const s_parms &parm, const DialogEnvironment &environment,
                                   QWidget *parent = nullptr);

    std::optional<s_parms> returned() const override;

    QComboBox *typeBox() const { return m_type; }
    QLineEdit *unitSearch() const { return m_unitSearch; }
    QListWidget *unitList() const { return m_units; }
    QRadioButton *titular() const { return m_titular; }
    QRadioButton *substituto() const { return m_substituto; }
    QDateEdit *dateEdit() const { return m_date; }
    // The lookups' failure, shown above the fields; empty when they were read.
    QString lookupError() const;

    void accept() override;

  private:
    void fitUnitNames();
    void showUnits(const QString &search);
    void takeChoices();

    w_sel_esp_con_responsab m_model;
    QLabel *m_error = nullptr;
    QComboBox *m_type = nullptr;
    QLineEdit *m_unitSearch = nullptr;
    QListWidget *m_units = nullptr;
    QRadioButton *m_titular = nullptr;
    QRadioButton *m_substituto = nullptr;
    QDateEdit *m_date = nullptr;
};

std::unique_ptr<ResponseDialog> makeSelEspConResponsabDialog(const s_parms &parm,
                                                             const DialogEnvironment &environment,
                                                             QWidget *parent);

}  // namespace fv
