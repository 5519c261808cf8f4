#pragma once

#include "platform/dataview/model/dataview.h"

#include <QString>

namespace fv::bench {

// The views of the definition file at file, read into registry; the error, empty when they
// loaded.
QString loadViewFile(ViewRegistry &registry, const QString &file);

// A list of a registry's view on a connection of its own, ready to retrieve.
struct ConnectedList {
    explicit ConnectedList(const ViewRegistry &registry) : view(registry) {}

    // Connects to the SQLite file at path and gives the list the view named viewName and the
    // connection; the error, empty when done.
    QString open(const QString &viewName, const QString &path);
    // The same on any backend.
    QString open(const QString &viewName, const ConnectionSettings &settings,
                 const QString &password);

    Transaction transaction;
    DataView view;
};

}  // namespace fv::bench
