#pragma once

#include <QString>

namespace fv {

// The folder a print looks the views' bitmaps up in: the one set, or without one the
// installation's, share/ferrovane/bitmaps beside the program's folder (bin), where the package
// puts its logos and the build lays out its own.
QString bitmapFolderInUse(const QString &setting, const QString &programFolder);
// The same beside this program's folder.
QString bitmapFolderInUse(const QString &setting);

}  // namespace fv
