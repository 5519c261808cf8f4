/*
 * Gives the host's small dialogs their confirm and "Cancelar" buttons, wired to the dialog's own
 * accept and reject, and widens a dialog until its title fits.
 */
#include "platform/host/desktop/dialog_buttons.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QLayout>
#include <QSpacerItem>

namespace fv {

QDialogButtonBox *acceptCancelButtons(QDialog *dialog, const QString &acceptText) {
    auto *buttons = new QDialogButtonBox(dialog);
    buttons->addButton(acceptText, QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

// The title is measured as it stands at the call, so it must be set before: one that takes 200
// pixels in bold asks for 200 + 120 = 320.
int titleRoom(const QDialog &dialog) {
    constexpr int kTitleBarButtons = 120;
    QFont bold = dialog.font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(dialog.windowTitle()) + kTitleBarButtons;
}

void widenToTitle(QDialog &dialog) {
    // A spacer rather than a minimum width, which a layout that sizes the dialog replaces.
    if (QLayout *layout = dialog.layout())
        layout->addItem(
            new QSpacerItem(titleRoom(dialog), 0, QSizePolicy::Minimum, QSizePolicy::Fixed));
    else
        dialog.setMinimumWidth(titleRoom(dialog));
}

}  // namespace fv
