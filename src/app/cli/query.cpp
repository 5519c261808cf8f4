/*
 * Carries out a query from parsed options to delivered rows, the same way for every QueryOutput.
 * What can be checked without a database comes first: the name, the output's options, the
 * connection options, the view and the number of values. Only then does it connect, retrieve and
 * hand the rows over. The first failure is reported and ends the run.
 */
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
    // The switch has no default, so a compiler that warns of unhandled enumerators points here
    // when ArgumentType grows. A value outside the cases gets an empty word.
    return {};
}

// Fails when view takes another number of values, saying the arguments it takes, in order.
Result<void> checkValueCount(const CompiledView &view, qsizetype given) {
    const QList<ArgumentDecl> &arguments = view.definition.arguments;
    // The count must match exactly; extra values are refused just as absent ones are.
    if (given == arguments.size())
        return {};
    // For a view of two arguments given one value the message ends "recebe 2 valores, nesta ordem:
    // a (número), b (texto); foi dado 1."
    const QString gave = given == 0   ? QStringLiteral("nenhum foi dado")
                         : given == 1 ? QStringLiteral("foi dado 1")
                                      : QStringLiteral("foram dados %1").arg(given);
    if (arguments.isEmpty())
        return Error{
            {},
            QStringLiteral("a visão %1 não recebe valores; %2.").arg(view.definition.name, gave)};
    QStringList expected;
    for (const ArgumentDecl &a : arguments)
        expected.append(QStringLiteral("%1 (%2)").arg(a.name, typeWord(a.type)));
    // One arg() call with all the texts replaces them in a single pass, so a "%1" inside a name is
    // not taken for a placeholder.
    return Error{
        {},
        QStringLiteral("a visão %1 recebe %2, nesta ordem: %3; %4.")
            .arg(view.definition.name,
                 arguments.size() == 1 ? QStringLiteral("1 valor")
                                       : QStringLiteral("%1 valores").arg(arguments.size()),
                 expected.join(QStringLiteral(", ")), gave)};
}

}  // namespace

// The option members are initialised before this body runs, so they can be registered here. The
// order of the positional arguments matters for the help's usage line: name, view, values.
QueryOptions::QueryOptions() {
    parser.setApplicationDescription(QStringLiteral(
        "Recupera uma visão de dados e imprime suas linhas, separadas por tabulação, na "
        "ordem de classificação da visão. Dá-se um valor para cada argumento da visão, "
        "na ordem deles; datas e horas como AAAA-MM-DD[ HH:MM:SS]. Com --output a lista "
        "é gravada num arquivo, como CSV ou como pasta de trabalho do Excel: os textos "
        "que a lista mostra sob os títulos de coluna da visão.\n\n"
        "Exemplos:\n"
        "  ferrovane-cli query --sqlite demo.sqlite d_con_responsabilidades 1 "
        "030100000000 2020-01-01 T\n"
        "  ferrovane-cli query --sqlite demo.sqlite --format xlsx --output "
        "inativos.xlsx d_con_inativos"));
    parser.addHelpOption();
    addCommandName(parser, QStringLiteral("query"));
    connection.addTo(parser);
    parser.addOptions({formatOption, outputOption});
    parser.addPositionalArgument(QStringLiteral("visão"),
                                 QStringLiteral("Nome da visão de dados."));
    // The brackets and dots only shape the help; the parser does not count positionals, so
    // runQuery checks their number itself.
    parser.addPositionalArgument(QStringLiteral("valores"),
                                 QStringLiteral("Argumentos da recuperação."),
                                 QStringLiteral("[valor...]"));
}

int runQuery(const QueryOptions &options, QueryOutput &output) {
    const QCommandLineParser &parser = options.parser;
    QTextStream err(stderr);
    // Drops the command's name, leaving the view's name and then its values.
    QStringList positional = parser.positionalArguments().mid(1);
    if (positional.isEmpty()) {
        err << "query: dê o nome de uma visão de dados\n";
        return 2;
    }
    // Must succeed before write() is called: ListFile works out its file and format here.
    if (const Result<void> checked = output.check(); !checked) {
        err << "query: " << checked.error().toString() << "\n";
        return 2;
    }
    // Takes the options alone, not the desktop's stored connection: without --sqlite, --pg or
    // --odbc the query is refused.
    const Result<ConnectionSettings> settings = options.connection.settings(parser);
    if (!settings) {
        err << "query: " << settings.error().toString() << "\n";
        return 2;
    }

    const QString viewName = positional.takeFirst();
    // Asked apart from loading, so that a mistyped name gives status 2 and a definition that fails
    // to load gives 1.
    if (!isShippedView(viewName)) {
        err << "query: não há visão de dados chamada " << viewName << "\n";
        return 2;
    }
    ViewRegistry registry;
    if (const Result<void> loaded = loadShippedView(registry, viewName); !loaded) {
        err << "query: " << loaded.error().toString() << "\n";
        return 1;
    }
    // find() can be dereferenced because the view was loaded into the registry just above.
    if (const Result<void> counted = checkValueCount(*registry.find(viewName), positional.size());
        !counted) {
        err << "query: " << counted.error().toString() << "\n";
        return 2;
    }

    // Declared before view, which gets its address, and so destroyed after it.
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
    // Each value is passed as text whatever type its argument declares: 1 and 2020-01-01 both go
    // in as strings.
    for (const QString &v : positional)
        values.append(Value::string(v));
    const long rows = view.retrieve(values);
    // Only a negative count is a failure. Zero rows is a valid result and still reaches the
    // output.
    if (rows < 0) {
        err << "query: " << view.lastError() << "\n";
        return 1;
    }
    return output.write(view, rows);
}

}  // namespace fv::cli
