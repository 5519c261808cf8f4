#pragma once

#include "platform/result.h"

namespace fv {

struct ConnectionSettings;
class SheetManager;
class Transaction;

// Connects sqlca. Fails with the message for the user, a sentence saying what could not be
// reached and the driver's words as its detail, never the password.
Result<void> connectSqlca(Transaction &sqlca, const ConnectionSettings &settings,
                          const QString &password);

// After a list of an open sheet reported a database error: fails with the message for the user
// when sqlca no longer answers (what failed); passes when no list failed or the database still
// answers (a statement the database refused is the list's own "nothing found").
Result<void> lostDatabase(Transaction &sqlca, const SheetManager &sheets);

// Whether sqlca still answers: fails as lostDatabase does when it does not.
Result<void> databaseAnswers(Transaction &sqlca);

}  // namespace fv
