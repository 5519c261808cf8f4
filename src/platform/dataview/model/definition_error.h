#pragma once

#include "platform/result.h"

#include <QString>

namespace fv {

// A fault in a definition file: the field (a path such as `detail.objects[2].visible`) and what
// is wrong with it. Thrown inside the reader and the compiler, which descend through nested
// fields, and returned as the Error of the file at their boundary.
struct DefinitionError {
    QString field;
    QString reason;

    Error in(const QString &file) const {
        return {file, field.isEmpty() ? reason : field + QStringLiteral(": ") + reason};
    }
};

inline QString fieldPath(const QString &parent, const QString &key) {
    return parent.isEmpty() ? key : parent + QLatin1Char('.') + key;
}

inline QString indexPath(const QString &array, qsizetype index) {
    return array + QLatin1Char('[') + QString::number(index) + QLatin1Char(']');
}

}  // namespace fv
