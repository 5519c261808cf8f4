#pragma once

#include "platform/host/web/http_server.h"

namespace fv {

struct ConnectionSettings;

// The answer to a proxy's or a monitor's health check: 200 when a connection made with these
// settings answers a trivial query, 503 otherwise. Short plain text, never the database's words,
// since anyone who reaches the server may ask.
HttpResponse healthCheck(const ConnectionSettings &settings, const QString &password);

}  // namespace fv
