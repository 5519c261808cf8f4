/*
 * Gathers each ferrovane.png found at any depth under :/icons into one QIcon, which picks the
 * fitting size when drawn.
 */
#include "platform/host/desktop/application_icon.h"

#include <QDirIterator>

namespace fv {

QIcon applicationIcon() {
    QIcon icon;
    QDirIterator sizes(QStringLiteral(":/icons"), {QStringLiteral("ferrovane.png")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (sizes.hasNext())
        icon.addFile(sizes.next());
    return icon;
}

}  // namespace fv
