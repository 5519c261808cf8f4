#pragma once

#include <QString>

class QDialog;
class QDialogButtonBox;

namespace fv {

// The two buttons of the host's dialogs: one that confirms (accept) and "Cancelar" (reject).
QDialogButtonBox *acceptCancelButtons(QDialog *dialog,
                                      const QString &acceptText = QStringLiteral("OK"));

// The width a dialog needs for the window manager not to cut its title: the title in a bold
// face, with the title bar's buttons beside it.
int titleRoom(const QDialog &dialog);
// A small dialog made at least that wide (after its layout is set).
void widenToTitle(QDialog &dialog);

}  // namespace fv
