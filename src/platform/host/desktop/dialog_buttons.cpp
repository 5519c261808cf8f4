/*
 * Builds the button row of a dialog and ties it to accept and reject, so the caller only has to
 * lay out the returned box.
 */
#include "platform/host/desktop/dialog_buttons.h"

#include <QDialog>
#include <QDialogButtonBox>

namespace fv {

QDialogButtonBox *acceptCancelButtons(QDialog *dialog, const QString &acceptText) {
    // The dialog is the parent and deletes it.
    auto *buttons = new QDialogButtonBox(dialog);
    buttons->addButton(acceptText, QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

}  // namespace fv
