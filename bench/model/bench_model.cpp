// Retrieval through DataView against the floor: the same SQL stepped through the SQLite C API.
//
// The demo database is generated at a scale that gives more than 100,000 appointments joined
// with their servants. Both sides run the same positional SQL on a read-only ":memory:"
// connection with the demo file attached as dbo, and end with the same rows in the same order:
//  - DataView::retrieve: binding, stepping, conversion to the declared types, right-trimming of
//    char values, storing into the row buffer, sort by the view's three keys and the tie-break;
//  - the floor: sqlite3_step, each value copied into one plain vector per column (the UTF-16
//    text without its trailing blanks, qint64, date-times parsed to milliseconds, a NULL flag),
//    then a stable sort of a row index by the same keys in the engine's text order, NULL first,
//    the rows tied on them by the other columns in column order.
// Each retrieval runs in a process of its own, five times a side in turn; the best time and the
// lowest peak of each side count. The peak is the growth of resident memory over the retrieval.
// The raw values' bytes are the UTF-16 payload of every non-NULL text plus 8 per non-NULL number
// or date-time. Both sides give a digest of every cell in row order; they must agree.
//
// --check: a small demo database, both sides in this process, every row compared.

#include "bench_support.h"
#include "connected_list.h"
#include "demo/demo_data.h"
#include "platform/dataview/model/text_order.h"

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kScale = 13;  // about 104,000 appointments
constexpr int kCheckScale = 1;
constexpr int kRuns = 5;

using Kind = fv::ColumnType::Kind;

// Tags of a cell in a digest, then its payload.
enum class Tag : unsigned char { Null, Text, Number, DateTime };

struct FloorColumn {
    Kind kind;
    std::vector<std::u16string> texts;
    std::vector<qint64> numbers;
    std::vector<bool> nulls;
};

struct FloorResult {
    std::vector<FloorColumn> columns;
    std::vector<std::uint32_t> order;
    std::size_t valueBytes = 0;
    QString error;
};

int digits(const unsigned char *s, int count) {
    int v = 0;
    for (int i = 0; i < count; ++i)
        v = v * 10 + (s[i] - '0');
    return v;
}

// "YYYY-MM-DD[ HH:MM:SS]" as milliseconds since the epoch.
qint64 wallClockMs(const unsigned char *s, int size) {
    const qint64 days = QDate(digits(s, 4), digits(s + 5, 2), digits(s + 8, 2)).toJulianDay() -
                        QDate(1970, 1, 1).toJulianDay();
    const qint64 seconds =
        size >= 19 ? digits(s + 11, 2) * 3600 + digits(s + 14, 2) * 60 + digits(s + 17, 2) : 0;
    return (days * 86400 + seconds) * 1000;
}

int compareFloor(const FloorColumn &c, std::uint32_t a, std::uint32_t b) {
    if (c.nulls[a] || c.nulls[b])
        return int(!c.nulls[a]) - int(!c.nulls[b]);
    if (c.kind == Kind::Char)
        return fv::compareForSort(c.texts[a], c.texts[b]);
    return (c.numbers[a] > c.numbers[b]) - (c.numbers[a] < c.numbers[b]);
}

class FloorConnection {
  public:
    explicit FloorConnection(const QString &file) {
        if (sqlite3_open_v2(":memory:", &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            return;
        sqlite3_stmt *attach = nullptr;
        const QByteArray path = file.toUtf8();
        m_ok = sqlite3_prepare_v2(m_db, "ATTACH DATABASE ? AS dbo", -1, &attach, nullptr) ==
                   SQLITE_OK &&
               sqlite3_bind_text(attach, 1, path.constData(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
               sqlite3_step(attach) == SQLITE_DONE;
        sqlite3_finalize(attach);
    }
    ~FloorConnection() { sqlite3_close(m_db); }
    FloorConnection(const FloorConnection &) = delete;
    FloorConnection &operator=(const FloorConnection &) = delete;

    QString error() const { return m_ok ? QString() : QString::fromUtf8(sqlite3_errmsg(m_db)); }
    sqlite3 *handle() const { return m_db; }

  private:
    sqlite3 *m_db = nullptr;
    bool m_ok = false;
};

FloorResult floorRetrieve(const FloorConnection &connection, const fv::CompiledView &view) {
    FloorResult result;
    for (const fv::ColumnType &type : view.columnTypes)
        result.columns.push_back({type.kind, {}, {}, {}});
    sqlite3_stmt *st = nullptr;
    const QByteArray sql = view.statement.positionalSql().toUtf8();
    if (sqlite3_prepare_v2(connection.handle(), sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
        result.error = QString::fromUtf8(sqlite3_errmsg(connection.handle()));
        return result;
    }
    const int count = static_cast<int>(result.columns.size());
    std::uint32_t rows = 0;
    int step;
    while ((step = sqlite3_step(st)) == SQLITE_ROW) {
        for (int c = 0; c < count; ++c) {
            FloorColumn &column = result.columns[c];
            const bool null = sqlite3_column_type(st, c) == SQLITE_NULL;
            column.nulls.push_back(null);
            switch (column.kind) {
                case Kind::Char: {
                    const auto *text = static_cast<const char16_t *>(sqlite3_column_text16(st, c));
                    std::size_t n = static_cast<std::size_t>(sqlite3_column_bytes16(st, c)) / 2;
                    while (n > 0 && text[n - 1] == u' ')
                        --n;
                    column.texts.emplace_back(text ? text : u"", n);
                    result.valueBytes += null ? 0 : n * sizeof(char16_t);
                    break;
                }
                case Kind::Long:
                    column.numbers.push_back(sqlite3_column_int64(st, c));
                    result.valueBytes += null ? 0 : 8;
                    break;
                case Kind::DateTime:
                    column.numbers.push_back(null ? 0
                                                  : wallClockMs(sqlite3_column_text(st, c),
                                                                sqlite3_column_bytes(st, c)));
                    result.valueBytes += null ? 0 : 8;
                    break;
            }
        }
        result.order.push_back(rows++);
    }
    if (step != SQLITE_DONE)
        result.error = QString::fromUtf8(sqlite3_errmsg(connection.handle()));
    sqlite3_finalize(st);
    std::vector<fv::CompiledSortKey> keys(view.sort.begin(), view.sort.end());
    for (int c = 0; c < count; ++c) {
        if (std::none_of(view.sort.begin(), view.sort.end(),
                         [c](const fv::CompiledSortKey &key) { return key.column == c; }))
            keys.push_back({c, false});
    }
    std::stable_sort(result.order.begin(), result.order.end(),
                     [&](std::uint32_t a, std::uint32_t b) {
                         for (const fv::CompiledSortKey &key : keys) {
                             const int c = compareFloor(result.columns[key.column], a, b);
                             if (c != 0)
                                 return key.descending ? c > 0 : c < 0;
                         }
                         return false;
                     });
    return result;
}

void addText(fv::bench::Digest &d, const char16_t *text, std::size_t size) {
    d.add(Tag::Text);
    d.add(size);
    d.add(text, size * sizeof(char16_t));
}

// One digest per row, in row order, over every cell: its tag, then its value.
std::vector<unsigned long long> rowDigests(const FloorResult &floor) {
    std::vector<unsigned long long> out;
    out.reserve(floor.order.size());
    for (const std::uint32_t physical : floor.order) {
        fv::bench::Digest d;
        for (const FloorColumn &c : floor.columns) {
            if (c.nulls[physical]) {
                d.add(Tag::Null);
            } else if (c.kind == Kind::Char) {
                addText(d, c.texts[physical].data(), c.texts[physical].size());
            } else {
                d.add(c.kind == Kind::Long ? Tag::Number : Tag::DateTime);
                d.add(c.numbers[physical]);
            }
        }
        out.push_back(d.value());
    }
    return out;
}

std::vector<unsigned long long> rowDigests(const fv::DataView &view) {
    std::vector<unsigned long long> out;
    out.reserve(static_cast<std::size_t>(view.rowCount()));
    const int columns = static_cast<int>(view.view()->columnTypes.size());
    for (long r = 1; r <= view.rowCount(); ++r) {
        fv::bench::Digest d;
        for (int c = 0; c < columns; ++c) {
            const fv::Value v = view.getItem(r, c);
            if (v.isNull()) {
                d.add(Tag::Null);
            } else if (v.isString()) {
                const QString &s = v.asString();
                addText(d, QStringView(s).utf16(), static_cast<std::size_t>(s.size()));
            } else {
                d.add(v.isInteger() ? Tag::Number : Tag::DateTime);
                d.add(v.isInteger() ? v.asInteger() : v.asDateTime().toMSecsSinceEpoch());
            }
        }
        out.push_back(d.value());
    }
    return out;
}

unsigned long long total(const std::vector<unsigned long long> &rows) {
    fv::bench::Digest d;
    d.add(rows.data(), rows.size() * sizeof(rows[0]));
    return d.value();
}

int fail(const QString &what) {
    std::fprintf(stderr, "bench_model: %s\n", qPrintable(what));
    return 1;
}

// Both sides connected to the demo file: the bench view's list through the engine, and the
// floor's own connection; error is empty when both are ready to retrieve.
struct Sides {
    explicit Sides(const QString &path) : floor(path) {
        error = fv::bench::loadViewFile(registry, QStringLiteral(FERROVANE_BENCH_VIEW));
        if (error.isEmpty())
            error = list.open(QStringLiteral("bench_list"), path);
        if (error.isEmpty())
            error = floor.error();
    }

    fv::ViewRegistry registry;
    fv::bench::ConnectedList list{registry};
    FloorConnection floor;
    QString error;
};

// Child process: one retrieval of one side; prints "ms peak_kb digest rows value_bytes
// buffer_bytes" (the floor's value bytes, the engine's row buffer).
int runCase(const char *side, const QString &path) {
    Sides sides(path);
    if (!sides.error.isEmpty())
        return fail(sides.error);
    fv::DataView &view = sides.list.view;
    const bool floorSide = std::strcmp(side, "floor") == 0;

    const long before = fv::bench::residentKb();
    fv::bench::resetPeakResident();
    const auto start = std::chrono::steady_clock::now();
    FloorResult floor;
    long rows = 0;
    if (floorSide)
        floor = floorRetrieve(sides.floor, *view.view());
    else
        rows = view.retrieve();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const long peakKb = fv::bench::peakResidentKb() - before;
    if (!floor.error.isEmpty() || rows < 0)
        return fail(floorSide ? floor.error : view.lastError());

    const std::vector<unsigned long long> digests =
        floorSide ? rowDigests(floor) : rowDigests(view);
    std::printf("%f %ld %llu %zu %zu %zu\n", ms, peakKb, total(digests), digests.size(),
                floor.valueBytes, floorSide ? 0 : view.rowBufferBytes());
    return 0;
}

// Both sides in this process on a small database; the first row that differs is named.
int check(const QString &path) {
    Sides sides(path);
    if (!sides.error.isEmpty())
        return fail(sides.error);
    fv::DataView &view = sides.list.view;
    if (view.retrieve() < 0)
        return fail(view.lastError());
    const FloorResult floor = floorRetrieve(sides.floor, *view.view());
    if (!floor.error.isEmpty())
        return fail(floor.error);
    const std::vector<unsigned long long> viewRows = rowDigests(view);
    const std::vector<unsigned long long> floorRows = rowDigests(floor);
    if (viewRows.size() != floorRows.size() || viewRows.empty())
        return fail(QStringLiteral("%1 rows through DataView, %2 on the floor")
                        .arg(viewRows.size())
                        .arg(floorRows.size()));
    const auto differs = std::mismatch(viewRows.begin(), viewRows.end(), floorRows.begin());
    if (differs.first != viewRows.end())
        return fail(QStringLiteral("row %1 differs between DataView and the floor")
                        .arg(differs.first - viewRows.begin() + 1));
    std::printf("bench_model: DataView and the floor agree on %zu rows\n", viewRows.size());
    return 0;
}

struct Figures {
    double ms = 1e300;
    long peakKb = -1;
    unsigned long long digest = 0;
    std::size_t rows = 0, valueBytes = 0, bufferBytes = 0;
};

bool measure(const QString &path, const char *side, Figures &best) {
    const auto out =
        fv::bench::runSelf(std::string("--case ") + side + " '" + path.toStdString() + "'");
    Figures run;
    if (!out || std::sscanf(out->c_str(), "%lf %ld %llu %zu %zu %zu", &run.ms, &run.peakKb,
                            &run.digest, &run.rows, &run.valueBytes, &run.bufferBytes) != 6)
        return false;
    best.ms = std::min(best.ms, run.ms);
    best.peakKb = best.peakKb < 0 ? run.peakKb : std::min(best.peakKb, run.peakKb);
    best.digest = run.digest;
    best.rows = run.rows;
    best.valueBytes = run.valueBytes;
    best.bufferBytes = run.bufferBytes;
    return true;
}

}  // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "--case") == 0)
        return runCase(argv[2], QString::fromLocal8Bit(argv[3]));
    const bool checking = fv::bench::checkMode(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("demo.db"));
    QString error;
    if (!fv::generateDemoDatabase(path, checking ? kCheckScale : kScale, false, &error))
        return fail(error);
    if (checking)
        return check(path);

    Figures view, floor;
    for (int i = 0; i < kRuns; ++i) {  // in turn, so both sides see the same machine load
        if (!measure(path, "engine", view) || !measure(path, "floor", floor))
            return fail(QStringLiteral("a retrieval failed"));
    }
    if (view.rows < 100000 || view.rows != floor.rows || view.digest != floor.digest)
        return fail(QStringLiteral("%1 rows through DataView, %2 on the floor, %3")
                        .arg(view.rows)
                        .arg(floor.rows)
                        .arg(view.digest == floor.digest ? QStringLiteral("the same values")
                                                         : QStringLiteral("other values")));
    const double peakBytes = view.peakKb * 1024.0;
    std::printf("model.retrieve_rows: %zu\n", view.rows);
    std::printf("model.retrieve_dataview_ms: %.1f\n", view.ms);
    std::printf("model.retrieve_floor_ms: %.1f\n", floor.ms);
    std::printf("model.retrieve_ratio: %.2f (target <= 1.3)\n", view.ms / floor.ms);
    std::printf("model.raw_value_bytes: %zu\n", floor.valueBytes);
    std::printf("model.row_buffer_bytes: %zu\n", view.bufferBytes);
    std::printf("model.row_buffer_bytes_ratio: %.2f (target <= 2.0)\n",
                static_cast<double>(view.bufferBytes) / static_cast<double>(floor.valueBytes));
    std::printf("model.retrieve_peak_bytes: %.0f\n", peakBytes);
    std::printf("model.retrieve_peak_memory_ratio: %.2f (target <= 1.5)\n",
                peakBytes / static_cast<double>(floor.valueBytes));
    return 0;
}
