#pragma once

#include "platform/result.h"

#include <QString>

#include <optional>

class QWidget;

namespace fv {

struct ConnectionSettings;
class Transaction;

// Connects sqlca as Transaction::connect does, the frame kept alive meanwhile: for a server, a
// window- modal progress dialog "Conectando ao banco de dados..." with "Cancelar" stays up while a
// first connection is tried off the user-interface thread, where a server that does not answer
// keeps only it waiting (until the connect timeout, after which it goes away by itself); once
// the server has answered, sqlca connects on this thread, where its connection must live.
// nullopt when the user cancelled; otherwise the connection's result.
std::optional<Result<void>> connectWithProgress(Transaction &sqlca,
                                                const ConnectionSettings &settings,
                                                const QString &password, QWidget *parent);

}  // namespace fv
