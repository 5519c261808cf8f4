#pragma once

#include "app/cli/connection_options.h"
#include "platform/result.h"

#include <QCommandLineParser>

namespace fv {
class SettingsStore;
}

namespace fv::cli {

// The connection a command uses: the one its options give, else the desktop's stored one; the
// Error says why there is none (a stored setting not understood is named with the settings
// file).
Result<ConnectionSettings> chosenConnection(const ConnectionOptions &options,
                                            const QCommandLineParser &parser,
                                            const SettingsStore &store);

}  // namespace fv::cli
