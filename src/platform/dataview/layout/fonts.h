#pragma once

#include "platform/dataview/model/definition.h"

#include <QFont>

namespace fv {

// The installed font that stands in for a definition's face, at the definition's size in
// points: "Arial" and "MS Sans Serif" both print in Liberation Sans (Arial's metric twin;
// MS Sans Serif at 8 and 9 points has nearly Arial's widths, so the lists keep their fit).
// Any other face is asked for by its own name. Hinting is off so that widths scale linearly
// from one device resolution to another.
QFont resolveFont(const FontSpec &spec);

}  // namespace fv
