#include "app/cli/commands.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

namespace fv::cli {

void addCommandName(QCommandLineParser &parser, const QString &name) {
    parser.addPositionalArgument(name, QStringLiteral("O comando."), name);
}

void processCommand(QCommandLineParser &parser, const QStringList &arguments, const QString &name) {
    QStringList withName = arguments;
    withName.insert(1, name);
    // An option the command does not know, or one without its value, is a usage error (2), as
    // every other refusal of the command line; process() would exit with 1.
    if (!parser.parse(withName)) {
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(QCoreApplication::applicationName()),
                     qUtf8Printable(parser.errorText()));
        std::exit(2);
    }
    parser.process(withName);  // --help and --version
}

}  // namespace fv::cli
