/*
 * Builds the log text of one answered request from the request itself and the status and duration
 * the caller passes in. It writes nothing: the caller logs the returned line.
 */
#include "platform/host/web/web_log.h"

#include "platform/host/web/web_app.h"

#include <QCryptographicHash>

namespace fv {

Q_LOGGING_CATEGORY(lcWeb, "ferrovane.web", QtInfoMsg)

QString requestLogLine(const QDateTime &when, const HttpRequest &request, int status,
                       std::chrono::milliseconds duration) {
    const QByteArray id = sessionCookie(request);
    // Twelve hex digits are 48 bits of the digest, enough to follow one session through the log; a
    // request without a cookie gets "-".
    const QByteArray session =
        id.isEmpty() ? QByteArray("-")
                     : QCryptographicHash::hash(id, QCryptographicHash::Sha256).toHex().left(12);
    const qsizetype mark = request.target.indexOf('?');
    const QByteArray path = mark < 0 ? request.target : request.target.left(mark);
    return QStringLiteral("pedido tempo=%1 sessao=%2 metodo=%3 endereco=%4 status=%5 duracao_ms=%6")
        .arg(when.toUTC().toString(Qt::ISODateWithMs), QString::fromLatin1(session),
             QString::fromLatin1(request.method), QString::fromLatin1(path))
        .arg(status)
        .arg(duration.count());
}

}  // namespace fv
