/*
 * Sets Qt's global default locale, which QLocale objects built without arguments afterwards pick
 * up.
 */
#include "platform/host/workstation_locale.h"

#include <QLocale>

namespace fv {

void useWorkstationLocale() {
    const QLocale system = QLocale::system();
    QLocale::setDefault(
        system.language() == QLocale::C ? QLocale(QLocale::Portuguese, QLocale::Brazil) : system);
}

}  // namespace fv
