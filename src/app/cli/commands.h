#pragma once

#include <QStringList>

namespace fv::cli {

// A subcommand of ferrovane-cli. arguments holds the program name followed by the
// subcommand's own arguments; the result is the process exit code.
using Command = int (*)(const QStringList &arguments);

int demoDbCommand(const QStringList &arguments);
int queryCommand(const QStringList &arguments);
int runCommand(const QStringList &arguments);

}  // namespace fv::cli
