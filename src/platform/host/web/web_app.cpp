#include "platform/host/web/web_app.h"

#include "platform/host/web/health_check.h"
#include "platform/host/web/html.h"
#include "platform/host/web/web_session.h"
#include "platform/runtime_error.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QUrlQuery>

namespace fv {

namespace {

const QByteArray kCookie = "fv_sessao";

// A form body or a query: '+' is a blank there, as browsers send it.
QUrlQuery formQuery(QByteArray encoded) {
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

HttpResponse indexPage(const WebScreens &screens) {
    QString items;
    for (const WebScreen &screen : screens.screens)
        items += QStringLiteral("<li><a href=\"/tela/%1\">%2</a></li>")
                     .arg(escaped(screen.className), escaped(screen.caption));
    return pageResponse(QStringLiteral("Consultas"),
                        QStringLiteral("<h1>Consultas</h1><ul class=\"telas\">%1</ul>").arg(items));
}

}  // namespace

QByteArray sessionCookie(const HttpRequest &request) {
    for (const QByteArray &part : request.header("cookie").split(';')) {
        const QByteArray trimmed = part.trimmed();
        if (trimmed.startsWith(kCookie + '='))
            return trimmed.mid(kCookie.size() + 1);
    }
    return {};
}

const WebScreen *WebScreens::find(const QString &className) const {
    for (const WebScreen &screen : screens) {
        if (screen.className.compare(className, Qt::CaseInsensitive) == 0)
            return &screen;
    }
    return nullptr;
}

WebApp::WebApp(const ViewRegistry &views, WebAppSettings settings)
    : m_views(views), m_settings(std::move(settings)) {}

WebApp::~WebApp() = default;

std::shared_ptr<WebSession> WebApp::session(const HttpRequest &request, bool create,
                                            bool *created) {
    *created = false;
    const QByteArray id = sessionCookie(request);
    {
        std::lock_guard lock(m_mutex);
        if (const auto found = m_sessions.find(id); found != m_sessions.end())
            return found->second;
        if (!create || static_cast<int>(m_sessions.size()) >= m_settings.maxSessions)
            return nullptr;
    }
    // Connecting takes a while: done outside the lock.
    auto made = std::make_shared<WebSession>(m_views, m_settings);
    std::lock_guard lock(m_mutex);
    if (static_cast<int>(m_sessions.size()) >= m_settings.maxSessions)
        return nullptr;
    m_sessions.emplace(made->id(), made);
    *created = true;
    return made;
}

HttpResponse WebApp::handle(const HttpRequest &request) {
    const bool post = request.method == "POST";
    if (!post && request.method != "GET")
        return errorResponse(405, QStringLiteral("Método não aceito."));
    const qsizetype mark = request.target.indexOf('?');
    const QByteArray rawPath = mark < 0 ? request.target : request.target.left(mark);
    const QString path = QUrl::fromPercentEncoding(rawPath);
    const QUrlQuery query = formQuery(mark < 0 ? QByteArray() : request.target.mid(mark + 1));
    if (path.contains(QLatin1String("..")) || path.contains(QChar(0)))
        return errorResponse(400, QStringLiteral("Endereço inválido."));

    if (!post && path == QLatin1String("/estilo.css"))
        return asset(QStringLiteral("estilo.css"), "text/css; charset=utf-8");
    if (!post && path == QLatin1String("/progresso.js"))
        return asset(QStringLiteral("progresso.js"), "text/javascript; charset=utf-8");
    if (!post && path == QLatin1String("/"))
        return indexPage(m_settings.screens);
    if (!post && path == QLatin1String("/saude"))
        return healthCheck(m_settings.connection, m_settings.password);

    bool created = false;
    const std::shared_ptr<WebSession> session = this->session(request, !post, &created);
    if (!session)
        return post ? errorResponse(403,
                                    QStringLiteral("Sessão desconhecida: abra a página de novo."))
                    : errorResponse(503,
                                    QStringLiteral("O servidor atende o número máximo de sessões; "
                                                   "tente de novo mais tarde."));
    const QUrlQuery form = post ? formQuery(request.body) : QUrlQuery();
    if (post && form.queryItemValue(QStringLiteral("csrf")).toLatin1() != session->token())
        return errorResponse(403, QStringLiteral("Requisição recusada: o formulário não veio desta "
                                                 "sessão."));

    HttpResponse response;
    const QString screenPrefix = QStringLiteral("/tela/");
    if (!post && path == QLatin1String("/progresso")) {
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
        const bool printing = post;
        // The sessions are kept for the server's life: the work may outlast this wait.
        WebSession *owner = session.get();
        std::optional<HttpResponse> answered = owner->thread().run<HttpResponse>(
            [owner, screen, query, form, post] {
                try {
                    return owner->screen(*screen, query, form, post);
                } catch (const RuntimeError &error) {
                    return errorResponse(500, error.message());
                } catch (const std::exception &error) {
                    return errorResponse(500, QString::fromLocal8Bit(error.what()));
                }
            },
            printing ? m_settings.printTimeout : m_settings.pageTimeout);
        if (!answered)
            return errorResponse(503,
                                 QStringLiteral("A sessão está ocupada com outro pedido; tente de "
                                                "novo em instantes."));
        response = std::move(*answered);
    } else {
        response = errorResponse(404, QStringLiteral("Página não encontrada."));
    }
    if (created)
        response.addHeader("Set-Cookie",
                           kCookie + '=' + session->id() + "; Path=/; HttpOnly; SameSite=Strict");
    return response;
}

}  // namespace fv
