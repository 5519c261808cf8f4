#pragma once

#include "platform/dataview/model/definition.h"
#include "platform/result.h"

#include <QByteArray>
#include <QString>

namespace fv {

// Reads a definition file (docs/view-format.md): every field of the right JSON type, known
// fields only, enumerations spelled as documented, `format` 1, unique column, argument and
// object names. Names that fields refer to are checked when the definition is compiled. A
// failure is told as "<file>: <field>: <what is wrong>", the file as where it failed and the
// field as a path such as `header.objects[3].visible`.
Result<ViewDefinition> readViewDefinition(const QByteArray &json, const QString &file);

}  // namespace fv
