// Generates the demo database at scale 125 (about a million appointments), timed, then reads all
// appointments through Transaction::select and through plain QSqlQuery stepping over the same
// connection kind, and prints the times and their ratio. Untimed, each side then reads them once
// more into a digest of every value; the two must agree.
//
// --check: the demo database at scale 1, both sides read once and compared, nothing timed.

#include "bench_support.h"
#include "demo/demo_data.h"
#include "platform/db/transaction.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>

using namespace fv;

namespace {

constexpr int kScale = 125;  // about 1,000,000 appointments
constexpr int kCheckScale = 1;
// The best of these rounds counts for each side; with --check no round runs at all.
constexpr int kRounds = 3;

// The column order here is tied to two other places: the list of types in main, which names a type
// for each of these twelve columns in turn, and the loop bound 12 in rawSeconds. A column added,
// dropped or moved must be changed there too.
const char *const kSelect =
    "SELECT dbo.RESPONSABILIDADE.COD_RESPONS, dbo.RESPONSABILIDADE.NUM_MATR_SERVIDOR, "
    "dbo.RESPONSABILIDADE.COD_ORG, dbo.RESPONSABILIDADE.NOM_SUB_UNID, "
    "dbo.RESPONSABILIDADE.tipo_perfil, dbo.RESPONSABILIDADE.DAT_NOMEA, "
    "dbo.RESPONSABILIDADE.ATO_NOMEA, dbo.RESPONSABILIDADE.DAT_PUBLIC_NOMEA, "
    "dbo.RESPONSABILIDADE.DAT_EXONERA, dbo.RESPONSABILIDADE.NUM_PROC_PREST_CONTA, "
    "dbo.RESPONSABILIDADE.NUM_PROC_TCE, dbo.RESPONSABILIDADE.data_comunicacao_tce "
    "FROM dbo.RESPONSABILIDADE WHERE dbo.RESPONSABILIDADE.COD_RESPONS >= :an_min";

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The null flag keeps a NULL apart from an empty text. The length goes in before the characters so
// that cell borders count: "ab","c" and "a","bc" hold the same characters but feed different
// lengths. The size is in bytes, two for each UTF-16 unit.
void addCell(bench::Digest &digest, bool null, const QString &text) {
    digest.add(null);
    digest.add(text.size());
    digest.add(text.constData(), static_cast<std::size_t>(text.size()) * sizeof(QChar));
}

// The floor: the same statement stepped with QSqlQuery, every value fetched once (and put in
// digest when one is given).
double rawSeconds(const QString &file, long *rows, bench::Digest *digest = nullptr) {
    double seconds = 0;
    {
        // The connection and its queries live in this inner block because removeDatabase below
        // needs them destroyed first; Qt warns of a connection still in use otherwise.
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        // The main database is an empty one in memory; the demo file is attached to it as dbo, so
        // that the dbo. prefixes in kSelect resolve.
        db.setDatabaseName(QStringLiteral(":memory:"));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        db.open();
        QSqlQuery attach(db);
        attach.prepare(QStringLiteral("ATTACH DATABASE ? AS dbo"));
        attach.addBindValue(file);
        attach.exec();
        // Opening and attaching are done by now, so the time covers preparing, binding and
        // stepping only.
        const auto start = std::chrono::steady_clock::now();
        QSqlQuery q(db);
        // Forward-only spares QSqlQuery from caching the rows it has passed, which would add to
        // the floor's time.
        q.setForwardOnly(true);
        // The statement's one named argument becomes a positional placeholder, filled by the
        // single bind below. Its 0 matches the Value::integer(0) main passes to select, so both
        // sides ask for the same rows.
        q.prepare(
            QString::fromLatin1(kSelect).replace(QStringLiteral(":an_min"), QStringLiteral("?")));
        q.addBindValue(0);
        q.exec();
        *rows = 0;
        while (q.next()) {
            for (int c = 0; c < 12; ++c) {
                // Fetched even without a digest, so that the timed rounds pay for getting each
                // value out of SQLite.
                const QVariant v = q.value(c);
                if (digest)
                    addCell(*digest, v.isNull(), v.toString());
            }
            ++*rows;
        }
        seconds = secondsSince(start);
    }
    // Frees the name "raw", which the next call registers again.
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    return seconds;
}

// Feeds the cells row by row and column by column, the order in which rawSeconds feeds its own.
// The digests can match only if toText gives the same text as QVariant::toString for each cell.
unsigned long long digestOf(const ResultSet &rs) {
    bench::Digest digest;
    for (const std::vector<Value> &row : rs.rows) {
        for (const Value &v : row)
            addCell(digest, v.isNull(), v.toText());
    }
    return digest.value();
}

}  // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const bool checking = bench::checkMode(argc, argv);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("demo.sqlite"));
    auto start = std::chrono::steady_clock::now();
    if (const Result<void> made =
            generateDemoDatabase(file, checking ? kCheckScale : kScale, false);
        !made) {
        std::fprintf(stderr, "bench_db: %s\n", qPrintable(made.error().toString()));
        return 1;
    }
    // Read before the statement is compiled and the connection opened, so it holds the generation
    // alone.
    const double generate = secondsSince(start);

    ConnectionSettings settings;
    settings.file = file;
    Transaction sqlca;
    const auto st = SqlStatement::compile(QStringLiteral("bench"), QString::fromLatin1(kSelect),
                                          {{QStringLiteral("an_min"), ArgumentType::Number}});
    if (!st) {
        std::fprintf(stderr, "bench_db: %s\n", qPrintable(st.error().toString()));
        return 1;
    }
    if (const Result<void> connected = sqlca.connect(settings, QString()); !connected) {
        std::fprintf(stderr, "bench_db: %s\n", qPrintable(connected.error().toString()));
        return 1;
    }
    const ColumnType chr{ColumnType::Kind::Char, 30}, lng{ColumnType::Kind::Long, 0},
        dt{ColumnType::Kind::DateTime, 0};
    // One type per column of kSelect, in its order.
    const QList<ColumnType> types = {lng, chr, chr, chr, chr, dt, chr, dt, dt, chr, chr, dt};

    double selectBest = 1e9, rawBest = 1e9;
    long selected = 0, stepped = 0;
    // With --check the loop is skipped: the best times keep their starting 1e9 and selected stays
    // 0, but main returns before printing them.
    for (int round = 0; round < (checking ? 0 : kRounds); ++round) {
        start = std::chrono::steady_clock::now();
        const auto rs = sqlca.select(*st, {Value::integer(0)}, types);
        selectBest = std::min(selectBest, secondsSince(start));
        if (!rs) {
            std::fprintf(stderr, "bench_db: %s\n", qPrintable(rs.error().toString()));
            return 1;
        }
        selected = static_cast<long>(rs->rows.size());
        rawBest = std::min(rawBest, rawSeconds(file, &stepped));
    }
    const auto rs = sqlca.select(*st, {Value::integer(0)}, types);
    bench::Digest raw;
    // The returned time is dropped, since filling the digest would distort it; only the row count
    // and the digest are used.
    rawSeconds(file, &stepped, &raw);
    // The order of the tests matters: rs is dereferenced only once it is known to hold a result,
    // and the digest is computed only when the row counts agree.
    if (!rs || static_cast<long>(rs->rows.size()) != stepped || digestOf(*rs) != raw.value()) {
        // A failed select is reported as -1 rows, which sets it apart from one that found none.
        std::fprintf(stderr, "bench_db: select gave %ld rows, stepping %ld, %s\n",
                     rs ? static_cast<long>(rs->rows.size()) : -1L, stepped,
                     rs && digestOf(*rs) == raw.value() ? "the same values" : "other values");
        return 1;
    }
    if (checking) {
        std::printf("bench_db: select and stepping agree on %ld rows\n", stepped);
        return 0;
    }
    std::printf("db.demo_rows_appointments: %ld\n", selected);
    std::printf("db.demo_generate_scale125_s: %.1f (target <= 15)\n", generate);
    std::printf("db.select_all_appointments_s: %.2f\n", selectBest);
    std::printf("db.raw_step_all_appointments_s: %.2f\n", rawBest);
    std::printf("db.select_ratio: %.2f (target <= 1.5)\n", selectBest / rawBest);
    return 0;
}
