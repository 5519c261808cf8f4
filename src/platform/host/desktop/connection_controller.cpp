/*
 * Drives the connection as a loop of read settings, ask, try and offer corrections. The settings
 * store carries the state between rounds: dialogs write to it and the next round reads it afresh,
 * so no corrected value is handed over directly. The menu command, the sheets' check and the check
 * after a failed list all end in the same connectDatabase, which also refreshes the status panel
 * and the window title.
 */
#include "platform/host/desktop/connection_controller.h"

#include "platform/host/desktop/connect_progress.h"
#include "platform/host/desktop/desktop_session.h"
#include "platform/host/desktop/login_dialog.h"
#include "platform/host/desktop/message_box.h"
#include "platform/host/desktop/settings_dialog.h"
#include "platform/host/desktop/settings_store.h"
#include "platform/host/desktop/status_panel.h"

#include <QMessageBox>

namespace fv {

ConnectionController::ConnectionController(SettingsStore &store, DesktopSession &session,
                                           StatusPanel &status, QWidget *window,
                                           std::function<void(const HostSettings &)> applyHost)
    : m_store(store),
      m_session(session),
      m_status(status),
      m_window(window),
      m_applyHost(std::move(applyHost)) {}

bool ConnectionController::connectDatabase() {
    // Each round either returns or has had the user confirm the settings dialog, so the loop
    // cannot spin without the user.
    for (;;) {
        const std::optional<StoredConnection> stored = m_store.storedConnection();
        if (!stored) {  // none kept yet: asked for
            if (!reviewSettings())
                return false;
            continue;
        }
        // Settings with problems are not tried; their messages are joined into one text, with the
        // file's name on a line of its own as detail.
        if (!stored->problems.isEmpty()) {
            if (!offerSettings(
                    stored->problems.join(u' ') +
                    QStringLiteral("\nArquivo de configurações: %1").arg(m_store.fileName())))
                return false;
            continue;
        }
        ConnectionSettings connection = stored->settings;
        QString password;
        if (connection.needsPassword()) {
            LoginDialog login(connection, m_window);
            if (login.exec() != QDialog::Accepted)
                return false;
            // Writes only when the user name differs. It is stored before the attempt, so after a
            // refused login the next round reads the new name. The password is not put into the
            // settings.
            if (login.user() != connection.user) {
                connection.user = login.user();
                m_store.setConnection(connection);
                m_store.sync();
            }
            password = login.password();
        }
        // Two levels of outcome: an empty optional means the user cancelled, while a Result inside
        // it tells whether the connection was made.
        const std::optional<Result<void>> connected =
            connectWithProgress(m_session.sqlca(), connection, password, m_window);
        if (!connected)
            return false;  // the user stopped waiting for the server
        // What sqlca holds now: the new connection, or the one a refused server left in use.
        m_status.setConnection(description());
        m_window->setWindowTitle(m_session.sqlca().isDemo()
                                     ? QStringLiteral("Ferrovane - Banco de demonstração")
                                     : QStringLiteral("Ferrovane"));
        if (*connected)
            return true;
        if (!offerSettings(connected->error().toString()))
            return false;
    }
}

bool ConnectionController::offerConnection() {
    if (m_session.sqlca().isConnected())
        return true;
    // Button 1 is yes and also the default here. Refusing the question, or giving up later in
    // connectDatabase, both give false.
    const std::unique_ptr<QMessageBox> box = makeMessageBox(
        QStringLiteral("Banco de dados"),
        QStringLiteral("Não há conexão com o banco de dados, e a consulta precisa dela.\n\n"
                       "Deseja conectar agora?"),
        Icon::Question, Buttons::YesNo, 1, m_window);
    box->exec();
    return pressedButton(*box) == 1 && connectDatabase();
}

bool ConnectionController::askAfterFailure(const QString &failure, const QString &question) {
    // Splits the failure so that the question follows the short sentence, while the longer detail
    // is handed to the box separately.
    const FailureText told = splitFailure(failure);
    const std::unique_ptr<QMessageBox> box = makeMessageBox(
        QStringLiteral("Banco de dados"), told.sentence + QStringLiteral("\n\n") + question,
        Icon::StopSign, Buttons::YesNo, 1, m_window, told.detail);
    box->exec();
    return pressedButton(*box) == 1;
}

bool ConnectionController::offerSettings(const QString &failure) {
    // The settings dialog opens only after a yes; false from either step makes connectDatabase
    // give up.
    return askAfterFailure(failure,
                           QStringLiteral("Deseja revisar as configurações de conexão?")) &&
           reviewSettings();  // the caller connects again
}

bool ConnectionController::reviewSettings() {
    // With nothing stored, the dialog starts from a default StoredConnection instead of failing.
    SettingsDialog dialog(m_store.storedConnection().value_or(StoredConnection{}), m_store.host(),
                          m_window);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Store first, then apply: a cancelled dialog has returned before this, leaving both the store
    // and the frame unchanged.
    m_store.setConnection(dialog.connection());
    m_applyHost(dialog.host());
    return true;
}

void ConnectionController::editSettings() {
    // Has to be read before the dialog, since reviewSettings overwrites the stored connection. If
    // the user changes only the printer while connected, before equals the new value and no
    // reconnection takes place.
    const std::optional<ConnectionSettings> before = m_store.connection();
    if (reviewSettings() && (!m_session.sqlca().isConnected() || m_store.connection() != before))
        connectDatabase();
}

void ConnectionController::checkDatabase() {
    // A success also covers the case where no list failed, so a sqlca that is not connected goes
    // unmentioned until a list reports an error.
    const Result<void> answers = lostDatabase(m_session.sqlca(), m_session.sheets());
    if (answers)
        return;
    if (askAfterFailure(answers.error().toString(), QStringLiteral("Deseja conectar novamente?")))
        connectDatabase();
}

QString ConnectionController::description() const {
    const Transaction &sqlca = m_session.sqlca();
    // The empty text stands for no connection, and settings() is not consulted then.
    if (!sqlca.isConnected())
        return {};
    return sqlca.isDemo()
               ? QStringLiteral("Banco de demonstração (%1)").arg(sqlca.settings().describe())
               : sqlca.settings().describe();
}

}  // namespace fv
