/*
 * Runs query with a file as its destination, through the same runQuery as the printed list.
 * runQuery calls check() before connecting, which settles the file's name and format, and write()
 * after retrieving, which exports with them. write() therefore relies on a check() that succeeded.
 */
#include "app/cli/commands.h"

#include "app/cli/query.h"
#include "platform/dataview/export/list_export.h"

#include <QTextStream>

#include <optional>

namespace fv::cli {

namespace {

// The list in a file: --output FILE, as CSV or as a workbook, in the format of --format, else
// of FILE's extension.
class ListFile : public QueryOutput {
  public:
    // Keeps a reference, so the options must outlive this object; queryToFileCommand declares them
    // first.
    explicit ListFile(const QueryOptions &options) : m_options(options) {}

    Result<void> check() override {
        const QCommandLineParser &parser = m_options.parser;
        const QCommandLineOption &output = m_options.outputOption;
        const QCommandLineOption &format = m_options.formatOption;
        // This command is entered with --output or --format, so when the first is absent it is
        // --format that lacks its partner.
        if (!parser.isSet(output))
            return Error{QStringLiteral("--format"), QStringLiteral("precisa de --output ARQUIVO")};
        m_file = parser.value(output);
        // --format wins over the extension: "--format csv --output lista.xlsx" is exported as CSV.
        m_format =
            parser.isSet(format) ? parseExportFormat(parser.value(format)) : exportFormatOf(m_file);
        if (m_format)
            return {};
        // No format was recognised; the message blames the option the format was to come from.
        if (parser.isSet(format))
            return Error{QStringLiteral("--format %1").arg(parser.value(format)),
                         QStringLiteral("dê csv ou xlsx")};
        return Error{QStringLiteral("--output %1").arg(m_file),
                     QStringLiteral("dê --format csv ou xlsx, ou um arquivo terminado em .csv ou "
                                    ".xlsx")};
    }

    int write(const DataView &view, long rows) override {
        QTextStream err(stderr);
        // The view's transaction was set by runQuery, and m_format holds a value because check()
        // fails without one.
        if (const Result<void> exported =
                exportList(view, m_file, *m_format, view.transObject()->isDemo());
            !exported) {
            err << "query: " << exported.error().toString() << "\n";
            return 1;
        }
        err << rows << (rows == 1 ? " linha gravada em " : " linhas gravadas em ") << m_file
            << "\n";
        return 0;
    }

  private:
    const QueryOptions &m_options;
    QString m_file;
    // Empty until check() recognises a format.
    std::optional<ExportFormat> m_format;
};

}  // namespace

int queryToFileCommand(const QStringList &arguments) {
    QueryOptions options;
    processCommand(options.parser, arguments, QStringLiteral("query"));
    ListFile output(options);
    return runQuery(options, output);
}

}  // namespace fv::cli
