/*
 * Provides a SQLite file with demo content and makes it the stored connection when none is kept.
 * The start goes through useDemoOnFirstStart, which decides from the stored settings whether the
 * file is wanted, has demoConnection create it if missing, and writes the settings last.
 */
#include "platform/host/desktop/demo_connection.h"

#include "demo/demo_data.h"
#include "platform/host/desktop/settings_store.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace fv {

QString demoDatabaseFile() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("ferrovane-demo.db"));
}

// Both paths are made absolute before comparing, so a relative path to the same file also counts
// as the demo.
bool isDemoConnection(const ConnectionSettings &connection) {
    return connection.backend == ConnectionSettings::Backend::SQLite &&
           QFileInfo(connection.file).absoluteFilePath() ==
               QFileInfo(demoDatabaseFile()).absoluteFilePath();
}

Result<ConnectionSettings> demoConnection() {
    ConnectionSettings c;
    c.backend = ConnectionSettings::Backend::SQLite;
    c.file = demoDatabaseFile();
    const QString folder = QFileInfo(c.file).absolutePath();
    // SQLite creates a missing file but not a missing folder, so the folder must exist first.
    // mkpath also succeeds when it is already there.
    if (!QDir().mkpath(folder))
        return Error{{},
                     QStringLiteral("Não foi possível criar a pasta de dados \"%1\".").arg(folder)};
    // An existing file is taken as it is, which keeps whatever the user changed in it.
    if (QFileInfo::exists(c.file))
        return c;
    if (const Result<void> made = generateDemoDatabase(c.file, 1, false); !made)
        return Error{{},
                     QStringLiteral("Não foi possível criar o banco de demonstração \"%1\": %2")
                         .arg(c.file, made.error().toString())};
    return c;
}

Result<void> useDemoOnFirstStart(SettingsStore &store) {
    if (!store.demoOnFirstStart())
        return {};
    const std::optional<StoredConnection> stored = store.storedConnection();
    // Goes on in two cases: nothing stored, or the demo stored without problems.
    if (stored && !(stored->problems.isEmpty() && isDemoConnection(stored->settings)))
        return {};
    const Result<ConnectionSettings> demo = demoConnection();
    if (!demo)
        return demo.error();
    if (stored)
        return {};  // the demo database, kept already
    // Stored only once the file exists, so a failed creation leaves the settings as they were.
    store.setConnection(*demo);
    if (store.sync())
        return {};
    return Error{{},
                 QStringLiteral("Não foi possível gravar as configurações em \"%1\".")
                     .arg(store.fileName())};
}

}  // namespace fv
