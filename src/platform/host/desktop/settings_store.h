#pragma once

#include "platform/db/transaction.h"
#include "platform/host/host_context.h"
#include "platform/host/web_settings.h"

#include <QSettings>
#include <QStringList>

#include <memory>
#include <optional>

namespace fv {

// A connection as the settings keep it. A value not understood (a backend that is none of the
// keys, a port or a number of seconds that is no whole number in range) is left at its default
// in settings, and problems names the setting, the value and the values accepted.
struct StoredConnection {
    ConnectionSettings settings;
    bool backendUnderstood = true;
    QStringList problems;
};

// The installation settings of the desktop and of headless runs, kept in QSettings
// (organisation "Ferrovane"): where the database is, where the bitmaps are, where prints go and
// the organisation's address for the forms. A password is never among them.
//
// Keys: connection/backend ("sqlite", "postgresql", "odbc"), connection/file, connection/host,
// connection/port, connection/database, connection/user, connection/odbc,
// connection/connectTimeout, connection/queryTimeout (seconds); paths/bitmaps;
// print/printer, print/pdfFolder; organisation/endereco, organisation/bairro,
// organisation/municipio, organisation/cep, organisation/telefone; startup/demo;
// window/geometry, window/state; web/idleTimeout, web/loginFailures, web/loginWindow (minutes
// and a count), web/trustedProxies (addresses separated by commas).
//
// A file that cannot be read (not INI text in UTF-8) is kept as it is: its connection is one not
// understood, with the reason as its problem, the frame's layout is not kept in it, and the
// first connection or host settings stored replace it whole.
class SettingsStore {
  public:
    // The application's own settings (QSettings with organisation and application "Ferrovane").
    SettingsStore();
    // Settings kept in an INI file, for tests and alternative installations.
    explicit SettingsStore(const QString &iniFile);

    // The connection as kept, never changed by reading; nullopt when no connection key is kept.
    std::optional<StoredConnection> storedConnection() const;
    // The stored connection; nullopt when none is stored or a value of it is not understood.
    std::optional<ConnectionSettings> connection() const;
    void setConnection(const ConnectionSettings &connection);

    // Whether a start with no connection kept makes the demo database (startup/demo, true
    // unless set false, in a site file typically); never written.
    bool demoOnFirstStart() const;

    HostSettings host() const;
    void setHost(const HostSettings &host);

    // The frame's size and place and the arrangement of its bars, as QMainWindow saves them
    // (saveGeometry, saveState); empty when none was kept.
    QByteArray frameGeometry() const;
    QByteArray frameState() const;
    void setFrameLayout(const QByteArray &geometry, const QByteArray &state);

    // The web pages' settings; a value not understood is left at its default and named in
    // *problems.
    WebSettings web(QStringList *problems) const;

    // The user's scale of the lists on screen (1 unless set).
    double listZoom() const;
    void setListZoom(double zoom);

    // Writes pending changes to the file; false when it could not.
    bool sync();
    QString fileName() const { return m_settings->fileName(); }

  private:
    // Drops what was read of an unreadable file, so that what is stored next replaces it.
    void replaceUnreadable();

    std::unique_ptr<QSettings> m_settings;
    QString m_unreadable;  // why the file could not be read; empty when it was
};

QString backendKey(ConnectionSettings::Backend backend);
std::optional<ConnectionSettings::Backend> backendFromKey(const QString &key);

}  // namespace fv
