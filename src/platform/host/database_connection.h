#pragma once

#include "platform/result.h"

namespace fv {

class SheetManager;
class Transaction;

// After a list of an open sheet reported a database error: fails with the message for the user
// when sqlca no longer answers (what failed); passes when no list failed or the database still
// answers (a statement the database refused is the list's own "nothing found").
Result<void> lostDatabase(Transaction &sqlca, const SheetManager &sheets);

// Whether sqlca still answers: fails as lostDatabase does when it does not.
Result<void> databaseAnswers(Transaction &sqlca);

}  // namespace fv
