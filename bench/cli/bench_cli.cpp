// Start-up of ferrovane-cli: `query` of a small lookup (the 27 states, dddw_nom_uf) against the
// floor, a Qt program that opens the same SQLite file read-only, runs the view's statement with
// QSqlQuery and prints the rows the same way. Each side runs as a process of its own, twenty
// times in turn; the best wall time of each counts. Both must print the same text.
//
// --check: the demo database at scale 1, each side once, their output compared.

#include "bench_support.h"
#include "demo/demo_data.h"
#include "views/shipped_views.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

constexpr int kRuns = 20;
const char *const kView = "dddw_nom_uf";

int fail(const QString &what) {
    std::fprintf(stderr, "bench_cli: %s\n", qPrintable(what));
    return 1;
}

// The floor, in this process: argv = --floor FILE SQL CHARCOLUMNS NAMES, where CHARCOLUMNS
// holds a 'c' for every char column (its values lose their trailing blanks, as the engine's).
int floorCase(char **argv) {
    int argc = 1;
    QCoreApplication app(argc, argv);
    const QString charColumns = QString::fromLocal8Bit(argv[4]);
    QTextStream out(stdout);
    out << QString::fromLocal8Bit(argv[5]) << "\n";
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
        db.setDatabaseName(QStringLiteral(":memory:"));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open())
            return 1;
        QSqlQuery query(db);
        query.prepare(QStringLiteral("ATTACH DATABASE ? AS dbo"));
        query.addBindValue(QString::fromLocal8Bit(argv[2]));
        if (!query.exec() || !query.exec(QString::fromLocal8Bit(argv[3])))
            return 1;
        while (query.next()) {
            for (int c = 0; c < charColumns.size(); ++c) {
                QString cell = query.value(c).toString();
                if (charColumns[c] == u'c') {
                    qsizetype n = cell.size();
                    while (n > 0 && cell[n - 1] == u' ')
                        --n;
                    cell.truncate(n);
                }
                out << (c > 0 ? "\t" : "") << cell;
            }
            out << "\n";
        }
    }
    return 0;
}

struct Run {
    double seconds = 0;
    QByteArray output;
};

std::optional<Run> run(const QString &program, const QStringList &arguments) {
    QProcess process;
    const auto start = std::chrono::steady_clock::now();
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return std::nullopt;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return Run{seconds, process.readAllStandardOutput()};
}

}  // namespace

int main(int argc, char **argv) {
    if (argc == 6 && std::strcmp(argv[1], "--floor") == 0)
        return floorCase(argv);
    QCoreApplication app(argc, argv);
    const bool checking = fv::bench::checkMode(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("demo.db"));
    fv::ViewRegistry registry;
    if (const fv::Result<void> made = fv::generateDemoDatabase(path, 1, false); !made)
        return fail(made.error().toString());
    if (const fv::Result<void> loaded = fv::loadShippedViews(registry); !loaded)
        return fail(loaded.error().toString());
    const fv::CompiledView &view = *registry.find(QString::fromLatin1(kView));
    QString charColumns;
    QStringList names;
    for (const fv::ResultColumn &c : view.definition.columns) {
        charColumns += c.type.kind == fv::ColumnType::Kind::Char ? u'c' : u'-';
        names.append(c.name);
    }
    const QString self = QCoreApplication::applicationFilePath();
    const QStringList floorArguments = {QStringLiteral("--floor"), path,
                                        view.statement.positionalSql(), charColumns,
                                        names.join(u'\t')};
    const QStringList cliArguments = {QStringLiteral("query"), QStringLiteral("--sqlite"), path,
                                      QString::fromLatin1(kView)};

    double cliBest = 1e9, floorBest = 1e9;
    QByteArray cliOutput, floorOutput;
    for (int i = 0; i < (checking ? 1 : kRuns); ++i) {
        const std::optional<Run> cli = run(QStringLiteral(FERROVANE_CLI), cliArguments);
        const std::optional<Run> floor = run(self, floorArguments);
        if (!cli || !floor)
            return fail(QStringLiteral("a side failed"));
        cliBest = std::min(cliBest, cli->seconds);
        floorBest = std::min(floorBest, floor->seconds);
        cliOutput = cli->output;
        floorOutput = floor->output;
    }
    if (cliOutput != floorOutput || cliOutput.count('\n') < 2)
        return fail(QStringLiteral("ferrovane-cli and the floor print other rows:\n%1\n---\n%2")
                        .arg(QString::fromUtf8(cliOutput), QString::fromUtf8(floorOutput)));
    if (checking) {
        std::printf("bench_cli: ferrovane-cli and the floor print the same %lld rows\n",
                    static_cast<long long>(cliOutput.count('\n') - 1));
        return 0;
    }
    std::printf("cli.query_startup_ms: %.1f\n", cliBest * 1000);
    std::printf("cli.floor_startup_ms: %.1f\n", floorBest * 1000);
    std::printf("cli.query_startup_ratio: %.2f (target <= 1.3)\n", cliBest / floorBest);
    return 0;
}
