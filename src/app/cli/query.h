#pragma once

#include "app/cli/connection_options.h"
#include "platform/dataview/model/dataview.h"

#include <QCommandLineParser>
#include <QStringList>

namespace fv::cli {

// The options of query.
struct QueryOptions {
    QueryOptions();

    // Whether the list goes to a file (--output, or --format without it, which is refused
    // there): that half of the command is in the library (ext_commands.h).
    bool toFile() const { return parser.isSet(outputOption) || parser.isSet(formatOption); }

    QCommandLineParser parser;
    const ConnectionOptions connection;
    const QCommandLineOption formatOption{QStringLiteral("format"),
                                          QStringLiteral("O formato de --output: csv ou xlsx "
                                                         "(padrão: a extensão do arquivo)."),
                                          QStringLiteral("formato")};
    const QCommandLineOption outputOption{
        QStringLiteral("output"),
        QStringLiteral("Grava a lista em ARQUIVO, como CSV (UTF-8) ou como pasta de trabalho "
                       "do Excel, em vez das linhas separadas por tabulação."),
        QStringLiteral("arquivo")};
};

// Where query puts the rows it retrieved.
class QueryOutput {
  public:
    virtual ~QueryOutput() = default;
    // Fails with what is wrong with the output's options, checked before connecting.
    virtual Result<void> check() { return {}; }
    // Puts the retrieved rows out, saying what failed on the standard error; returns the exit
    // status.
    virtual int write(const DataView &view, long rows) = 0;
};

// Retrieves the shipped view that the parsed options name, with their values, into output.
// What fails is said on the standard error, after "query: "; the status is 2 for a bad option
// (values that are not one for each of the view's arguments among them) or an unknown view, 1
// when the view's definition or the database fail, else output's.
int runQuery(const QueryOptions &options, QueryOutput &output);

}  // namespace fv::cli
