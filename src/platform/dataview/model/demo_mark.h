#pragma once

#include <QString>

namespace fv {

// The mark that every page printed and every list exported from the demo database carries, so
// that its made-up people are never taken for real ones.
inline QString demoMarkText() {
    return QStringLiteral("DEMONSTRAÇÃO");
}

}  // namespace fv
