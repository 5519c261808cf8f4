#pragma once

#include <QString>

namespace fv {

struct ConnectionSettings;
class SheetManager;
class Transaction;

// Connects sqlca. Empty on success; otherwise the message for the user: what could not be
// reached and why, never the password.
QString connectSqlca(Transaction &sqlca, const ConnectionSettings &settings,
                     const QString &password);

// After a list of an open sheet reported a database error: the message for the user when sqlca
// no longer answers (what failed), empty when no list failed or the database still answers (a
// statement the database refused is the list's own "nothing found").
QString lostDatabase(Transaction &sqlca, const SheetManager &sheets);

}  // namespace fv
