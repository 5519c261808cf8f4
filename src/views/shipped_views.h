#pragma once

#include "platform/dataview/model/compiled_view.h"

#include <QString>

namespace fv {

// Loads every definition built into the binary (the resource folder ":/views") into registry
// and checks the links between them (drop-down and nested views). On the first failure
// returns false with *error naming the file, the field and what is wrong.
bool loadShippedViews(ViewRegistry &registry, QString *error);

}  // namespace fv
