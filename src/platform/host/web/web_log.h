#pragma once

#include "platform/host/web/http_server.h"

#include <QDateTime>
#include <QLoggingCategory>

#include <chrono>

namespace fv {

Q_DECLARE_LOGGING_CATEGORY(lcWeb)

// A request's line in the log: when it came (UTC), its session (a hash of the cookie's id, so
// that the log does not hand a session over), its method, its address without the query (which
// holds what was selected), the status and how long the answer took.
QString requestLogLine(const QDateTime &when, const HttpRequest &request, int status,
                       std::chrono::milliseconds duration);

}  // namespace fv
