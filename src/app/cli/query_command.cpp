#include "app/cli/commands.h"

#include "app/cli/connection_options.h"
#include "platform/dataview/model/dataview.h"
#include "views/shipped_views.h"

#include <QCommandLineParser>
#include <QTextStream>

namespace fv::cli {

namespace {

struct QueryOptions {
    QueryOptions() {
        parser.setApplicationDescription(
            QStringLiteral("Retrieves a data view and prints its rows, tab-separated, in the "
                           "view's sort order. Values are given in the order of the view's "
                           "arguments; datetimes as YYYY-MM-DD[ HH:MM:SS].\n\nExample:\n"
                           "  ferrovane-cli query --sqlite demo.sqlite d_con_responsabilidades 1 "
                           "030100000000 2020-01-01 T"));
        parser.addHelpOption();
        addCommandName(parser, QStringLiteral("query"));
        connection.addTo(parser);
        parser.addPositionalArgument(QStringLiteral("view"), QStringLiteral("Data view name."));
        parser.addPositionalArgument(QStringLiteral("values"),
                                     QStringLiteral("Retrieval arguments."),
                                     QStringLiteral("[value...]"));
    }
    QCommandLineParser parser;
    const ConnectionOptions connection;
};

}  // namespace

QString queryHelp() {
    return QueryOptions().parser.helpText();
}

int queryCommand(const QStringList &arguments) {
    QueryOptions options;
    QCommandLineParser &parser = options.parser;
    const ConnectionOptions &connection = options.connection;
    processCommand(parser, arguments, QStringLiteral("query"));

    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList positional = parser.positionalArguments().mid(1);
    if (positional.isEmpty()) {
        err << "query: give the name of a data view\n";
        return 2;
    }
    QString error;
    const auto settings = connection.settings(parser, &error);
    if (!settings) {
        err << "query: " << error << "\n";
        return 2;
    }

    ViewRegistry registry;
    if (!loadShippedViews(registry, &error)) {
        err << "query: " << error << "\n";
        return 1;
    }
    const QString viewName = positional.takeFirst();
    if (!registry.find(viewName)) {
        err << "query: no data view named " << viewName << "\n";
        return 2;
    }

    Transaction sqlca;
    DbError dbError;
    if (!sqlca.connect(*settings, passwordFromEnvironment(*settings), &dbError)) {
        err << "query: " << dbError.toString() << "\n";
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

    const QList<ResultColumn> &columns = view.view()->definition.columns;
    QStringList names;
    for (const ResultColumn &c : columns)
        names.append(c.name);
    out << names.join(QLatin1Char('\t')) << "\n";
    for (long r = 1; r <= rows; ++r) {
        QStringList cells;
        for (int c = 0; c < columns.size(); ++c)
            cells.append(view.getItem(r, c).toText());
        out << cells.join(QLatin1Char('\t')) << "\n";
    }
    err << rows << (rows == 1 ? " row\n" : " rows\n");
    return 0;
}

}  // namespace fv::cli
