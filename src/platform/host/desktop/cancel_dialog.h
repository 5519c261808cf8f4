#pragma once

#include <QFutureWatcher>
#include <QProgressDialog>
#include <QString>
#include <QWidget>

#include <functional>

namespace fv {

// A window-modal progress dialog with "Cancelar", shown at once and open until it is destroyed:
// the runtime's cancel dialog while a print job is sent, and the progress of a long task.
class CancelDialog {
  public:
    CancelDialog(const QString &windowTitle, const QString &label, QWidget *parent);

    // Shows done of total; false once the user pressed "Cancelar".
    bool show(int done, int total);
    // Shows the dialog busy, without a measure of progress, and runs the event loop until the
    // watched work finishes or the user presses "Cancelar"; false when cancelled.
    bool waitFor(const QFutureWatcherBase &work);
    // show, as the callback of a print job.
    std::function<bool(int done, int total)> progress() {
        return [this](int done, int total) { return show(done, total); };
    }

  private:
    QProgressDialog m_dialog;
};

}  // namespace fv
