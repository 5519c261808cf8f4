#include "app/cli/query.h"

#include "app/cli/commands.h"
#include "views/shipped_views.h"

#include <QTextStream>

namespace fv::cli {

namespace {

QString typeWord(ArgumentType type) {
    switch (type) {
        case ArgumentType::Number:
            return QStringLiteral("número");
        case ArgumentType::String:
            return QStringLiteral("texto");
        case ArgumentType::DateTime:
            return QStringLiteral("data e hora");
    }
    return {};
}

// What is wrong with giving view so many values: the arguments it takes, in order; empty when
// the count is the view's.
QString wrongValueCount(const CompiledView &view, qsizetype given) {
    const QList<ArgumentDecl> &arguments = view.definition.arguments;
    if (given == arguments.size())
        return {};
    const QString gave = given == 0   ? QStringLiteral("nenhum foi dado")
                         : given == 1 ? QStringLiteral("foi dado 1")
                                      : QStringLiteral("foram dados %1").arg(given);
    if (arguments.isEmpty())
        return QStringLiteral("a visão %1 não recebe valores; %2.").arg(view.definition.name, gave);
    QStringList expected;
    for (const ArgumentDecl &a : arguments)
        expected.append(QStringLiteral("%1 (%2)").arg(a.name, typeWord(a.type)));
    return QStringLiteral("a visão %1 recebe %2, nesta ordem: %3; %4.")
        .arg(view.definition.name,
             arguments.size() == 1 ? QStringLiteral("1 valor")
                                   : QStringLiteral("%1 valores").arg(arguments.size()),
             expected.join(QStringLiteral(", ")), gave);
}

}  // namespace

QueryOptions::QueryOptions() {
    parser.setApplicationDescription(QStringLiteral(
        "Retrieves a data view and prints its rows, tab-separated, in the "
        "view's sort order. One value is given for each of the view's "
        "arguments, in their order; datetimes as YYYY-MM-DD[ HH:MM:SS]. With --output the "
        "list is written to a file instead, as CSV or as an Excel workbook: "
        "the texts the list shows under the view's column headings.\n\n"
        "Examples:\n"
        "  ferrovane-cli query --sqlite demo.sqlite d_con_responsabilidades 1 "
        "030100000000 2020-01-01 T\n"
        "  ferrovane-cli query --sqlite demo.sqlite --format xlsx --output "
        "inativos.xlsx d_con_inativos"));
    parser.addHelpOption();
    addCommandName(parser, QStringLiteral("query"));
    connection.addTo(parser);
    parser.addOptions({formatOption, outputOption});
    parser.addPositionalArgument(QStringLiteral("view"), QStringLiteral("Data view name."));
    parser.addPositionalArgument(QStringLiteral("values"), QStringLiteral("Retrieval arguments."),
                                 QStringLiteral("[value...]"));
}

int runQuery(const QueryOptions &options, QueryOutput &output) {
    const QCommandLineParser &parser = options.parser;
    QTextStream err(stderr);
    QStringList positional = parser.positionalArguments().mid(1);
    if (positional.isEmpty()) {
        err << "query: give the name of a data view\n";
        return 2;
    }
    QString error = output.check();
    if (!error.isEmpty()) {
        err << "query: " << error << "\n";
        return 2;
    }
    const auto settings = options.connection.settings(parser, &error);
    if (!settings) {
        err << "query: " << error << "\n";
        return 2;
    }

    const QString viewName = positional.takeFirst();
    if (!isShippedView(viewName)) {
        err << "query: no data view named " << viewName << "\n";
        return 2;
    }
    ViewRegistry registry;
    if (!loadShippedView(registry, viewName, &error)) {
        err << "query: " << error << "\n";
        return 1;
    }
    if (const QString wrong = wrongValueCount(*registry.find(viewName), positional.size());
        !wrong.isEmpty()) {
        err << "query: " << wrong << "\n";
        return 2;
    }

    Transaction sqlca;
    if (const Result<void> connected = sqlca.connect(*settings, passwordFromEnvironment(*settings));
        !connected) {
        err << "query: " << connected.error().toString() << "\n";
        return 1;
    }
    DataView view(registry);
    view.setDataObject(viewName);
    view.setTransObject(&sqlca);
    QList<Value> values;
    for (const QString &v : positional)
        values.append(Value::string(v));
    const long rows = view.retrieve(values);
    if (rows < 0) {
        err << "query: " << view.lastError() << "\n";
        return 1;
    }
    return output.write(view, rows);
}

}  // namespace fv::cli
