#pragma once

#include <QIcon>

namespace fv {

// The application's icon, built into the program at the sizes its windows draw it (the frame,
// the sheets and dialogs that have one, the About dialog), whatever icon theme the desktop has.
QIcon applicationIcon();

}  // namespace fv
