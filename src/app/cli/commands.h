#pragma once

#include <QCommandLineParser>
#include <QStringList>

namespace fv::cli {

// A subcommand of ferrovane-cli. arguments holds the program name followed by the
// subcommand's own arguments; the result is the process exit code.
using Command = int (*)(const QStringList &arguments);

// A command's help reads "ferrovane-cli [options] <name> ...": addCommandName declares the
// name as the first positional argument (call it before the others), processCommand parses
// the arguments with the name put back; positionalArguments() then starts with the name.
void addCommandName(QCommandLineParser &parser, const QString &name);
void processCommand(QCommandLineParser &parser, const QStringList &arguments, const QString &name);

int demoDbCommand(const QStringList &arguments);
int queryCommand(const QStringList &arguments);
// In the library (ext_commands.h), with runHelp: run, and query with --output or --format.
int runCommand(const QStringList &arguments);
int queryToFileCommand(const QStringList &arguments);

// The help of each command: its options, with examples.
QString demoDbHelp();
QString queryHelp();
QString runHelp();

}  // namespace fv::cli
