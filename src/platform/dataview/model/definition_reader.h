#pragma once

#include "platform/dataview/model/definition.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace fv {

// Reads a definition file (docs/view-format.md): every field of the right JSON type, known
// fields only, enumerations spelled as documented, `format` 1, unique column, argument and
// object names. Names that fields refer to are checked when the definition is compiled. On
// failure returns nullopt and sets *error to "<file>: <field>: <what is wrong>", the field as a
// path such as `header.objects[3].visible`.
std::optional<ViewDefinition> readViewDefinition(const QByteArray &json, const QString &file,
                                                 QString *error);

}  // namespace fv
