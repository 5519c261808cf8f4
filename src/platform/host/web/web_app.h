#pragma once

#include "platform/db/transaction.h"
#include "platform/host/dialogs/selection_dialog_model.h"
#include "platform/host/host_context.h"
#include "platform/host/sheet_manager.h"
#include "platform/host/web/http_server.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace fv {

class ViewRegistry;
class WebSession;

// A query screen as the web host offers it: its class and caption, the selection dialog it
// opens (none for a screen with a prompt or without a selection) and what its print-report
// command prints.
struct WebScreen {
    QString className;
    QString caption;
    std::optional<SelectionDialogSpec> dialog;
    bool printsReports = false;  // individual reports
    bool printsAllRows = false;  // one for every row, with a progress display
};

// The session id of the request's cookie; empty without one.
QByteArray sessionCookie(const HttpRequest &request);

// The screens served, how their sheets are made and every response window they may open.
struct WebScreens {
    QList<WebScreen> screens;
    SheetFactory factory;
    QList<ResponseWindow> windows;
    QList<ScreenMenuEntry> menu;

    // By class name, in any case; nullptr when none.
    const WebScreen *find(const QString &className) const;
};

// What the web host serves with: one connection per session, made with these settings; the
// installation settings (bitmaps, organisation); how many sessions at once; how long a request
// waits for its session.
struct WebAppSettings {
    WebScreens screens;
    ConnectionSettings connection;
    QString password;
    HostSettings host;
    int maxSessions = 32;
    std::chrono::milliseconds pageTimeout{std::chrono::seconds(60)};
    std::chrono::milliseconds printTimeout{std::chrono::minutes(30)};
};

// The pages of the eight screens. Each browser (its session cookie) gets a session with its own
// thread, on which its connection and its open lists live; a request is handed to that thread
// and its answer awaited, so that one session's long print holds up no other. Reading is GET;
// what changes state (a print, cancelling it) is POST with the session's token.
class WebApp {
  public:
    WebApp(const ViewRegistry &views, WebAppSettings settings);
    ~WebApp();

    // Thread-safe: the HTTP server's handler.
    HttpResponse handle(const HttpRequest &request);

  private:
    std::shared_ptr<WebSession> session(const HttpRequest &request, bool create, bool *created);

    const ViewRegistry &m_views;
    WebAppSettings m_settings;
    std::mutex m_mutex;
    std::map<QByteArray, std::shared_ptr<WebSession>> m_sessions;  // key: the cookie's id
};

}  // namespace fv
