/*
 * Defines the ferrovane.db logging category, with debug messages off by default.
 */
#include "platform/db/db_log.h"

namespace fv {

Q_LOGGING_CATEGORY(lcDb, "ferrovane.db", QtInfoMsg)

}  // namespace fv
