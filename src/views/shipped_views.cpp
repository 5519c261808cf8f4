/*
 * Reads the JSON view definitions compiled into the binary and puts them into a ViewRegistry:
 * either the whole folder, or one view with the views its drop-downs and nested reports reach.
 * Both loading functions end with validateLinks, once all they mean to load is in the registry,
 * since a definition may name a view loaded after it.
 */
#include "views/shipped_views.h"

#include "platform/dataview/model/definition_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Q_INIT_RESOURCE cannot be used inside a namespace.
static void initShippedViewResources() {
    Q_INIT_RESOURCE(ferrovane_views);
}

namespace fv {

namespace {

const QString kFolder = QStringLiteral(":/views");

// The resource file that defines the view named name (case-insensitive); empty when none does.
QString definitionFile(const QString &name) {
    // isShippedView can run before any load, so the lookup registers the resources itself.
    initShippedViewResources();
    const QDir folder(kFolder);
    for (const QString &file : folder.entryList({QStringLiteral("*.json")}, QDir::Files)) {
        if (QFileInfo(file).completeBaseName().compare(name, Qt::CaseInsensitive) == 0)
            return folder.filePath(file);
    }
    return {};
}

// A view named but not shipped is left out: validateLinks names the field that names it.
Result<void> loadWithLinkedViews(ViewRegistry &registry, const QString &name) {
    // Besides keeping what is already registered, this ends the recursion: when two views name
    // each other, the second visit finds the first one loaded.
    if (registry.find(name))
        return {};
    const QString path = definitionFile(name);
    if (path.isEmpty())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Error{path, QStringLiteral("não foi possível ler: %1").arg(file.errorString())};
    if (Result<void> loaded = registry.loadJson(file.readAll(), path); !loaded)
        return loaded;
    const CompiledView *view = registry.find(name);
    // The file was picked by its own name, so the JSON in it may define a view of another name;
    // view would then be null below.
    if (!view)
        return DefinitionError{QStringLiteral("name"),
                               QStringLiteral("não define a view \"%1\"").arg(name)}
            .in(path);
    // The names are gathered before the recursive calls, so view is no longer used once those
    // calls add to the registry.
    QStringList linked;
    for (const CompiledObject *object : view->dropDownObjects())
        linked.append(object->def->dropDown->view);
    for (const CompiledObject *object : view->reportObjects())
        linked.append(object->def->report);
    for (const QString &other : linked) {
        if (Result<void> loaded = loadWithLinkedViews(registry, other); !loaded)
            return loaded;
    }
    return {};
}

}  // namespace

Result<void> loadShippedViews(ViewRegistry &registry) {
    initShippedViewResources();
    if (Result<void> loaded = registry.loadDirectory(kFolder); !loaded)
        return loaded;
    return registry.validateLinks();
}

bool isShippedView(const QString &name) {
    return !definitionFile(name).isEmpty();
}

Result<void> loadShippedView(ViewRegistry &registry, const QString &name) {
    if (!isShippedView(name))
        return Error{kFolder, QStringLiteral("não há definição de view chamada %1").arg(name)};
    if (Result<void> loaded = loadWithLinkedViews(registry, name); !loaded)
        return loaded;
    return registry.validateLinks();
}

}  // namespace fv
