#pragma once

#include <QLoggingCategory>

namespace fv {

// ferrovane.db: connections opened, refused and closed, and the statements that failed; never a
// password nor a row's values. Debug lines (each statement's view and row count) are off unless
// QT_LOGGING_RULES turns them on.
Q_DECLARE_LOGGING_CATEGORY(lcDb)

}  // namespace fv
