#include "platform/host/desktop/demo_connection.h"

#include "platform/db/demo_data.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace fv {

std::optional<ConnectionSettings> demoConnection(QString *error) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        *error = QStringLiteral("Não foi possível criar a pasta de dados \"%1\".").arg(folder);
        return std::nullopt;
    }
    ConnectionSettings c;
    c.backend = ConnectionSettings::Backend::SQLite;
    c.file = QDir(folder).filePath(QStringLiteral("ferrovane-demo.db"));
    QString failure;
    if (!QFileInfo::exists(c.file) && !generateDemoDatabase(c.file, 1, false, &failure)) {
        *error = QStringLiteral("Não foi possível criar o banco de demonstração \"%1\": %2")
                     .arg(c.file, failure);
        return std::nullopt;
    }
    return c;
}

}  // namespace fv
