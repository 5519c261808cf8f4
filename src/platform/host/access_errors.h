#pragma once

#include "platform/runtime_error.h"

#include <QString>

namespace fv {

// Any access to an object that does not exist: an unbound child view, a missing menu item or
// control, a response window that returned nothing. Ends the running event.
class NullObjectError : public RuntimeError {
  public:
    explicit NullObjectError(const QString &what)
        : RuntimeError(QStringLiteral("Referência a objeto nulo: %1").arg(what)) {}
};

// Reading an array element past its upper bound (or at an index below 1).
class ArrayBoundsError : public RuntimeError {
  public:
    ArrayBoundsError(long index, long upperBound)
        : RuntimeError(QStringLiteral("Índice de array fora dos limites: %1 (limites 1 a %2)")
                           .arg(index)
                           .arg(upperBound)) {}
};

}  // namespace fv
