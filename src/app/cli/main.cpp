/*
 * Starts the program, picks the command by the first argument and returns its exit code. run is
 * looked for in the raw argv, because the kind of application object depends on it and must be
 * known before one exists. The other names are looked up in a table once Qt holds the arguments.
 * Commands get the arguments without their name, which processCommand puts back for the parser.
 */
#include "app/cli/command_line_words.h"
#include "app/cli/commands.h"
#include "app/cli/ext_commands.h"
#include "platform/host/log_format.h"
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

// Returns the usage-error status so that a refusal can write return usage(err); the --help branch
// ignores it and returns 0.
int usage(QTextStream &out) {
    out << "Uso: ferrovane-cli <comando> [opções]\n\nComandos:\n"
           "  demo-db CAMINHO [--scale N] [--force]  cria o banco SQLite de demonstração\n"
           "  query [conexão] VISÃO [VALOR...]       recupera uma visão de dados e imprime as "
           "linhas\n"
           "  run TELA [conexão] [opções]            executa uma tela de consulta sem janelas e "
           "a registra\n\n"
           "Use ferrovane-cli <comando> --help para as opções de um comando, por exemplo\n"
           "  ferrovane-cli run --help\n"
           "ferrovane-cli --version diz a versão.\n";
    return 2;
}

}  // namespace

int main(int argc, char *argv[]) {
    fv::useLogFormat();
    // Only run lays reports out with fonts: it loads the library, which starts the GUI. The
    // other commands draw nothing and start a plain core application.
    const fv::cli::ExtCommands *ext = nullptr;
    // Only the first argument counts: run after some other word does not load the library.
    if (argc > 1 && std::strcmp(argv[1], kRun) == 0) {
        const fv::Result<const fv::cli::ExtCommands *> loaded = fv::cli::loadExtCommands();
        if (!loaded) {
            std::fprintf(stderr, "ferrovane-cli: %s\n", qPrintable(loaded.error().toString()));
            return 1;
        }
        ext = *loaded;
    }
    // Qt keeps using argc and argv while the application lives; as main's own parameters they
    // outlast it.
    const std::unique_ptr<QCoreApplication> app =
        ext ? ext->guiApplication(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ferrovane-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(FERROVANE_VERSION));
    fv::useWorkstationLocale();
    // Installed before any command runs, so the parser's texts are already translated when it
    // parses. Being declared after app, it is destroyed first, while the application it is
    // installed in still exists.
    fv::cli::CommandLineWords words;
    QCoreApplication::installTranslator(&words);
    QStringList args = QCoreApplication::arguments();
    QTextStream err(stderr);
    if (args.size() < 2)
        return usage(err);
    // "ferrovane-cli query d_x 1" leaves "ferrovane-cli", "d_x", "1" in args.
    const QString name = args.takeAt(1);
    for (const CommandEntry &command : kCommands) {
        if (name == QLatin1String(command.name))
            return command.run(args);
    }
    // ext is set only when the first argument was run, so no further comparison of the name is
    // needed.
    if (ext)
        return ext->run(args);
    if (name == QLatin1String("--version") || name == QLatin1String("-v")) {
        QTextStream(stdout) << "ferrovane-cli " << QCoreApplication::applicationVersion() << "\n";
        return 0;
    }
    if (name == QLatin1String("--help") || name == QLatin1String("-h")) {
        QTextStream out(stdout);
        usage(out);
        // The built-in helps go into the stream before the library is loaded, so they are still
        // printed when loading fails; the status is then 1.
        for (const CommandEntry &command : kCommands)
            out << "\n" << command.help();
        const fv::Result<const fv::cli::ExtCommands *> withRun = fv::cli::loadExtCommands();
        if (!withRun) {
            err << "ferrovane-cli: " << withRun.error().toString() << "\n";
            return 1;
        }
        out << "\n" << (*withRun)->runHelp();
        return 0;
    }
    err << "ferrovane-cli: comando desconhecido '" << name << "'\n";
    return usage(err);
}
