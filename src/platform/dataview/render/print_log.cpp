/*
 * Defines the ferrovane.print logging category, whose debug messages are off by default.
 */
#include "platform/dataview/render/print_log.h"

namespace fv {

Q_LOGGING_CATEGORY(lcPrint, "ferrovane.print", QtInfoMsg)

}  // namespace fv
