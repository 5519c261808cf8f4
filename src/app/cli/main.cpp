#include "app/cli/commands.h"
#include "platform/host/workstation_locale.h"

#include <QGuiApplication>
#include <QTextStream>

#include <cstring>
#include <memory>
#include <utility>

namespace {

struct CommandEntry {
    const char *name;
    fv::cli::Command run;
    QString (*help)();
};

constexpr CommandEntry kCommands[] = {
    {"demo-db", &fv::cli::demoDbCommand, &fv::cli::demoDbHelp},
    {"query", &fv::cli::queryCommand, &fv::cli::queryHelp},
    {"run", &fv::cli::runCommand, &fv::cli::runHelp},
};

int usage(QTextStream &out) {
    out << "Usage: ferrovane-cli <command> [options]\n\nCommands:\n"
           "  demo-db PATH [--scale N] [--force]   create the demo SQLite database\n"
           "  query [connection] VIEW [VALUE...]   retrieve a data view and print its rows\n"
           "  run SCREEN [connection] [options]    run a query screen headless and record it\n\n"
           "Run ferrovane-cli <command> --help for the options of a command, e.g.\n"
           "  ferrovane-cli run --help\n"
           "ferrovane-cli --version tells the version.\n";
    return 2;
}

}  // namespace

int main(int argc, char *argv[]) {
    // Headless: the screens' reports are laid out with real fonts, but no window is ever shown.
    // The other commands draw nothing and start without the GUI.
    std::unique_ptr<QCoreApplication> app;
    if (argc > 1 && std::strcmp(argv[1], "run") == 0) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("ferrovane-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(FERROVANE_VERSION));
    fv::useWorkstationLocale();
    QStringList args = QCoreApplication::arguments();
    QTextStream err(stderr);
    if (args.size() < 2)
        return usage(err);
    const QString name = args.takeAt(1);
    for (const CommandEntry &command : kCommands) {
        if (name == QLatin1String(command.name))
            return command.run(args);
    }
    if (name == QLatin1String("--version") || name == QLatin1String("-v")) {
        QTextStream(stdout) << "ferrovane-cli " << QCoreApplication::applicationVersion() << "\n";
        return 0;
    }
    if (name == QLatin1String("--help") || name == QLatin1String("-h")) {
        QTextStream out(stdout);
        usage(out);
        for (const CommandEntry &command : kCommands)
            out << "\n" << command.help();
        return 0;
    }
    err << "ferrovane-cli: unknown command '" << name << "'\n";
    return usage(err);
}
