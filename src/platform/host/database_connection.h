#pragma once

#include <QString>

namespace fv {

struct ConnectionSettings;
class Transaction;

// Connects sqlca. Empty on success; otherwise the message for the user: what could not be
// reached and why, never the password.
QString connectSqlca(Transaction &sqlca, const ConnectionSettings &settings,
                     const QString &password);

}  // namespace fv
