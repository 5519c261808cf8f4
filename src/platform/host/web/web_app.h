#pragma once

#include "platform/db/transaction.h"
#include "platform/host/dialogs/selection_dialog_model.h"
#include "platform/host/host_context.h"
#include "platform/host/sheet_manager.h"
#include "platform/host/web/http_server.h"
#include "platform/host/web/login_throttle.h"
#include "platform/host/web/session_reaper.h"
#include "platform/host/web/trusted_proxies.h"
#include "platform/host/web_settings.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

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

// The time now, as the sessions' idle timeout and the login's lockout read it.
using WebClock = std::function<std::chrono::system_clock::time_point()>;

// What the web host serves with: one connection per session, made with these settings (on a
// server database, with the name and password of the user's login); the password with which
// the health check connects as connection.user, never a session's; the installation settings
// (bitmaps, organisation); the sessions' timeout and the login's limits; how many sessions at
// once; how long a request waits for its session.
struct WebAppSettings {
    WebScreens screens;
    ConnectionSettings connection;
    QString healthPassword;
    HostSettings host;
    WebSettings web;
    int maxSessions = 32;
    std::chrono::milliseconds pageTimeout{std::chrono::seconds(60)};
    std::chrono::milliseconds printTimeout{std::chrono::minutes(30)};
    WebClock clock = [] { return std::chrono::system_clock::now(); };
};

// The pages of the eight screens. Each browser (its session cookie) gets a session with its own
// thread, on which its connection and its open lists live; a screen's page is made on that
// thread and sent from there, so that one session's long print holds up neither another session
// nor the thread that read the request. Reading is GET; what changes state (a login, a logout, a
// print, cancelling it) is POST with a token.
//
// On a server database a session is a login: the login page opens the session's connection
// with the user's own name and password, which are not kept; the session gets a new id, and
// the one the browser had before ends. On SQLite (the demo) there is no login: a browser's
// first page opens its session. A session ends at logout, after settings.web.idleTimeout
// unused, and, when its database went away, at its next request: a login session is then sent
// to log in again, the others connect again.
class WebApp {
  public:
    WebApp(const ViewRegistry &views, WebAppSettings settings);
    ~WebApp();

    // Thread-safe: the HTTP server's handler. A request waiting for its session longer than the
    // settings' timeout is answered 503.
    void handle(const HttpRequest &request, HttpReply reply);
    // The same, waited for on the calling thread, without the timeout: for a caller that is not
    // the HTTP server (a bench, a test).
    HttpResponse handle(const HttpRequest &request);
    // Ends the sessions unused for the idle timeout; done by handle() too, and to be called
    // now and then so that an idle session's connection closes without any request coming.
    void endIdleSessions();
    // At a stop, once the requests under way had their time: cancels every session's long task
    // (the print of every form), which then sends nothing and removes its file.
    void cancelTasks();

  private:
    struct Kept {
        std::shared_ptr<WebSession> session;
        std::chrono::system_clock::time_point used;
    };
    struct Found {
        std::shared_ptr<WebSession> session;
        bool created = false;
        bool ended = false;  // the cookie named a session that is no more
    };

    // The answer made at once; none when a screen's page is made on the session's thread, which
    // sends it through reply.
    std::optional<HttpResponse> answer(const HttpRequest &request, const HttpReply &reply);
    bool logsIn() const { return m_settings.connection.needsPassword(); }
    Found session(const HttpRequest &request, bool create);
    // Ends the session of id at once; it is destroyed, its connection closed, once the page it
    // is making is answered.
    void end(const QByteArray &id);
    // Under m_mutex: ends the idle sessions. A busy session is not idle.
    void endIdle();
    // A Set-Cookie value for the answer to request: the cookie cleared when value is empty;
    // Secure when the browser reached the proxy over TLS.
    QByteArray setCookie(const HttpRequest &request, const QByteArray &name,
                         const QByteArray &value) const;
    // A login: answered at once when refused before connecting, else once the new session
    // connected on its own thread, through reply.
    std::optional<HttpResponse> logIn(const HttpRequest &request, const HttpReply &reply);
    // On the thread of opened, once it tried to connect: keeps it as the browser's session, or
    // refuses the login.
    HttpResponse admit(WebSession *opened, const HttpRequest &asked, const QString &client,
                       const QString &destination);
    HttpResponse loginPage(const HttpRequest &request, const QString &destination,
                           const QString &notice, int status) const;

    const ViewRegistry &m_views;
    WebAppSettings m_settings;
    TrustedProxies m_proxies;
    LoginThrottle m_throttle;
    std::mutex m_mutex;
    std::map<QByteArray, Kept> m_sessions;  // key: the cookie's id
    // The logins connecting, held here until admitted.
    std::vector<std::shared_ptr<WebSession>> m_opening;
    // Where the sessions that end go, so that the thread that ends one never waits for its
    // work. Destroyed first: the sessions still ending are waited for.
    SessionReaper m_reaper;
};

}  // namespace fv
