#pragma once

#include "platform/host/web/http_server.h"

#include <QString>
#include <QStringList>
#include <QUrlQuery>

namespace fv {

// text with &, <, >, " and ' written as character references, for element content and
// attribute values alike.
QString escaped(const QString &text);

// A query string (without "?") from name=value pairs, each part percent-encoded.
QString queryString(const QList<std::pair<QString, QString>> &items);

// An error page's body: the heading "Erro" and text, told as an alert.
QString errorHtml(const QString &text);

// A whole page: the document in Portuguese with its title, the stylesheet, the site's header with
// the way back to the screens, and body inside <main>. scripts: the external scripts it loads
// (never inline: the pages' policy forbids it).
QString htmlPage(const QString &title, const QString &body, const QStringList &scripts = {});

// That page as an answer, never cached.
HttpResponse pageResponse(const QString &title, const QString &body, int status = 200,
                          const QStringList &scripts = {});

// An error page (errorHtml) as an answer with its status.
HttpResponse errorResponse(int status, const QString &text);

}  // namespace fv
