#include "platform/host/desktop/cancel_dialog.h"

#include <algorithm>

namespace fv {

CancelDialog::CancelDialog(const QString &windowTitle, const QString &label, QWidget *parent)
    : m_dialog(label, QStringLiteral("Cancelar"), 0, 1, parent) {
    m_dialog.setWindowTitle(windowTitle);
    m_dialog.setWindowModality(Qt::WindowModal);
    m_dialog.setMinimumDuration(0);
    m_dialog.setAutoClose(false);
    m_dialog.setAutoReset(false);
}

bool CancelDialog::show(int done, int total) {
    m_dialog.setMaximum(std::max(total, 1));
    m_dialog.setValue(done);
    return !m_dialog.wasCanceled();
}

}  // namespace fv
