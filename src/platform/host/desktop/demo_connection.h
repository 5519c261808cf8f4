#pragma once

#include "platform/db/transaction.h"
#include "platform/result.h"

#include <QString>

namespace fv {

class SettingsStore;

// The demo database of a first start: the SQLite file "ferrovane-demo.db" in the user's data
// folder (QStandardPaths::AppDataLocation).
QString demoDatabaseFile();
bool isDemoConnection(const ConnectionSettings &connection);

// The connection to the demo database, its file created with the demo content when missing;
// fails saying what could not be made.
Result<ConnectionSettings> demoConnection();

// At start: with no connection kept (a first start), the demo database becomes the stored
// connection; the stored demo database, since removed, is made anew. Any other connection, even
// one not understood, is left as kept, and nothing is made when the settings turn the demo off.
// Fails saying what could not be made or stored.
Result<void> useDemoOnFirstStart(SettingsStore &store);

}  // namespace fv
