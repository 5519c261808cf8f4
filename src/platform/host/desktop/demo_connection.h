#pragma once

#include "platform/db/transaction.h"

#include <QString>

#include <optional>

namespace fv {

// The demo database of a first start: the SQLite file "ferrovane-demo.db" in the user's data
// folder (QStandardPaths::AppDataLocation).
QString demoDatabaseFile();
bool isDemoConnection(const ConnectionSettings &connection);

// The connection to the demo database, its file created with the demo content when missing;
// nullopt with *error saying what failed.
std::optional<ConnectionSettings> demoConnection(QString *error);

}  // namespace fv
