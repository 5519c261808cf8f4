/*
 * Tries a server connection on a pool thread while a dialog waits, then repeats it on sqlca; the
 * outcome of the trial travels through a promise and its watcher.
 */
#include "platform/host/desktop/connect_progress.h"

#include "platform/db/transaction.h"
#include "platform/host/database_connection.h"
#include "platform/host/desktop/cancel_dialog.h"

#include <QFutureWatcher>
#include <QPromise>
#include <QThreadPool>

#include <memory>

namespace fv {

std::optional<QString> connectWithProgress(Transaction &sqlca, const ConnectionSettings &settings,
                                           const QString &password, QWidget *parent) {
    if (!settings.needsPassword())
        return connectSqlca(sqlca, settings, password);  // a file answers at once

    // Shared with the task, which may outlive this call: after a cancel the function returns while
    // the worker still has to put its result somewhere. Settings and password are captured as
    // copies for the same reason.
    auto trial = std::make_shared<QPromise<QString>>();
    QFutureWatcher<QString> watcher;
    watcher.setFuture(trial->future());
    trial->start();
    QThreadPool::globalInstance()->start([trial, settings, password] {
        Transaction probe;
        trial->addResult(connectSqlca(probe, settings, password));
        trial->finish();
    });
    CancelDialog dialog(QStringLiteral("Banco de dados"),
                        QStringLiteral("Conectando ao banco de dados..."), parent);
    if (!dialog.waitFor(watcher))
        return std::nullopt;
    // The wait ended without a cancel, so the result is there and this does not block.
    const QString failure = watcher.result();
    if (!failure.isEmpty())
        return failure;
    return connectSqlca(sqlca, settings, password);
}

}  // namespace fv
