/*
 * Gathers paths without repeats, in the order they were first added, and words them as a message.
 */
#include "platform/dataview/layout/missing_bitmaps.h"

namespace fv {

void MissingBitmaps::add(const QString &path) {
    if (!m_paths.contains(path))
        m_paths.append(path);
}

void MissingBitmaps::add(const MissingBitmaps &other) {
    for (const QString &path : other.m_paths)
        add(path);
}

// Expects at least one path; an empty list would give the plural text with nothing after the
// colon.
QString missingBitmapsText(const QStringList &paths) {
    if (paths.size() == 1)
        return QStringLiteral("Imagem não encontrada: %1").arg(paths.first());
    return QStringLiteral("Imagens não encontradas: %1").arg(paths.join(QStringLiteral("; ")));
}

}  // namespace fv
