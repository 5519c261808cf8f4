#include "platform/host/database_connection.h"

#include "platform/db/transaction.h"

namespace fv {

QString connectSqlca(Transaction &sqlca, const ConnectionSettings &settings,
                     const QString &password) {
    DbError error;
    if (sqlca.connect(settings, password, &error))
        return {};
    QString message = QStringLiteral("Não foi possível conectar ao banco de dados (%1).\n%2")
                          .arg(settings.describe(), error.toString());
    if (!password.isEmpty())
        message.replace(password, QStringLiteral("********"));
    return message;
}

}  // namespace fv
