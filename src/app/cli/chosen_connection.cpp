/*
 * Settles where a command's connection settings come from: the command line first, then the
 * settings store. The store is read only when none of the three database options was given, so a
 * broken stored connection cannot stop a command that names its own database.
 */
#include "app/cli/chosen_connection.h"

#include "platform/host/desktop/settings_store.h"

namespace fv::cli {

Result<ConnectionSettings> chosenConnection(const ConnectionOptions &options,
                                            const QCommandLineParser &parser,
                                            const SettingsStore &store) {
    // A user or a timeout alone does not count as given. A wrong option returns its own Error
    // here, with no falling back to the store.
    if (options.given(parser))
        return options.settings(parser);
    const std::optional<StoredConnection> stored = store.storedConnection();
    if (!stored)
        return Error{{},
                     QStringLiteral("sem conexão: dê --sqlite, --pg ou --odbc, ou configure "
                                    "uma no aplicativo desktop")};
    // Checked before the settings are handed out, so a stored connection understood only in part
    // is refused.
    if (!stored->problems.isEmpty())
        return Error{{},
                     QStringLiteral("a conexão guardada não pode ser usada: %1 (%2); dê "
                                    "--sqlite, --pg ou --odbc, ou corrija-a no aplicativo "
                                    "desktop")
                         .arg(stored->problems.join(QLatin1Char(' ')), store.fileName())};
    return stored->settings;
}

}  // namespace fv::cli
