/*
 * Builds the server's pages as strings, from the inside out: errorHtml makes a fragment, htmlPage
 * puts a fragment into the whole document, and pageResponse turns that into a UTF-8 answer.
 * Titles, error texts and script addresses are escaped here, so they must arrive as plain text.
 * The body is inserted as it is, so its caller has to escape whatever it puts there.
 */
#include "platform/host/web/html.h"

namespace fv {

QString escaped(const QString &text) {
    QString out;
    // Leaves an eighth of spare room for the longer references: 80 characters reserve 90.
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
            case '&':
                out += QLatin1String("&amp;");
                break;
            case '<':
                out += QLatin1String("&lt;");
                break;
            case '>':
                out += QLatin1String("&gt;");
                break;
            case '"':
                out += QLatin1String("&quot;");
                break;
            case '\'':
                out += QLatin1String("&#39;");
                break;
            default:
                out += c;
        }
    }
    return out;
}

// The pair "a b" and "c&d" becomes a%20b=c%26d, so a separator inside a value cannot split it. An
// empty list gives an empty string.
QString queryString(const QList<std::pair<QString, QString>> &items) {
    QStringList parts;
    for (const auto &[name, value] : items)
        parts.append(QString::fromLatin1(QUrl::toPercentEncoding(name)) + QLatin1Char('=') +
                     QString::fromLatin1(QUrl::toPercentEncoding(value)));
    return parts.join(QLatin1Char('&'));
}

QString errorHtml(const QString &text) {
    return QStringLiteral("<h1>Erro</h1><p role=\"alert\">%1</p>").arg(escaped(text));
}

QString htmlPage(const QString &title, const QString &body, const QStringList &scripts) {
    QString head;
    for (const QString &script : scripts)
        head += QStringLiteral("<script src=\"%1\" defer></script>\n").arg(escaped(script));
    // One arg call with three strings fills the places in a single pass; chained calls would also
    // replace a %2 that occurs in the title.
    return QStringLiteral(
               "<!DOCTYPE html>\n<html lang=\"pt-BR\">\n<head>\n<meta charset=\"utf-8\">\n"
               "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
               "<title>%1 - Ferrovane</title>\n"
               "<link rel=\"stylesheet\" href=\"/estilo.css\">\n%2</head>\n<body>\n"
               "<header class=\"topo\"><a href=\"/\">Ferrovane</a></header>\n"
               "<main id=\"conteudo\">\n%3</main>\n</body>\n</html>\n")
        .arg(escaped(title), head, body);
}

HttpResponse pageResponse(const QString &title, const QString &body, int status,
                          const QStringList &scripts) {
    HttpResponse response;
    response.status = status;
    response.addHeader("Cache-Control", "no-store");
    response.body = htmlPage(title, body, scripts).toUtf8();
    return response;
}

HttpResponse errorResponse(int status, const QString &text) {
    return pageResponse(QStringLiteral("Erro"), errorHtml(text), status);
}

}  // namespace fv
