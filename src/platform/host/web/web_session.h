#pragma once

#include "platform/db/transaction.h"
#include "platform/host/web/http_server.h"
#include "platform/host/web/session_thread.h"
#include "platform/host/web/web_host.h"

#include <QByteArray>
#include <QUrlQuery>

#include <atomic>
#include <functional>
#include <memory>

namespace fv {

struct ConnectionSettings;
struct WebScreen;
struct WebAppSettings;
class ViewRegistry;

// The page cache of a session's SQLite connection, in KiB (SQLite's own is 2 MiB): the file's
// pages are in the system's cache already, and one server holds many sessions.
constexpr int kSessionPageCacheKiB = 256;

// bytes random bytes from the system's generator, as hex: for ids and tokens.
QByteArray randomHex(int bytes);

// Connects a session's sqlca as Transaction::connect does, with the page cache above on SQLite.
Result<void> connectSessionSqlca(Transaction &sqlca, const ConnectionSettings &settings,
                                 const QString &password);

// One browser's session: its id (the cookie) and its token against cross-site requests, both
// random, its thread, and on that thread its database connection and the lists it has open. The
// pages of a screen are made on the session's thread; the progress of its long task is read from
// any thread.
class WebSession {
  public:
    // A session that connects with connection once open() is run on its thread.
    WebSession(const ViewRegistry &views, const WebAppSettings &settings,
               const ConnectionSettings &connection);
    ~WebSession();

    const QByteArray &id() const { return m_id; }
    const QByteArray &token() const { return m_token; }
    // On the session's thread: connects with password, which is used for that alone.
    void open(const QString &password);
    // Why open() could not connect; empty when it did. Read on the session's thread, or after
    // open() was waited for.
    const QString &connectError() const { return m_connectError; }
    // Whether its database stopped answering. A session whose connection needs no password
    // connects again at its next page; one opened with a login cannot.
    bool lost() const { return m_lost; }
    const std::shared_ptr<TaskProgress> &progress() const { return m_progress; }
    SessionThread &thread() { return m_thread; }
    // Makes the page on the session's thread and answers reply with it; until it is made the
    // session is busy, never idle.
    void answer(const HttpReply &reply, std::function<HttpResponse()> page);
    bool busy() const { return m_pending > 0; }
    // From any thread, returning at once: the session ends once the pages asked of it so far
    // are made and sent. Its lists and its connection then close on its thread, and ended runs
    // there, last; a page asked after that is answered that the session ended.
    void finish(std::function<void()> ended);

    // On the session's thread: the page of the screen for the address's query (the form of its
    // selection, its list, a row chosen or double-clicked, an export), or, for a POST, the
    // action the form asked for (a print), answered with its file.
    HttpResponse screen(const WebScreen &screen, const QUrlQuery &query, const QUrlQuery &form,
                        bool post);

  private:
    struct State;
    QByteArray m_id;
    QByteArray m_token;
    QString m_connectError;
    std::atomic<bool> m_lost = false;
    std::atomic<int> m_pending = 0;
    std::shared_ptr<TaskProgress> m_progress = std::make_shared<TaskProgress>();
    SessionThread m_thread;
    std::unique_ptr<State> m_state;  // used on m_thread only
};

}  // namespace fv
