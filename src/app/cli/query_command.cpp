#include "app/cli/commands.h"

#include "app/cli/checked_output.h"
#include "app/cli/connection_options.h"
#include "platform/dataview/export/list_export.h"
#include "platform/dataview/model/dataview.h"
#include "views/shipped_views.h"

#include <QCommandLineParser>
#include <QTextStream>

#include <optional>

namespace fv::cli {

namespace {

struct ExportTarget {
    QString file;
    ExportFormat format;
};

struct QueryOptions {
    QueryOptions() {
        parser.setApplicationDescription(
            QStringLiteral("Retrieves a data view and prints its rows, tab-separated, in the "
                           "view's sort order. Values are given in the order of the view's "
                           "arguments; datetimes as YYYY-MM-DD[ HH:MM:SS]. With --output the "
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
        parser.addPositionalArgument(QStringLiteral("values"),
                                     QStringLiteral("Retrieval arguments."),
                                     QStringLiteral("[value...]"));
    }

    // --output FILE in the format of --format, else of FILE's extension; nullopt without
    // --output. *error says what is wrong with the two options, and stays empty when nothing is.
    std::optional<ExportTarget> exportTarget(QString *error) const {
        if (!parser.isSet(outputOption)) {
            if (parser.isSet(formatOption))
                *error = QStringLiteral("--format needs --output FILE");
            return std::nullopt;
        }
        const QString file = parser.value(outputOption);
        const std::optional<ExportFormat> format =
            parser.isSet(formatOption) ? parseExportFormat(parser.value(formatOption))
                                       : exportFormatOf(file);
        if (!format) {
            *error = parser.isSet(formatOption)
                         ? QStringLiteral("--format %1: give csv or xlsx")
                               .arg(parser.value(formatOption))
                         : QStringLiteral(
                               "--output %1: give --format csv or xlsx, or a file "
                               "ending in .csv or .xlsx")
                               .arg(file);
            return std::nullopt;
        }
        return ExportTarget{file, *format};
    }

    QCommandLineParser parser;
    const ConnectionOptions connection;
    const QCommandLineOption formatOption{QStringLiteral("format"),
                                          QStringLiteral("The format of --output: csv or xlsx "
                                                         "(default: the file's extension)."),
                                          QStringLiteral("format")};
    const QCommandLineOption outputOption{
        QStringLiteral("output"),
        QStringLiteral("Write the list to FILE, as CSV (UTF-8) or as an Excel workbook, "
                       "instead of the tab-separated rows."),
        QStringLiteral("file")};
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

    QTextStream err(stderr);
    QStringList positional = parser.positionalArguments().mid(1);
    if (positional.isEmpty()) {
        err << "query: give the name of a data view\n";
        return 2;
    }
    QString error;
    const std::optional<ExportTarget> target = options.exportTarget(&error);
    if (!error.isEmpty()) {
        err << "query: " << error << "\n";
        return 2;
    }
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

    if (target) {
        if (const QString failed = exportList(view, target->file, target->format);
            !failed.isEmpty()) {
            err << "query: " << failed << "\n";
            return 1;
        }
        err << rows << (rows == 1 ? " row" : " rows") << " written to " << target->file << "\n";
        return 0;
    }
    const QList<ResultColumn> &columns = view.view()->definition.columns;
    QStringList names;
    for (const ResultColumn &c : columns)
        names.append(c.name);
    CheckedOutput out = CheckedOutput::standardOutput(QStringLiteral("the rows"));
    bool writing = out.write((names.join(QLatin1Char('\t')) + u'\n').toUtf8());
    for (long r = 1; r <= rows && writing; ++r) {
        QStringList cells;
        for (int c = 0; c < columns.size(); ++c)
            cells.append(view.getItem(r, c).toText());
        writing = out.write((cells.join(QLatin1Char('\t')) + u'\n').toUtf8());
    }
    if (const QString failed = out.close(); !failed.isEmpty()) {
        err << "query: " << failed << "\n";
        return 1;
    }
    err << rows << (rows == 1 ? " row\n" : " rows\n");
    return 0;
}

}  // namespace fv::cli
