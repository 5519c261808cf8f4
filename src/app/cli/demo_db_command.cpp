#include "app/cli/commands.h"

#include "demo/demo_data.h"

#include <QCommandLineParser>
#include <QTextStream>

namespace fv::cli {

namespace {

struct DemoDbOptions {
    DemoDbOptions() {
        parser.setApplicationDescription(
            QStringLiteral("Creates the demo SQLite database: the same options always give the "
                           "same content.\n\nExample:\n"
                           "  ferrovane-cli demo-db demo.sqlite --scale 10 --force"));
        parser.addHelpOption();
        addCommandName(parser, QStringLiteral("demo-db"));
        parser.addPositionalArgument(QStringLiteral("path"), QStringLiteral("The file to create."));
        parser.addOptions({scale, force});
    }
    QCommandLineParser parser;
    const QCommandLineOption scale{
        QStringLiteral("scale"),
        QStringLiteral("Multiple of the default size (about 2,000 servants and 8,000 "
                       "appointments per unit of scale)."),
        QStringLiteral("n"), QStringLiteral("1")};
    const QCommandLineOption force{QStringLiteral("force"),
                                   QStringLiteral("Replace the file if it exists.")};
};

}  // namespace

QString demoDbHelp() {
    return DemoDbOptions().parser.helpText();
}

int demoDbCommand(const QStringList &arguments) {
    DemoDbOptions options;
    QCommandLineParser &parser = options.parser;
    const QCommandLineOption &scale = options.scale;
    const QCommandLineOption &force = options.force;
    processCommand(parser, arguments, QStringLiteral("demo-db"));

    QTextStream err(stderr);
    const QStringList positional = parser.positionalArguments().mid(1);
    if (positional.size() != 1) {
        err << "demo-db: give one PATH\n";
        return 2;
    }
    bool ok = false;
    const int n = parser.value(scale).toInt(&ok);
    if (!ok || n < 1 || n > kDemoMaxScale) {
        err << "demo-db: --scale must be a whole number from 1 to " << kDemoMaxScale << "\n";
        return 2;
    }
    QString error;
    if (!generateDemoDatabase(positional.first(), n, parser.isSet(force), &error)) {
        err << "demo-db: " << error << "\n";
        return 1;
    }
    return 0;
}

}  // namespace fv::cli
