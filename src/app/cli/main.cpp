#include "app/cli/commands.h"

#include <QCoreApplication>
#include <QTextStream>

#include <utility>

namespace {

constexpr std::pair<const char *, fv::cli::Command> kCommands[] = {
    {"demo-db", &fv::cli::demoDbCommand},
    {"query", &fv::cli::queryCommand},
};

int usage(QTextStream &out) {
    out << "usage: ferrovane-cli <command> [options]\n\ncommands:\n"
           "  demo-db PATH [--scale N] [--force]   create the demo SQLite database\n"
           "  query [connection] VIEW [VALUE...]   retrieve a data view and print its rows\n\n"
           "Run ferrovane-cli <command> --help for the options of a command.\n";
    return 2;
}

}  // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ferrovane-cli"));
    QStringList args = QCoreApplication::arguments();
    QTextStream err(stderr);
    if (args.size() < 2)
        return usage(err);
    const QString name = args.takeAt(1);
    for (const auto &[command, run] : kCommands) {
        if (name == QLatin1String(command))
            return run(args);
    }
    if (name != QLatin1String("--help") && name != QLatin1String("-h"))
        err << "ferrovane-cli: unknown command '" << name << "'\n";
    return usage(err);
}
