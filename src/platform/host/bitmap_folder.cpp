/*
 * Chooses the folder for bitmaps: a setting that is not empty is returned exactly as given, and
 * otherwise the path is built from the program's folder.
 */
#include "platform/host/bitmap_folder.h"

#include <QCoreApplication>
#include <QDir>

namespace fv {

QString bitmapFolderInUse(const QString &setting, const QString &programFolder) {
    if (!setting.isEmpty())
        return setting;
    return QDir::cleanPath(
        QDir(programFolder).filePath(QStringLiteral(FERROVANE_BITMAPS_FROM_BIN)));
}

QString bitmapFolderInUse(const QString &setting) {
    return bitmapFolderInUse(setting, QCoreApplication::applicationDirPath());
}

}  // namespace fv
