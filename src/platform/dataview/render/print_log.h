#pragma once

#include <QLoggingCategory>

namespace fv {

// ferrovane.print: each print job closed, with its title, pages and target, and each that failed
// or was cancelled; never the values on its pages.
Q_DECLARE_LOGGING_CATEGORY(lcPrint)

}  // namespace fv
