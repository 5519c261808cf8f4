/*
 * Starts the program and hands control to the command named by the first argument. The kind of Qt
 * application is settled first, from the raw argv, because it must be known before one is built.
 * After that the built-in table is searched, then the loaded library, then the version and help
 * options. Each command receives the arguments without its own name and supplies the exit code.
 */
#include "app/cli/commands.h"
#include "app/cli/ext_commands.h"
#include "platform/host/workstation_locale.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

namespace {

struct CommandEntry {
    const char *name;
    fv::cli::Command run;
    QString (*help)();
};

// The commands built into the program; run is in the library (ext_commands.h).
constexpr CommandEntry kCommands[] = {
    {"demo-db", &fv::cli::demoDbCommand, &fv::cli::demoDbHelp},
    {"query", &fv::cli::queryCommand, &fv::cli::queryHelp},
};
constexpr char kRun[] = "run";

// The stream is the caller's choice: standard error for a wrong call, standard output for help.
// The result is the exit code for wrong usage.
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
    // Only run lays reports out with fonts: it loads the library, which starts the GUI. The
    // other commands draw nothing and start a plain core application.
    const fv::cli::ExtCommands *ext = nullptr;
    // Only the first argument counts, so a view called "run" in "query run" does not load the
    // library.
    if (argc > 1 && std::strcmp(argv[1], kRun) == 0) {
        QString error;
        ext = fv::cli::loadExtCommands(&error);
        if (!ext) {
            std::fprintf(stderr, "ferrovane-cli: %s\n", qPrintable(error));
            return 1;
        }
    }
    const std::unique_ptr<QCoreApplication> app =
        ext ? ext->guiApplication(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ferrovane-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(FERROVANE_VERSION));
    fv::useWorkstationLocale();
    QStringList args = QCoreApplication::arguments();
    QTextStream err(stderr);
    if (args.size() < 2)
        return usage(err);
    // Removes the command name but keeps the program name, as Command expects: "ferrovane-cli
    // query sales 5" becomes name "query" and args "ferrovane-cli", "sales", "5".
    const QString name = args.takeAt(1);
    for (const CommandEntry &command : kCommands) {
        if (name == QLatin1String(command.name))
            return command.run(args);
    }
    // No name test is needed: ext is set only when the first argument was run.
    if (ext)
        return ext->run(args);
    if (name == QLatin1String("--version") || name == QLatin1String("-v")) {
        QTextStream(stdout) << "ferrovane-cli " << QCoreApplication::applicationVersion() << "\n";
        return 0;
    }
    if (name == QLatin1String("--help") || name == QLatin1String("-h")) {
        QTextStream out(stdout);
        // The returned 2 is ignored, since help that was asked for is no error.
        usage(out);
        for (const CommandEntry &command : kCommands)
            out << "\n" << command.help();
        QString error;
        // ext is null on this path, so the library is loaded just for run's help. If that fails,
        // the help written so far still appears, but the exit code is 1.
        const fv::cli::ExtCommands *withRun = fv::cli::loadExtCommands(&error);
        if (!withRun) {
            err << "ferrovane-cli: " << error << "\n";
            return 1;
        }
        out << "\n" << withRun->runHelp();
        return 0;
    }
    err << "ferrovane-cli: unknown command '" << name << "'\n";
    return usage(err);
}
