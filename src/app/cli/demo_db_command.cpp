/*
 * Creates the demonstration database from a path, a scale and a flag to replace an existing file.
 * The help and the command build their parser from the same struct, so the help shows the very
 * options the command takes. A refused command line gives status 2, a failed generation 1, success
 * 0.
 */
#include "app/cli/commands.h"

#include "demo/demo_data.h"

#include <QCommandLineParser>
#include <QTextStream>

namespace fv::cli {

namespace {

struct DemoDbOptions {
    // The body may use scale and force although they are declared further down: members are
    // initialised before the body runs.
    DemoDbOptions() {
        parser.setApplicationDescription(
            QStringLiteral("Cria o banco SQLite de demonstração: as mesmas opções dão sempre o "
                           "mesmo conteúdo.\n\nExemplo:\n"
                           "  ferrovane-cli demo-db demo.sqlite --scale 10 --force"));
        parser.addHelpOption();
        addCommandName(parser, QStringLiteral("demo-db"));
        parser.addPositionalArgument(QStringLiteral("caminho"),
                                     QStringLiteral("O arquivo a criar."));
        parser.addOptions({scale, force});
    }
    QCommandLineParser parser;
    const QCommandLineOption scale{
        QStringLiteral("scale"),
        QStringLiteral("Múltiplo do tamanho padrão (cerca de 2.000 servidores e 8.000 "
                       "nomeações por unidade de escala)."),
        QStringLiteral("n"), QStringLiteral("1")};
    const QCommandLineOption force{QStringLiteral("force"),
                                   QStringLiteral("Substitui o arquivo, se existir.")};
};

}  // namespace

QString demoDbHelp() {
    // The help needs only the declarations, so nothing is parsed here.
    return DemoDbOptions().parser.helpText();
}

int demoDbCommand(const QStringList &arguments) {
    DemoDbOptions options;
    QCommandLineParser &parser = options.parser;
    const QCommandLineOption &scale = options.scale;
    const QCommandLineOption &force = options.force;
    // May end the process, on --help or an unknown option; what follows runs only with a parsed
    // command line.
    processCommand(parser, arguments, QStringLiteral("demo-db"));

    QTextStream err(stderr);
    // The first positional is the command's name, put back by processCommand: "demo-db",
    // "demo.sqlite" becomes just "demo.sqlite".
    const QStringList positional = parser.positionalArguments().mid(1);
    if (positional.size() != 1) {
        err << "demo-db: dê um CAMINHO\n";
        return 2;
    }
    bool ok = false;
    const int n = parser.value(scale).toInt(&ok);
    // Without --scale the option's default "1" is converted, so n is 1; "2.5" clears ok and "0"
    // fails the range.
    if (!ok || n < 1 || n > kDemoMaxScale) {
        err << "demo-db: --scale deve ser um número inteiro de 1 a " << kDemoMaxScale << "\n";
        return 2;
    }
    if (const Result<void> made = generateDemoDatabase(positional.first(), n, parser.isSet(force));
        !made) {
        err << "demo-db: " << made.error().toString() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace fv::cli
