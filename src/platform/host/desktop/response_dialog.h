#pragma once

#include "platform/host/dialogs/selection_dialog_model.h"
#include "platform/host/records.h"
#include "platform/host/response_window.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace fv {

// A response window of the desktop host (w_sel_esp_*, w_con_carga_atual_proc): a modal dialog
// opened by OpenWithParm with the caller's record. It checks what the user confirms before it
// closes.
class ResponseDialog : public QDialog {
    Q_OBJECT
  public:
    using QDialog::QDialog;

    // What the window leaves in Message.PowerObjectParm when it has closed; nullopt when it
    // returns nothing.
    virtual std::optional<s_parms> returned() const = 0;
};

// What a response dialog may read: the view definitions (for drop-down lists), the connected
// transaction, the host's date and the host's services (for a dialog that prints).
using DialogEnvironment = WindowEnvironment;

using ResponseDialogFactory = std::function<std::unique_ptr<ResponseDialog>(
    const s_parms &parm, const DialogEnvironment &environment, QWidget *parent)>;

// One response window as both hosts know it: its name and how it confirms a record of choices
// (the scripted host answers it from a script so; a selection dialog confirms through the same
// model on both hosts) and the dialog the desktop opens.
struct ResponseDialogEntry {
    ResponseWindow window;
    ResponseDialogFactory create;
};

// The response windows by name (case-insensitive).
class ResponseDialogRegistry {
  public:
    // A second entry of the same name replaces the first.
    void add(ResponseDialogEntry entry);
    const ResponseDialogEntry *find(const QString &name) const;
    // The names and confirmations, for the scripted host.
    QList<ResponseWindow> windows() const;

  private:
    QHash<QString, ResponseDialogEntry> m_entries;  // key: name in lower case
};

// The host's response windows, one line each in response_dialog.cpp, with the screens'
// selection dialogs.
ResponseDialogRegistry shippedResponseDialogs(const QList<SelectionDialogSpec> &selectionDialogs);

}  // namespace fv
