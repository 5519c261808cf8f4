/*
 * Tests the database through a connection opened for this one check and closed before the answer
 * is built, so checks share no state.
 */
#include "platform/host/web/health_check.h"

#include "platform/db/transaction.h"

namespace fv {

HttpResponse healthCheck(const ConnectionSettings &settings, const QString &password) {
    Transaction sqlca;
    // When connect fails, && skips the query and answered is false.
    const bool answered =
        sqlca.connect(settings, password) && sqlca.execRaw(QStringLiteral("SELECT 1"));
    sqlca.disconnect();
    HttpResponse response;
    response.status = answered ? 200 : 503;
    response.contentType = "text/plain; charset=utf-8";
    response.addHeader("Cache-Control", "no-store");
    response.body = answered ? "ok\n" : "banco de dados indisponível\n";
    return response;
}

}  // namespace fv
