#pragma once

#include <QLoggingCategory>

namespace fv {

// ferrovane.host: the host's failures, the runtime errors that ended an event among them.
Q_DECLARE_LOGGING_CATEGORY(lcHost)

}  // namespace fv
