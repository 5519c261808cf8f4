/*
 * Runs a trial connection on a pool thread, passes its result back through a future that the
 * dialog waits on, and connects sqlca only after the trial succeeded.
 */
#include "platform/host/desktop/connect_progress.h"

#include "platform/db/transaction.h"
#include "platform/host/desktop/cancel_dialog.h"

#include <QFutureWatcher>
#include <QPromise>
#include <QThreadPool>

#include <memory>

namespace fv {

std::optional<Result<void>> connectWithProgress(Transaction &sqlca,
                                                const ConnectionSettings &settings,
                                                const QString &password, QWidget *parent) {
    if (!settings.needsPassword())
        return sqlca.connect(settings, password);  // a file answers at once

    // Shared with the task, which may still be running after a cancel has ended this function.
    auto trial = std::make_shared<QPromise<Result<void>>>();
    QFutureWatcher<Result<void>> watcher;
    watcher.setFuture(trial->future());
    trial->start();
    // Captures copies, not references, for the same reason; probe lives and dies on the pool
    // thread.
    QThreadPool::globalInstance()->start([trial, settings, password] {
        Transaction probe;
        trial->addResult(probe.connect(settings, password));
        trial->finish();
    });
    CancelDialog dialog(QStringLiteral("Banco de dados"),
                        QStringLiteral("Conectando ao banco de dados..."), parent);
    if (!dialog.waitFor(watcher))
        return std::nullopt;
    // A refused trial returns here, before sqlca is touched.
    if (Result<void> tried = watcher.result(); !tried)
        return tried;
    return sqlca.connect(settings, password);
}

}  // namespace fv
