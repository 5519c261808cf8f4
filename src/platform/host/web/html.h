#pragma once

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

}  // namespace fv
