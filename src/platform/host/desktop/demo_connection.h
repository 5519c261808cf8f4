#pragma once

#include "platform/db/transaction.h"

#include <QString>

#include <optional>

namespace fv {

class SettingsStore;

// The demo database of a first start: the SQLite file "ferrovane-demo.db" in the user's data
// folder (QStandardPaths::AppDataLocation).
QString demoDatabaseFile();
bool isDemoConnection(const ConnectionSettings &connection);

// The connection to the demo database, its file created with the demo content when missing;
// nullopt with *error saying what failed.
std::optional<ConnectionSettings> demoConnection(QString *error);

// At start: with no connection kept (a first start), the demo database becomes the stored
// connection; the stored demo database, since removed, is made anew. Any other connection, even
// one not understood, is left as kept. False with *error saying what failed.
bool useDemoOnFirstStart(SettingsStore &store, QString *error);

}  // namespace fv
