/*
 * Runs query in the main program. It parses the arguments, then either passes them on to the
 * library, when the list goes to a file, or retrieves the view and prints it. The rows go to
 * standard output, the row count and failures to standard error, so a pipe receives nothing but
 * the table.
 */
#include "app/cli/commands.h"

#include "app/cli/checked_output.h"
#include "app/cli/ext_commands.h"
#include "app/cli/query.h"

#include <QTextStream>

namespace fv::cli {

namespace {

// The rows, tab-separated, under the column names, on the standard output.
class StandardOutputRows : public QueryOutput {
  public:
    int write(const DataView &view, long rows) override {
        QTextStream err(stderr);
        const QList<ResultColumn> &columns = view.view()->definition.columns;
        QStringList names;
        for (const ResultColumn &c : columns)
            names.append(c.name);
        CheckedOutput out = CheckedOutput::standardOutput(QStringLiteral("as linhas"));
        // Written even when there are no rows, so an empty result still shows its columns.
        bool writing = out.write((names.join(QLatin1Char('\t')) + u'\n').toUtf8());
        // Rows count from 1, columns from 0. The loop ends at the first failed write, as later
        // data would be dropped anyway.
        for (long r = 1; r <= rows && writing; ++r) {
            QStringList cells;
            for (int c = 0; c < columns.size(); ++c)
                cells.append(view.getItem(r, c).toText());
            writing = out.write((cells.join(QLatin1Char('\t')) + u'\n').toUtf8());
        }
        // close() tells of a failure in any earlier write too, so the row count is announced only
        // after it succeeds.
        if (const Result<void> closed = out.close(); !closed) {
            err << "query: " << closed.error().toString() << "\n";
            return 1;
        }
        err << rows << (rows == 1 ? " linha\n" : " linhas\n");
        return 0;
    }
};

}  // namespace

QString queryHelp() {
    return QueryOptions().parser.helpText();
}

int queryCommand(const QStringList &arguments) {
    QueryOptions options;
    // Parsing comes before loading, so --help and bad options are answered without the library.
    processCommand(options.parser, arguments, QStringLiteral("query"));
    if (options.toFile()) {
        const Result<const ExtCommands *> ext = loadExtCommands();
        if (!ext) {
            QTextStream(stderr) << "query: " << ext.error().toString() << "\n";
            return 1;
        }
        // The arguments go over as received, without the name, because the library's command
        // parses them anew.
        return (*ext)->queryToFile(arguments);
    }
    StandardOutputRows output;
    return runQuery(options, output);
}

}  // namespace fv::cli
