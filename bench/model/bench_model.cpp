// Retrieval through DataView against a hand-written loop over the same statement.
//
// The demo database is generated at a scale that gives more than 100,000 appointments joined
// with their servants. Both sides run the same positional SQL on an equal read-only connection
// (":memory:" with the demo file attached as dbo) and end with the same rows in the same order:
//  - DataView::retrieve: binding, stepping, conversion to the declared types, right-trimming
//    of char values, storing into the row buffer, stable sort by the view's three keys;
//  - raw: forward-only QSqlQuery stepping, each value copied into one plain std::vector per
//    column (QString with its blanks trimmed, qint64, date-times parsed to milliseconds, a NULL
//    flag), then a stable sort of a row index by the same three keys, NULL first.
// The two sides run in turn five times each; the best time of each counts. The raw values' bytes
// are the UTF-16 payload of every non-NULL text plus 8 per non-NULL number or date-time.

#include "platform/dataview/model/dataview.h"
#include "platform/dataview/model/text_order.h"
#include "platform/db/demo_data.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kScale = 13;  // about 104,000 appointments
constexpr int kRuns = 5;

struct RawColumn {
    fv::ColumnType::Kind kind;
    std::vector<QString> texts;
    std::vector<qint64> numbers;
    std::vector<bool> nulls;
};

int digits(QStringView s, qsizetype at, int count) {
    int v = 0;
    for (int i = 0; i < count; ++i)
        v = v * 10 + (s[at + i].unicode() - '0');
    return v;
}

// "YYYY-MM-DD HH:MM:SS" as milliseconds since the epoch.
qint64 wallClockMs(QStringView s) {
    const qint64 days = QDate(digits(s, 0, 4), digits(s, 5, 2), digits(s, 8, 2)).toJulianDay() -
                        QDate(1970, 1, 1).toJulianDay();
    const qint64 seconds =
        s.size() >= 19 ? digits(s, 11, 2) * 3600 + digits(s, 14, 2) * 60 + digits(s, 17, 2) : 0;
    return (days * 86400 + seconds) * 1000;
}

struct RawResult {
    std::vector<RawColumn> columns;
    std::vector<std::uint32_t> order;
    std::size_t valueBytes = 0;
};

std::u16string_view units(const QString &s) {
    return {QStringView(s).utf16(), static_cast<std::size_t>(s.size())};
}

int compareRaw(const RawColumn &c, std::uint32_t a, std::uint32_t b) {
    if (c.nulls[a] || c.nulls[b])
        return int(!c.nulls[a]) - int(!c.nulls[b]);
    if (c.kind == fv::ColumnType::Kind::Char)
        return fv::compareForSort(units(c.texts[a]), units(c.texts[b]));
    return (c.numbers[a] > c.numbers[b]) - (c.numbers[a] < c.numbers[b]);
}

RawResult rawRetrieve(QSqlDatabase &db, const fv::CompiledView &view) {
    RawResult result;
    for (const fv::ColumnType &type : view.columnTypes)
        result.columns.push_back({type.kind, {}, {}, {}});
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(view.statement.positionalSql())) {
        std::fprintf(stderr, "bench_model: %s\n", qPrintable(query.lastError().text()));
        return result;
    }
    const int count = static_cast<int>(result.columns.size());
    std::uint32_t rows = 0;
    while (query.next()) {
        for (int c = 0; c < count; ++c) {
            RawColumn &column = result.columns[c];
            const QVariant v = query.value(c);
            column.nulls.push_back(v.isNull());
            switch (column.kind) {
                case fv::ColumnType::Kind::Char: {
                    QString s = v.toString();
                    qsizetype n = s.size();
                    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
                        --n;
                    s.truncate(n);
                    if (!v.isNull())
                        result.valueBytes += static_cast<std::size_t>(n) * sizeof(QChar);
                    column.texts.push_back(std::move(s));
                    break;
                }
                case fv::ColumnType::Kind::Long:
                    column.numbers.push_back(v.toLongLong());
                    result.valueBytes += v.isNull() ? 0 : 8;
                    break;
                case fv::ColumnType::Kind::DateTime:
                    column.numbers.push_back(v.isNull() ? 0 : wallClockMs(v.toString()));
                    result.valueBytes += v.isNull() ? 0 : 8;
                    break;
            }
        }
        result.order.push_back(rows++);
    }
    std::stable_sort(result.order.begin(), result.order.end(),
                     [&](std::uint32_t a, std::uint32_t b) {
                         for (const fv::CompiledSortKey &key : view.sort) {
                             const int c = compareRaw(result.columns[key.column], a, b);
                             if (c != 0)
                                 return key.descending ? c > 0 : c < 0;
                         }
                         return false;
                     });
    return result;
}

double elapsedMs(const std::function<void()> &run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

int fail(const QString &what) {
    std::fprintf(stderr, "bench_model: %s\n", qPrintable(what));
    return 1;
}

}  // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("demo.db"));
    QString error;
    if (!fv::generateDemoDatabase(path, kScale, false, &error))
        return fail(error);

    QFile file(QStringLiteral(FERROVANE_BENCH_VIEW));
    fv::ViewRegistry registry;
    if (!file.open(QIODevice::ReadOnly) ||
        !registry.loadJson(file.readAll(), file.fileName(), &error))
        return fail(error.isEmpty() ? file.errorString() : error);
    const fv::CompiledView &view = *registry.find(QStringLiteral("bench_list"));

    fv::ConnectionSettings settings;
    settings.file = path;
    fv::Transaction transaction;
    fv::DbError dbError;
    if (!transaction.connect(settings, QString(), &dbError))
        return fail(dbError.toString());

    QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
    raw.setDatabaseName(QStringLiteral(":memory:"));
    raw.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!raw.open())
        return fail(raw.lastError().text());
    QSqlQuery attach(raw);
    attach.prepare(QStringLiteral("ATTACH DATABASE ? AS dbo"));
    attach.addBindValue(path);
    if (!attach.exec())
        return fail(attach.lastError().text());

    fv::DataView dataView(registry);
    dataView.setDataObject(view.name());
    dataView.setTransObject(&transaction);
    long rows = 0;
    RawResult rawResult;
    double viewMs = 1e300;
    double rawMs = 1e300;
    for (int i = 0; i < kRuns; ++i) {  // interleaved, so both sides see the same machine load
        viewMs = std::min(viewMs, elapsedMs([&] { rows = dataView.retrieve(); }));
        rawMs = std::min(rawMs, elapsedMs([&] { rawResult = rawRetrieve(raw, view); }));
    }
    if (rows < 100000 || static_cast<std::size_t>(rows) != rawResult.order.size())
        return fail(QStringLiteral("%1 rows through DataView, %2 raw: %3")
                        .arg(rows)
                        .arg(rawResult.order.size())
                        .arg(dataView.lastError()));
    for (long r = 1; r <= rows; r += rows / 97) {
        const std::uint32_t physical = rawResult.order[static_cast<std::size_t>(r - 1)];
        if (dataView.getItemString(r, QStringLiteral("num_matr_servidor")) !=
            rawResult.columns[2].texts[physical])
            return fail(QStringLiteral("row %1 differs between DataView and raw").arg(r));
    }

    std::printf("model.retrieve_rows: %ld\n", rows);
    std::printf("model.retrieve_dataview_ms: %.1f\n", viewMs);
    std::printf("model.retrieve_raw_ms: %.1f\n", rawMs);
    std::printf("model.retrieve_ratio: %.2f (target <= 1.5)\n", viewMs / rawMs);
    std::printf("model.row_buffer_bytes: %zu\n", dataView.rowBufferBytes());
    std::printf("model.raw_value_bytes: %zu\n", rawResult.valueBytes);
    std::printf(
        "model.row_buffer_bytes_ratio: %.2f (target <= 2.0)\n",
        static_cast<double>(dataView.rowBufferBytes()) / static_cast<double>(rawResult.valueBytes));
    return 0;
}
