#pragma once

#include <QString>

namespace fv {

// A fault in a definition file: the field (a path such as `detail.objects[2].visible`) and what
// is wrong with it. Thrown inside the reader and the compiler, turned into a message at their
// boundary.
struct DefinitionError {
    QString field;
    QString reason;

    QString message(const QString &file) const {
        return field.isEmpty()
                   ? file + QStringLiteral(": ") + reason
                   : file + QStringLiteral(": ") + field + QStringLiteral(": ") + reason;
    }
};

inline QString fieldPath(const QString &parent, const QString &key) {
    return parent.isEmpty() ? key : parent + QLatin1Char('.') + key;
}

inline QString indexPath(const QString &array, qsizetype index) {
    return array + QLatin1Char('[') + QString::number(index) + QLatin1Char(']');
}

}  // namespace fv
