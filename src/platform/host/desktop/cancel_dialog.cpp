#include "platform/host/desktop/cancel_dialog.h"

#include <QEventLoop>

#include <algorithm>

namespace fv {

CancelDialog::CancelDialog(const QString &windowTitle, const QString &label, QWidget *parent)
    : m_dialog(label, QStringLiteral("Cancelar"), 0, 1, parent) {
    m_dialog.setWindowTitle(windowTitle);
    m_dialog.setWindowModality(Qt::WindowModal);
    m_dialog.setMinimumDuration(0);
    // By default QProgressDialog resets and hides itself when the value reaches the maximum; here
    // the owner decides when it goes.
    m_dialog.setAutoClose(false);
    m_dialog.setAutoReset(false);
}

bool CancelDialog::show(int done, int total) {
    // A range of 0 to 0 would show the busy indicator, so a total of 0 becomes 1.
    m_dialog.setMaximum(std::max(total, 1));
    m_dialog.setValue(done);
    return !m_dialog.wasCanceled();
}

bool CancelDialog::waitFor(const QFutureWatcherBase &work) {
    m_dialog.setRange(0, 0);
    m_dialog.show();
    QEventLoop loop;
    QObject::connect(&work, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    QObject::connect(&m_dialog, &QProgressDialog::canceled, &loop, &QEventLoop::quit);
    // If finished had already been emitted, nothing but "Cancelar" would end the loop.
    if (!work.isFinished())
        loop.exec();
    m_dialog.hide();
    return !m_dialog.wasCanceled();
}

}  // namespace fv
