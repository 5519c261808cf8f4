/*
 * Defines the host's log category, which by default drops debug messages.
 */
#include "platform/host/host_log.h"

namespace fv {

Q_LOGGING_CATEGORY(lcHost, "ferrovane.host", QtInfoMsg)

}  // namespace fv
