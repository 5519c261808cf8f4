/*
 * Loads JSON view definitions from the resource folder into a ViewRegistry, either the whole
 * folder or one view together with the views it refers to. Both routes end with validateLinks, so
 * a reference to a view that has no file is left for that step to report. A failure returns false,
 * with its text passed through error.
 */
#include "views/shipped_views.h"

#include "platform/dataview/model/definition_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Q_INIT_RESOURCE cannot be used inside a namespace.
static void initShippedViewResources() {
    // Explicit registration keeps the folder reachable even when the resource is linked in from a
    // static library; repeating the call is harmless.
    Q_INIT_RESOURCE(ferrovane_views);
}

namespace fv {

namespace {

const QString kFolder = QStringLiteral(":/views");

// The resource file that defines the view named name (case-insensitive); empty when none does.
QString definitionFile(const QString &name) {
    initShippedViewResources();
    const QDir folder(kFolder);
    for (const QString &file : folder.entryList({QStringLiteral("*.json")}, QDir::Files)) {
        // completeBaseName removes only the last suffix, so "a.b.json" stands for the view "a.b".
        if (QFileInfo(file).completeBaseName().compare(name, Qt::CaseInsensitive) == 0)
            return folder.filePath(file);
    }
    return {};
}

// A view named but not shipped is left out: validateLinks names the field that names it.
bool loadWithLinkedViews(ViewRegistry &registry, const QString &name, QString *error) {
    // This test also ends the recursion: a view is registered before its links are followed, so
    // two views that name each other stop here on the second visit.
    if (registry.find(name))
        return true;
    const QString path = definitionFile(name);
    if (path.isEmpty())
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: cannot be read: %2").arg(path, file.errorString());
        return false;
    }
    if (!registry.loadJson(file.readAll(), path, error))
        return false;
    const CompiledView *view = registry.find(name);
    // The file was found by its file name, but the view's name comes from its content. When the
    // two differ, find gives null and the loops below would have nothing to read.
    if (!view) {
        *error = DefinitionError{QStringLiteral("name"),
                                 QStringLiteral("does not define the view \"%1\"").arg(name)}
                     .message(path);
        return false;
    }
    for (const CompiledObject *object : view->dropDownObjects()) {
        if (!loadWithLinkedViews(registry, object->def->dropDown->view, error))
            return false;
    }
    for (const CompiledObject *object : view->reportObjects()) {
        if (!loadWithLinkedViews(registry, object->def->report, error))
            return false;
    }
    return true;
}

}  // namespace

bool loadShippedViews(ViewRegistry &registry, QString *error) {
    initShippedViewResources();
    // The links are checked only after the whole folder has loaded, since a view may name one that
    // is read later.
    return registry.loadDirectory(kFolder, error) && registry.validateLinks(error);
}

bool isShippedView(const QString &name) {
    return !definitionFile(name).isEmpty();
}

bool loadShippedView(ViewRegistry &registry, const QString &name, QString *error) {
    // loadWithLinkedViews counts a missing file as success, which suits a linked view but not the
    // one asked for, so that one is checked first.
    if (!isShippedView(name)) {
        *error = QStringLiteral("%1: no view definition named %2").arg(kFolder, name);
        return false;
    }
    return loadWithLinkedViews(registry, name, error) && registry.validateLinks(error);
}

}  // namespace fv
