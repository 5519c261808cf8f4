#pragma once

#include "platform/host/database_connection.h"

#include <QString>

#include <functional>

class QWidget;

namespace fv {

class DesktopSession;
class SettingsStore;
class StatusPanel;
struct HostSettings;

// The desktop's connection of sqlca: it connects with the stored settings (asking the password
// of a server backend), tells what failed when the database cannot be reached, at start or
// later, which setting holds a value it does not understand or that the settings file cannot be
// read, and offers the settings again, nothing stored before the user confirms them. New
// settings are connected again when the connection's settings changed. The status panel shows
// the connection sqlca holds: a server that refuses new settings leaves the old one in use.
class ConnectionController {
  public:
    // window: the parent of the dialogs and boxes; applyHost: what the frame does with the
    // installation settings the user confirmed in the settings dialog.
    ConnectionController(SettingsStore &store, DesktopSession &session, StatusPanel &status,
                         QWidget *window, std::function<void(const HostSettings &)> applyHost);

    // Connects sqlca with the stored settings: the settings dialog first when none are kept,
    // the login for server backends, and on failure the message and the offer to review the
    // settings, until connected or the user gives up.
    bool connectDatabase();
    // The open check of the sheets: connected, or connected now at the user's word.
    bool offerConnection();
    // Opções > Configurações: the settings dialog, then a new connection when the connection's
    // settings changed or there is none.
    void editSettings();
    // When a list reported a database error and the database no longer answers, tells the user
    // and offers to reconnect.
    void checkDatabase();
    // The connection in use as the user reads it, "Banco de demonstração" first on the demo
    // database; empty when not connected. The frame's title says the demo database too.
    QString description() const;

  private:
    // The failure told in a box of its own, its first line as the text and the rest as the
    // detail, with question after it; true when the user answers yes.
    bool askAfterFailure(const QString &failure, const QString &question);
    bool offerSettings(const QString &failure);
    // The settings dialog on the settings kept; what the user confirms is stored and applied.
    // false when the user cancelled.
    bool reviewSettings();

    SettingsStore &m_store;
    DesktopSession &m_session;
    StatusPanel &m_status;
    QWidget *m_window;
    std::function<void(const HostSettings &)> m_applyHost;
};

}  // namespace fv
