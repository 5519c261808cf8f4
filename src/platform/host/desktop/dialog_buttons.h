#pragma once

#include <QString>

class QDialog;
class QDialogButtonBox;

namespace fv {

// The two buttons of the host's dialogs: one that confirms (accept) and "Cancelar" (reject).
QDialogButtonBox *acceptCancelButtons(QDialog *dialog,
                                      const QString &acceptText = QStringLiteral("OK"));

}  // namespace fv
