#include "app/cli/commands.h"

namespace fv::cli {

void addCommandName(QCommandLineParser &parser, const QString &name) {
    parser.addPositionalArgument(name, QStringLiteral("O comando."), name);
}

void processCommand(QCommandLineParser &parser, const QStringList &arguments, const QString &name) {
    QStringList withName = arguments;
    withName.insert(1, name);
    parser.process(withName);
}

}  // namespace fv::cli
