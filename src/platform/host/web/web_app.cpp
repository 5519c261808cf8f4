/*
 * Serves the query screens over HTTP: it routes each request, ties browsers to sessions by cookie
 * and runs the login. A request goes from handle to answer, which either returns a response at
 * once or posts work to a session's thread and leaves the reply to it. A login is held in
 * m_opening while it connects, and admit then moves it to m_sessions or refuses it. Both
 * containers are shared between the request threads and the sessions' threads and are touched
 * under m_mutex, while connecting happens outside it. Sessions that end are handed to m_reaper.
 */
#include "platform/host/web/web_app.h"

#include "platform/host/web/health_check.h"
#include "platform/host/web/html.h"
#include "platform/host/web/login_page.h"
#include "platform/host/web/web_log.h"
#include "platform/host/web/web_session.h"
#include "platform/runtime_error.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>

namespace fv {

namespace {

const QByteArray kCookie = "fv_sessao";
// The login form's token against cross-site requests, held in its own cookie: the form must
// send back what the browser's cookie holds, which another site can neither read nor set.
const QByteArray kLoginCookie = "fv_entrada";

QByteArray cookieNamed(const HttpRequest &request, const QByteArray &name) {
    for (const QByteArray &part : request.header("cookie").split(';')) {
        const QByteArray trimmed = part.trimmed();
        // The '=' is part of the comparison, so a cookie whose name merely begins with this one
        // does not match. The first match wins, and a cookie with an empty value reads the same as
        // a missing one.
        if (trimmed.startsWith(name + '='))
            return trimmed.mid(name.size() + 1);
    }
    return {};
}

// A form body or a query: '+' is a blank there, as browsers send it.
QUrlQuery formQuery(QByteArray encoded) {
    // Done before the query is parsed, because QUrlQuery leaves '+' as it is. A plus the user
    // typed arrives as %2B and is not touched here.
    encoded.replace('+', "%20");
    return QUrlQuery(QString::fromLatin1(encoded));
}

HttpResponse asset(const QString &name, const QByteArray &type) {
    QFile file(QStringLiteral(":/web/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return errorResponse(404, QStringLiteral("Página não encontrada."));
    HttpResponse response;
    response.contentType = type;
    response.body = file.readAll();
    return response;
}

// The screens; with a login, the logout's form with the session's token.
HttpResponse indexPage(const WebScreens &screens, const QByteArray &logoutToken) {
    QString items;
    for (const WebScreen &screen : screens.screens)
        items += QStringLiteral("<li><a href=\"/tela/%1\">%2</a></li>")
                     .arg(escaped(screen.className), escaped(screen.caption));
    QString body = QStringLiteral("<h1>Consultas</h1><ul class=\"telas\">%1</ul>").arg(items);
    if (!logoutToken.isEmpty())
        body += QStringLiteral(
                    "<form method=\"post\" action=\"/sair\"><input type=\"hidden\" "
                    "name=\"csrf\" value=\"%1\"><button type=\"submit\">Sair</button></form>")
                    .arg(QString::fromLatin1(logoutToken));
    return pageResponse(QStringLiteral("Consultas"), body);
}

// Where a login goes once in: an address of this site that the form carried, else the screens.
QByteArray destinationOf(const QString &asked) {
    // A leading "//" names another host to a browser, and browsers read a backslash as a slash, so
    // both fall back to "/". Line breaks are refused because the result ends up in a Location
    // header. "/tela/x" passes, "//x/y" does not.
    const bool local = asked.startsWith(QLatin1Char('/')) &&
                       !asked.startsWith(QLatin1String("//")) &&
                       !asked.contains(QLatin1Char('\\')) && !asked.contains(QLatin1Char('\r')) &&
                       !asked.contains(QLatin1Char('\n'));
    return local ? asked.toUtf8() : QByteArray("/");
}

// When a locked-out address may try again, as its user reads it: the minute from which it may,
// with the day when that is not today.
QString lockoutText(std::chrono::system_clock::time_point until,
                    std::chrono::system_clock::time_point now) {
    const auto msecs = [](std::chrono::system_clock::time_point t) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
    };
    // Rounded up to the minute, so that "a partir das" holds.
    const qint64 minute = 60 * 1000;
    // Adding one millisecond less than a minute before the division rounds up but leaves a whole
    // minute alone: 125000 becomes 184999 / 60000 = 3 minutes, 180000, while 120000 stays 120000.
    const QDateTime at =
        QDateTime::fromMSecsSinceEpoch((msecs(until) + minute - 1) / minute * minute).toLocalTime();
    const QDateTime today = QDateTime::fromMSecsSinceEpoch(msecs(now)).toLocalTime();
    QString when = at.toString(QStringLiteral("HH:mm"));
    if (at.date() != today.date())
        when += QStringLiteral(" de ") + at.toString(QStringLiteral("dd/MM/yyyy"));
    return QStringLiteral(
               "Tentativas de entrada sem sucesso demais a partir deste endereço. "
               "Tente de novo a partir das %1.")
        .arg(when);
}

const QString kLoginRefused = QStringLiteral(
    "Não foi possível entrar: confira o usuário e a senha. Se estiverem certos, o banco de dados "
    "pode estar fora do ar; tente de novo mais tarde.");
const QString kSessionEnded = QStringLiteral(
    "A sua sessão terminou (por saída, por inatividade ou porque o servidor "
    "reiniciou): entre de novo.");
const QString kConnectionLost = QStringLiteral(
    "A conexão da sua sessão com o banco de dados se perdeu, e a senha não fica "
    "guardada para refazê-la: entre de novo.");

// The response, with the cookie of a session made for its request (none: as it is).
HttpResponse withCookie(HttpResponse response, const QByteArray &cookie) {
    if (!cookie.isEmpty())
        response.addHeader("Set-Cookie", cookie);
    return response;
}

}  // namespace

QByteArray sessionCookie(const HttpRequest &request) {
    return cookieNamed(request, kCookie);
}

const WebScreen *WebScreens::find(const QString &className) const {
    // The pointer returned points into the list, so it holds only while the list is unchanged;
    // answer hands it on to work that runs later on a session's thread.
    for (const WebScreen &screen : screens) {
        if (screen.className.compare(className, Qt::CaseInsensitive) == 0)
            return &screen;
    }
    return nullptr;
}

// The proxies and the throttle are built from m_settings, not from the parameter, which has been
// moved from by then. This relies on m_settings being declared before them in the class. The
// registry is kept by reference and must outlive the app.
WebApp::WebApp(const ViewRegistry &views, WebAppSettings settings)
    : m_views(views),
      m_settings(std::move(settings)),
      m_proxies(m_settings.web.trustedProxies),
      m_throttle(m_settings.web.loginFailures, m_settings.web.loginWindow) {}

WebApp::~WebApp() {
    // The logins still connecting are waited for, their answers given, before anything goes.
    std::vector<std::shared_ptr<WebSession>> opening;
    {
        std::lock_guard lock(m_mutex);
        // Swapped out under the lock but destroyed after it is released: a login finishing
        // meanwhile calls admit, which needs m_mutex, and would otherwise wait for this thread
        // while this thread waits for it. Admit then finds m_opening empty and answers 503.
        opening.swap(m_opening);
    }
}

void WebApp::endIdle() {
    const auto now = m_settings.clock();
    for (auto it = m_sessions.begin(); it != m_sessions.end();) {
        // A session at work is in use: its wait starts at the last sweep that found it so.
        if (it->second.session->busy())
            it->second.used = now;
        // The limit itself counts as idle. A busy session has just had its time set to now, so
        // with a timeout above zero it stays.
        if (now - it->second.used >= m_settings.web.idleTimeout) {
            // Moved to the reaper before the erase, so that erasing the entry does not destroy a
            // session while m_mutex is held.
            m_reaper.take(std::move(it->second.session));
            it = m_sessions.erase(it);
        } else {
            ++it;
        }
    }
}

void WebApp::endIdleSessions() {
    std::lock_guard lock(m_mutex);
    endIdle();
}

void WebApp::cancelTasks() {
    std::lock_guard lock(m_mutex);
    for (const auto &[id, kept] : m_sessions)
        kept.session->progress()->cancelRequested = true;
}

void WebApp::end(const QByteArray &id) {
    std::lock_guard lock(m_mutex);
    // An id that is no longer kept is ignored, so two requests ending the same session do no harm
    // to each other.
    if (const auto found = m_sessions.find(id); found != m_sessions.end()) {
        m_reaper.take(std::move(found->second.session));
        m_sessions.erase(found);
    }
}

WebApp::Found WebApp::session(const HttpRequest &request, bool create) {
    const QByteArray id = sessionCookie(request);
    {
        std::lock_guard lock(m_mutex);
        // Swept before the lookup, so that a request arriving after the timeout finds its session
        // ended instead of reviving it.
        endIdle();
        if (const auto found = m_sessions.find(id); found != m_sessions.end()) {
            found->second.used = m_settings.clock();
            return {found->second.session};
        }
        // A cookie that names no kept session sets ended, from which the login page takes its
        // notice; a browser without the cookie gets no such notice.
        if (!create || static_cast<int>(m_sessions.size()) >= m_settings.maxSessions)
            return {nullptr, false, !id.isEmpty()};
    }
    // Connecting takes a while: done outside the lock.
    auto made = std::make_shared<WebSession>(m_views, m_settings, m_settings.connection);
    // Opened on the session's own thread, where its connection is to live. Capturing by reference
    // is fine only because this call waits for the work to finish.
    made->thread().runAndWait([&made] { made->open({}); });
    std::lock_guard lock(m_mutex);
    // Checked again because other requests may have connected while the lock was free: with a
    // limit of 32 and 31 kept, two requests can both pass the first check, and the second to get
    // here finds 32. On that return the lock, declared after made, is released before made is
    // destroyed.
    if (static_cast<int>(m_sessions.size()) >= m_settings.maxSessions)
        return {nullptr, false, !id.isEmpty()};
    m_sessions.emplace(made->id(), Kept{made, m_settings.clock()});
    return {made, true};
}

QByteArray WebApp::setCookie(const HttpRequest &request, const QByteArray &name,
                             const QByteArray &value) const {
    // Max-Age=0 makes the browser drop the cookie. The path has to be the same when setting and
    // clearing, since a browser tells cookies apart by path as well as by name.
    return name + '=' + value + (value.isEmpty() ? "; Max-Age=0" : "") +
           "; Path=/; HttpOnly; SameSite=Strict" + (m_proxies.overTls(request) ? "; Secure" : "");
}

HttpResponse WebApp::loginPage(const HttpRequest &request, const QString &destination,
                               const QString &notice, int status) const {
    // A token the browser already holds is reused, so that login forms open in other tabs stay
    // valid; a new one would replace the cookie they are compared with.
    QByteArray token = cookieNamed(request, kLoginCookie);
    const bool fresh = token.isEmpty();
    if (fresh)
        token = randomHex(32);
    HttpResponse response =
        pageResponse(QStringLiteral("Entrar"), loginHtml(token, destination, notice), status);
    if (fresh)
        response.addHeader("Set-Cookie", setCookie(request, kLoginCookie, token));
    return response;
}

std::optional<HttpResponse> WebApp::logIn(const HttpRequest &request, const HttpReply &reply) {
    const QUrlQuery form = formQuery(request.body);
    const QByteArray token = cookieNamed(request, kLoginCookie);
    // The emptiness check matters by itself: with neither cookie nor field, both sides would be
    // empty and compare equal.
    if (token.isEmpty() || form.queryItemValue(QStringLiteral("csrf")).toLatin1() != token)
        return errorResponse(403,
                             QStringLiteral("Requisição recusada: o formulário de entrada não veio "
                                            "desta página; abra-a de novo."));
    const QString destination = QString::fromUtf8(
        destinationOf(form.queryItemValue(QStringLiteral("destino"), QUrl::FullyDecoded)));
    const QString client = m_proxies.clientAddress(request);
    const auto now = m_settings.clock();
    // Asked before this attempt is recorded, so an attempt made during a lockout is answered here
    // and not counted as a further failure.
    if (const auto until = m_throttle.lockedUntil(client, now)) {
        HttpResponse locked = loginPage(request, destination, lockoutText(*until, now), 429);
        // Rounded up to whole seconds, as the header takes: 1.2 seconds left is sent as 2, because
        // 1 would bring the browser back while still locked out.
        locked.addHeader("Retry-After",
                         QByteArray::number(static_cast<qint64>(
                             std::chrono::ceil<std::chrono::seconds>(*until - now).count())));
        return locked;
    }
    // Counted while it connects, so that logins sent at once cannot pass the limit; cleared once
    // in.
    m_throttle.failed(client, now);
    ConnectionSettings connection = m_settings.connection;
    // Fully decoded, here and for the password, because the default decoding leaves some sequences
    // escaped: a typed '%' would stay "%25".
    connection.user = form.queryItemValue(QStringLiteral("usuario"), QUrl::FullyDecoded);
    if (connection.user.isEmpty())
        return loginPage(request, destination, kLoginRefused, 403);
    auto made = std::make_shared<WebSession>(m_views, m_settings, connection);
    // The raw pointer stays usable after the move below, since m_opening then owns the session. It
    // must be in that list before the work is posted, because admit looks it up there.
    WebSession *opening = made.get();
    {
        std::lock_guard lock(m_mutex);
        m_opening.push_back(std::move(made));
    }
    // A copy, because the work posted below runs after this call has returned and the caller's
    // request may be gone by then.
    HttpRequest asked = request;
    asked.body.clear();  // the password goes to the connection alone
    reply.expireAfter(m_settings.pageTimeout,
                      errorResponse(503, QStringLiteral("O banco de dados não respondeu ao login a "
                                                        "tempo; tente de novo.")));
    // The work holds only the raw pointer. If it shared ownership, it could end up releasing the
    // last reference on the session's own thread, which would then have to wait for itself to
    // stop.
    opening->thread().post(
        [this, opening, asked, client, destination, reply,
         password = form.queryItemValue(QStringLiteral("senha"), QUrl::FullyDecoded)] {
            opening->open(password);
            reply.send(admit(opening, asked, client, destination));
        });
    return std::nullopt;
}

HttpResponse WebApp::admit(WebSession *opened, const HttpRequest &asked, const QString &client,
                           const QString &destination) {
    std::lock_guard lock(m_mutex);
    const auto found =
        std::find_if(m_opening.begin(), m_opening.end(),
                     [opened](const auto &session) { return session.get() == opened; });
    if (found == m_opening.end())  // the server is stopping
        return errorResponse(503,
                             QStringLiteral("O servidor está parando; tente de novo mais tarde."));
    std::shared_ptr<WebSession> made = std::move(*found);
    m_opening.erase(found);
    // The failure recorded by logIn is left standing here; only a login that connected reaches the
    // call that clears it. The session goes to the reaper because this code runs on that session's
    // own thread.
    if (!opened->connectError().isEmpty()) {
        m_reaper.take(std::move(made));
        // Database messages can span several lines; the breaks become blanks so that each refusal
        // takes one line in the log.
        qCWarning(lcWeb).noquote() << QStringLiteral("entrada recusada cliente=%1: %2")
                                          .arg(client, opened->connectError())
                                          .replace(QLatin1Char('\n'), QLatin1Char(' '));
        return loginPage(asked, destination, kLoginRefused, 403);
    }
    m_throttle.succeeded(client);
    // The id the browser had is not taken over: it ends, and the login has a new one.
    if (const auto previous = m_sessions.find(sessionCookie(asked)); previous != m_sessions.end()) {
        m_reaper.take(std::move(previous->second.session));
        m_sessions.erase(previous);
    }
    // Counted after the browser's previous session was removed, so logging in again works at the
    // limit: with 32 of 32 kept, one of them this browser's, 31 remain and the new one fits.
    if (static_cast<int>(m_sessions.size()) >= m_settings.maxSessions) {
        m_reaper.take(std::move(made));
        return errorResponse(503, QStringLiteral("O servidor atende o número máximo de sessões; "
                                                 "tente de novo mais tarde."));
    }
    HttpResponse response;
    // 303 makes the browser fetch the destination with GET, so reloading that page does not send
    // the password form again.
    response.status = 303;
    response.addHeader("Location", destination.toUtf8());
    response.addHeader("Cache-Control", "no-store");
    response.addHeader("Set-Cookie", setCookie(asked, kCookie, opened->id()));
    response.addHeader("Set-Cookie", setCookie(asked, kLoginCookie, {}));
    // The id is read through opened, not made: the order in which arguments are evaluated is not
    // fixed, and made may already have been moved from.
    m_sessions.emplace(opened->id(), Kept{std::move(made), m_settings.clock()});
    return response;
}

void WebApp::handle(const HttpRequest &request, HttpReply reply) {
    // An empty result means the reply was handed to a session's thread, which sends it later;
    // nothing may be sent here then.
    if (std::optional<HttpResponse> now = answer(request, reply))
        reply.send(std::move(*now));
}

HttpResponse WebApp::handle(const HttpRequest &request) {
    auto channel = std::make_shared<WaitedAnswer>();
    // The future is taken before the request is handled, then waited on, so it makes no difference
    // whether the answer is sent during the call or later from a session's thread.
    std::future<HttpResponse> answered = channel->answer();
    handle(request, HttpReply(channel));
    return answered.get();
}

std::optional<HttpResponse> WebApp::answer(const HttpRequest &request, const HttpReply &reply) {
    const bool post = request.method == "POST";
    if (!post && request.method != "GET")
        return errorResponse(405, QStringLiteral("Método não aceito."));
    const qsizetype mark = request.target.indexOf('?');
    const QByteArray rawPath = mark < 0 ? request.target : request.target.left(mark);
    const QString path = QUrl::fromPercentEncoding(rawPath);
    const QUrlQuery query = formQuery(mark < 0 ? QByteArray() : request.target.mid(mark + 1));
    // Tested on the decoded path, so "%2e%2e" is refused just like "..".
    if (path.contains(QLatin1String("..")) || path.contains(QChar(0)))
        return errorResponse(400, QStringLiteral("Endereço inválido."));

    if (!post && path == QLatin1String("/estilo.css"))
        return asset(QStringLiteral("estilo.css"), "text/css; charset=utf-8");
    if (!post && path == QLatin1String("/progresso.js"))
        return asset(QStringLiteral("progresso.js"), "text/javascript; charset=utf-8");
    // The routes down to the login need no session and come before the lookup, so a stylesheet or
    // a health probe neither opens a session nor renews one.
    if (!post && path == QLatin1String("/saude"))
        return healthCheck(m_settings.connection, m_settings.healthPassword);
    if (!post && path == QLatin1String("/") && !logsIn())
        return indexPage(m_settings.screens, {});
    if (path == QLatin1String("/entrar") && logsIn())
        return post ? logIn(request, reply) : loginPage(request, QStringLiteral("/"), {}, 200);

    // Only a GET without logins may open a session. With logins they come from logIn alone, and a
    // POST must carry the token of a session that already exists.
    const Found found = this->session(request, !post && !logsIn());
    const std::shared_ptr<WebSession> &session = found.session;
    // The page asked for travels through the login form as its destination, query included, so the
    // user lands there once in.
    if (!session && logsIn() && !post)
        return loginPage(request, QString::fromUtf8(request.target),
                         found.ended ? kSessionEnded : QString(), 200);
    if (!session)
        return post ? errorResponse(403,
                                    QStringLiteral("Sessão desconhecida: abra a página de novo."))
                    : errorResponse(503,
                                    QStringLiteral("O servidor atende o número máximo de sessões; "
                                                   "tente de novo mais tarde."));
    if (logsIn() && session->lost()) {
        end(session->id());
        // After a POST the destination is the start page, because the redirect that follows a
        // login is a GET and could not repeat the form.
        return loginPage(request, post ? QStringLiteral("/") : QString::fromUtf8(request.target),
                         kConnectionLost, 200);
    }
    const QUrlQuery form = post ? formQuery(request.body) : QUrlQuery();
    // Every POST from here on has passed this check, so the branches below do not look at the
    // token again.
    if (post && form.queryItemValue(QStringLiteral("csrf")).toLatin1() != session->token())
        return errorResponse(403, QStringLiteral("Requisição recusada: o formulário não veio desta "
                                                 "sessão."));

    HttpResponse response;
    const QString screenPrefix = QStringLiteral("/tela/");
    if (!post && path == QLatin1String("/")) {
        response = indexPage(m_settings.screens, logsIn() ? session->token() : QByteArray());
    } else if (post && path == QLatin1String("/sair")) {
        end(session->id());
        response = pageResponse(QStringLiteral("Saída"),
                                QStringLiteral("<h1>Saída</h1><p role=\"status\">A sessão "
                                               "terminou e a sua conexão com o banco de dados "
                                               "foi fechada.</p><p><a href=\"/\">Voltar "
                                               "às consultas</a></p>"));
        response.addHeader("Set-Cookie", setCookie(request, kCookie, {}));
        return response;
    } else if (!post && path == QLatin1String("/progresso")) {
        // Read directly on the request's thread through atomics. Posted to the session's thread,
        // the question would wait behind the very print it asks about.
        const TaskProgress &progress = *session->progress();
        response.contentType = "application/json";
        response.addHeader("Cache-Control", "no-store");
        response.body =
            QJsonDocument(QJsonObject{{QStringLiteral("ativo"), progress.running.load()},
                                      {QStringLiteral("feitos"), progress.done.load()},
                                      {QStringLiteral("total"), progress.total.load()}})
                .toJson(QJsonDocument::Compact);
    } else if (post && path == QLatin1String("/cancelar")) {
        // Read by the session's thread at the task's next step: no need to wait for it.
        session->progress()->cancelRequested = true;
        response = pageResponse(QStringLiteral("Impressão"),
                                QStringLiteral("<h1>Impressão</h1><p role=\"status\">O "
                                               "cancelamento da impressão foi pedido.</p>"));
    } else if (path.startsWith(screenPrefix)) {
        const WebScreen *screen = m_settings.screens.find(path.mid(screenPrefix.size()));
        if (!screen)
            return errorResponse(404, QStringLiteral("Tela desconhecida."));
        // Worked out now because the request is not kept for the later work. Both the timeout
        // answer and the page carry it, so a browser whose first page is slow still learns its
        // session's id.
        const QByteArray cookie =
            found.created ? setCookie(request, kCookie, session->id()) : QByteArray();
        // Set before the work is queued, so the time spent waiting behind the session's earlier
        // requests counts too. A POST gets the print limit, by default 30 minutes against 60
        // seconds for a page.
        reply.expireAfter(post ? m_settings.printTimeout : m_settings.pageTimeout,
                          withCookie(errorResponse(503, QStringLiteral("A sessão está ocupada com "
                                                                       "outro pedido; tente de "
                                                                       "novo em instantes.")),
                                     cookie));
        // Run by the session's own thread, which ends with it.
        WebSession *owner = session.get();
        owner->answer(reply, [owner, screen, query, form, post, cookie] {
            // Exceptions are turned into a 500 page here, so they do not leave the work running on
            // the session's thread and the browser still gets its answer and cookie.
            HttpResponse page;
            try {
                page = owner->screen(*screen, query, form, post);
            } catch (const RuntimeError &error) {
                page = errorResponse(500, error.message());
            } catch (const std::exception &error) {
                page = errorResponse(500, QString::fromLocal8Bit(error.what()));
            }
            return withCookie(std::move(page), cookie);
        });
        return std::nullopt;
    } else {
        response = errorResponse(404, QStringLiteral("Página não encontrada."));
    }
    // Even an unknown address may have opened a session above. Without its cookie the browser's
    // next request would open another and use up the limit.
    return withCookie(std::move(response),
                      found.created ? setCookie(request, kCookie, session->id()) : QByteArray());
}

}  // namespace fv
