#pragma once

#include "platform/dataview/model/compiled_view.h"

#include <QString>

namespace fv {

// Loads every definition built into the binary (the resource folder ":/views") into registry
// and checks the links between them (drop-down and nested views). The first failure names the
// file, the field and what is wrong.
Result<void> loadShippedViews(ViewRegistry &registry);

// Whether the binary holds a definition of the view named name (case-insensitive).
bool isShippedView(const QString &name);

// Loads the built-in definition of the view named name and those of the views its drop-downs
// and nested reports show, in turn, and checks the links between them: what a program that
// retrieves that one view needs. Views already in registry are kept. The first failure names
// the file, the field and what is wrong.
Result<void> loadShippedView(ViewRegistry &registry, const QString &name);

}  // namespace fv
