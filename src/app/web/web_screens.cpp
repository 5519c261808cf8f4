/*
 * Builds the list of screens the web host serves by joining two sources: the descriptor of each
 * screen, for its class, dialog and printing, and the menu entries, for its caption. The window
 * factories and the menu itself go along in the same value.
 */
#include "app/web/web_screens.h"

#include "platform/host/dialogs/w_con_carga_atual_proc.h"
#include "screens/screens.h"

namespace fv::web {

WebScreens shippedWebScreens() {
    WebScreens out;
    const QList<ScreenMenuEntry> menu = screenMenuEntries(screenClassNames());
    for (const ScreenDescriptor *descriptor : screenDescriptors()) {
        WebScreen screen;
        screen.className = descriptor->screen.className;
        for (const ScreenMenuEntry &entry : menu) {
            // A screen without a menu entry keeps the default caption.
            if (entry.className == screen.className)
                screen.caption = entry.caption;
        }
        if (!descriptor->dialogs.isEmpty())
            screen.dialog = descriptor->dialogs.first();
        screen.printsReports = descriptor->printFlow.has_value();
        screen.printsAllRows =
            descriptor->printFlow && descriptor->printFlow->rows == PrintedRows::All;
        out.screens.append(screen);
    }
    out.factory = &createScreen;
    out.windows = selectionWindows(screenDialogs());
    out.windows.append(conCargaAtualProcWindow());
    out.menu = menu;
    return out;
}

}  // namespace fv::web
