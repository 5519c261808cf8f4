/*
 * Keeps the registry of query screens and answers questions about it. One list of descriptor
 * pointers is the source: findScreen searches it by class name, createScreen and printsReports
 * rest on findScreen, and the others walk the list and collect in its order. A new screen
 * therefore needs its include and its line in the list, and the functions here then take it in.
 */
#include "screens/screens.h"

#include "screens/w_con_historico_responsab.h"
#include "screens/w_con_inativos.h"
#include "screens/w_con_individual.h"
#include "screens/w_con_responsab_agrupada.h"
#include "screens/w_con_responsabilidade_responsavel.h"
#include "screens/w_con_responsabilidades.h"
#include "screens/w_con_responsavel_responsabilidade.h"
#include "screens/w_con_tipo_responsab.h"

namespace fv {

namespace {

// Blanks go first, since in "Inativos: " the last one would hide the colon. One colon at most is
// cut.
QString menuCaption(const QString &titleText) {
    QString caption = titleText.trimmed();
    if (caption.endsWith(QLatin1Char(':')))
        caption.chop(1);
    return caption;
}

}  // namespace

// The list is built at the first call; later calls return the same one.
const QList<const ScreenDescriptor *> &screenDescriptors() {
    // One line per screen.
    static const QList<const ScreenDescriptor *> screens{
        &w_con_historico_responsab::descriptor(),
        &w_con_inativos::descriptor(),
        &w_con_individual::descriptor(),
        &w_con_responsab_agrupada::descriptor(),
        &w_con_responsabilidade_responsavel::descriptor(),
        &w_con_responsabilidades::descriptor(),
        &w_con_responsavel_responsabilidade::descriptor(),
        &w_con_tipo_responsab::descriptor(),
    };
    return screens;
}

const ScreenDescriptor *findScreen(const QString &className) {
    for (const ScreenDescriptor *screen : screenDescriptors()) {
        if (screen->screen.className.compare(className, Qt::CaseInsensitive) == 0)
            return screen;
    }
    return nullptr;
}

std::unique_ptr<w_sheet_man_universal> createScreen(const QString &className,
                                                    HostContext &context) {
    const ScreenDescriptor *screen = findScreen(className);
    return screen ? screen->create(context) : nullptr;
}

QStringList screenClassNames() {
    QStringList names;
    for (const ScreenDescriptor *screen : screenDescriptors())
        names.append(screen->screen.className);
    return names;
}

bool printsReports(const QString &className) {
    const ScreenDescriptor *screen = findScreen(className);
    // The presence of a print flow decides, not its content; an unknown class name gives false.
    return screen && screen->printFlow;
}

QList<SelectionDialogSpec> screenDialogs() {
    QList<SelectionDialogSpec> dialogs;
    // Appends the elements of each list; a dialog named by two screens would appear twice.
    for (const ScreenDescriptor *screen : screenDescriptors())
        dialogs.append(screen->dialogs);
    return dialogs;
}

QList<ScreenMenuEntry> screenMenuEntries(const QStringList &classNames) {
    QList<ScreenMenuEntry> entries;
    for (const ScreenDescriptor *screen : screenDescriptors()) {
        const ScreenRow &row = screen->screen;
        // The registry drives the loop, so the order and repeats of classNames have no effect, and
        // a name without a screen is passed over silently.
        if (classNames.contains(row.className, Qt::CaseInsensitive))
            entries.append({row.className, menuCaption(row.titleText)});
    }
    return entries;
}

}  // namespace fv
