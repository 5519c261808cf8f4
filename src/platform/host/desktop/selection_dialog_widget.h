#pragma once

#include "platform/host/desktop/response_dialog.h"
#include "platform/host/dialogs/selection_dialog_model.h"

class QLabel;

namespace fv {

class FieldEditor;

// A selection dialog of the desktop host: one editor per field of its model, in order, under
// the lookups' failure when they could not be read. OK with a field missing or wrong says which
// and keeps the dialog open.
class SelectionDialogWidget : public ResponseDialog {
    Q_OBJECT
  public:
    SelectionDialogWidget(const SelectionDialogSpec &spec, const s_parms &parm,
                          const DialogEnvironment &environment, QWidget *parent = nullptr);

    std::optional<s_parms> returned() const override;
    // The lookups' failure, shown above the fields; empty when they were read.
    QString lookupError() const;

    void accept() override;

  private:
    // The choices taken from the widgets, then what the model refuses.
    Result<void> check();
    // The keyboard focus to the control of the field a refusal named.
    void focusField(const QString &name);

    SelectionDialogModel m_model;
    QLabel *m_error = nullptr;
    QList<FieldEditor *> m_editors;
};

// Those selection dialogs as the desktop registers them.
void addSelectionDialogs(ResponseDialogRegistry &registry,
                         const QList<SelectionDialogSpec> &dialogs);

}  // namespace fv
