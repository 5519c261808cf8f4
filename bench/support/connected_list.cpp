/*
 * Loads view definitions and ties a view to its own open connection, reporting errors as text,
 * empty on success.
 */
#include "connected_list.h"

#include <QFile>

namespace fv::bench {

QString loadViewFile(ViewRegistry &registry, const QString &file) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return in.errorString();
    const Result<void> loaded = registry.loadJson(in.readAll(), in.fileName());
    return loaded ? QString() : loaded.error().toString();
}

QString ConnectedList::open(const QString &viewName, const QString &path) {
    // Only the file is set; the other settings keep their defaults, and the password is empty.
    ConnectionSettings settings;
    settings.file = path;
    return open(viewName, settings, QString());
}

QString ConnectedList::open(const QString &viewName, const ConnectionSettings &settings,
                            const QString &password) {
    // On failure the view is left without data object or connection, so it mustn't be retrieved.
    if (const Result<void> connected = transaction.connect(settings, password); !connected)
        return connected.error().toString();
    view.setDataObject(viewName);
    view.setTransObject(&transaction);
    return QString();
}

}  // namespace fv::bench
