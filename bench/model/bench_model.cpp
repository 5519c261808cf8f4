// Retrieval through DataView against two floors that run the same SQL through the SQLite C API.
//
// The demo database is generated at the scale that gives about 1,000,000 appointments joined
// with their servants. Every side runs the same positional SQL on a read-only ":memory:"
// connection with the demo file attached as dbo:
//  - the read loop: prepare, step, each column read in the form SQLite stores it (the UTF-8
//    text and its length, the 64-bit integer), summed; nothing stored, nothing sorted;
//  - the same-work program: each row stored as the engine stores it, by hand: texts
//    right-trimmed into one Latin-1 pool, numbers as 64-bit integers, dates parsed to
//    milliseconds, a NULL bit per cell; then a stable sort of a row index by the view's keys in
//    the engine's text order, NULL first, the rows tied on them by the other columns in column
//    order;
//  - the engine: DataView::retrieve of the view.
// "Without a sort" is the same view without its sort keys, on the engine and on the same-work
// program: a view without a sort still has its rows in one order on every database, by all its
// columns, and no retrieval of it goes without that order.
// Each retrieval runs in a process of its own, five times a side in turn; the best time and the
// lowest peak of each side count. The peak is the growth of resident memory over the retrieval.
// The stored payload is the bytes the engine must keep: the Latin-1 bytes of every non-NULL
// text, 8 per non-NULL number or date-time and a bit per cell. The same-work program and the
// engine give a digest of every cell in row order; they must agree.
//
// --check: a small demo database, every side in this process, every row compared.

#include "bench_support.h"
#include "connected_list.h"
#include "demo/demo_data.h"
#include "platform/dataview/model/text_order.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kScale = 125;  // about 1,000,000 appointments
constexpr int kCheckScale = 1;
constexpr int kRuns = 5;

const QString kSortedView = QStringLiteral("bench_list");
const QString kUnsortedView = QStringLiteral("bench_list_unsorted");

using Kind = fv::ColumnType::Kind;

// Tags of a cell in a digest, then its payload.
enum class Tag : unsigned char { Null, Text, Number, DateTime };

struct PoolRef {
    std::uint32_t offset;
    std::uint32_t size;
};

struct FloorColumn {
    Kind kind;
    std::vector<PoolRef> texts;
    std::vector<qint64> numbers;
    std::vector<bool> nulls;
};

struct FloorResult {
    std::vector<unsigned char> pool;  // Latin-1
    std::vector<FloorColumn> columns;
    std::vector<std::uint32_t> order;
    std::size_t storedBytes = 0;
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

// Appends UTF-8 text of Latin-1 characters to the pool as Latin-1; false for any other.
bool appendLatin1(const unsigned char *s, std::size_t n, std::vector<unsigned char> &pool) {
    for (std::size_t i = 0; i < n; ++i) {
        if (s[i] < 0x80) {
            pool.push_back(s[i]);
        } else if ((s[i] == 0xC2 || s[i] == 0xC3) && i + 1 < n) {
            pool.push_back(static_cast<unsigned char>((s[i] & 0x1F) << 6 | (s[i + 1] & 0x3F)));
            ++i;
        } else {
            return false;
        }
    }
    return true;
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

    // Steps the view's SQL and calls row(statement) for each row; the error, empty when done.
    template <typename Row>
    QString select(const fv::CompiledView &view, Row &&row) const {
        sqlite3_stmt *st = nullptr;
        const QByteArray sql = view.statement.positionalSql().toUtf8();
        if (sqlite3_prepare_v2(m_db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
            return QString::fromUtf8(sqlite3_errmsg(m_db));
        int step;
        QString error;
        while (error.isEmpty() && (step = sqlite3_step(st)) == SQLITE_ROW)
            error = row(st);
        if (error.isEmpty() && step != SQLITE_DONE)
            error = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_finalize(st);
        return error;
    }

  private:
    sqlite3 *m_db = nullptr;
    bool m_ok = false;
};

struct ReadLoopResult {
    std::size_t rows = 0;
    unsigned long long sum = 0;
    QString error;
};

ReadLoopResult readLoop(const FloorConnection &connection, const fv::CompiledView &view) {
    ReadLoopResult result;
    const int count = static_cast<int>(view.columnTypes.size());
    result.error = connection.select(view, [&](sqlite3_stmt *st) {
        for (int c = 0; c < count; ++c) {
            switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER:
                    result.sum += static_cast<unsigned long long>(sqlite3_column_int64(st, c));
                    break;
                case SQLITE_TEXT: {
                    const unsigned char *text = sqlite3_column_text(st, c);
                    const int n = sqlite3_column_bytes(st, c);
                    result.sum += static_cast<unsigned long long>(n) + (n > 0 ? text[n - 1] : 0);
                    break;
                }
                default:
                    break;
            }
        }
        ++result.rows;
        return QString();
    });
    return result;
}

int compareFloor(const FloorResult &r, const FloorColumn &c, std::uint32_t a, std::uint32_t b) {
    if (c.nulls[a] || c.nulls[b])
        return int(!c.nulls[a]) - int(!c.nulls[b]);
    if (c.kind == Kind::Char) {
        const PoolRef x = c.texts[a], y = c.texts[b];
        return fv::compareForSort(r.pool.data() + x.offset, x.size, r.pool.data() + y.offset,
                                  y.size);
    }
    return (c.numbers[a] > c.numbers[b]) - (c.numbers[a] < c.numbers[b]);
}

FloorResult sameWork(const FloorConnection &connection, const fv::CompiledView &view) {
    FloorResult result;
    for (const fv::ColumnType &type : view.columnTypes)
        result.columns.push_back({type.kind, {}, {}, {}});
    const int count = static_cast<int>(result.columns.size());
    std::uint32_t rows = 0;
    result.error = connection.select(view, [&](sqlite3_stmt *st) {
        for (int c = 0; c < count; ++c) {
            FloorColumn &column = result.columns[c];
            const bool null = sqlite3_column_type(st, c) == SQLITE_NULL;
            column.nulls.push_back(null);
            const unsigned char *text = sqlite3_column_text(st, c);
            const int bytes = sqlite3_column_bytes(st, c);
            switch (column.kind) {
                case Kind::Char: {
                    std::size_t n = static_cast<std::size_t>(bytes);
                    while (n > 0 && text[n - 1] == ' ')
                        --n;
                    const std::size_t offset = result.pool.size();
                    if (!appendLatin1(text, n, result.pool))
                        return QStringLiteral("row %1: a text not in Latin-1").arg(rows + 1);
                    const std::size_t size = result.pool.size() - offset;
                    column.texts.push_back(
                        {static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(size)});
                    result.storedBytes += size;
                    break;
                }
                case Kind::Long:
                    column.numbers.push_back(sqlite3_column_int64(st, c));
                    result.storedBytes += null ? 0 : 8;
                    break;
                case Kind::DateTime:
                    column.numbers.push_back(null ? 0 : wallClockMs(text, bytes));
                    result.storedBytes += null ? 0 : 8;
                    break;
            }
        }
        result.order.push_back(rows++);
        return QString();
    });
    result.storedBytes += (static_cast<std::size_t>(rows) * result.columns.size() + 7) / 8;
    std::vector<fv::CompiledSortKey> keys(view.sort.begin(), view.sort.end());
    for (int c = 0; c < count; ++c) {
        if (std::none_of(view.sort.begin(), view.sort.end(),
                         [c](const fv::CompiledSortKey &key) { return key.column == c; }))
            keys.push_back({c, false});
    }
    std::stable_sort(result.order.begin(), result.order.end(),
                     [&](std::uint32_t a, std::uint32_t b) {
                         for (const fv::CompiledSortKey &key : keys) {
                             const int c = compareFloor(result, result.columns[key.column], a, b);
                             if (c != 0)
                                 return key.descending ? c > 0 : c < 0;
                         }
                         return false;
                     });
    return result;
}

template <typename Unit>
void addText(fv::bench::Digest &d, const Unit *text, std::size_t size) {
    d.add(Tag::Text);
    d.add(size);
    for (std::size_t i = 0; i < size; ++i)
        d.add(static_cast<char16_t>(text[i]));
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
                addText(d, floor.pool.data() + c.texts[physical].offset, c.texts[physical].size);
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

// The bench view, and the same view without its sort keys under another name.
QString loadViews(fv::ViewRegistry &registry) {
    QFile in(QStringLiteral(FERROVANE_BENCH_VIEW));
    if (!in.open(QIODevice::ReadOnly))
        return in.errorString();
    const QByteArray json = in.readAll();
    if (const fv::Result<void> loaded = registry.loadJson(json, in.fileName()); !loaded)
        return loaded.error().toString();
    QJsonObject unsorted = QJsonDocument::fromJson(json).object();
    unsorted.remove(QStringLiteral("sort"));
    unsorted.insert(QStringLiteral("name"), kUnsortedView);
    const fv::Result<void> loaded =
        registry.loadJson(QJsonDocument(unsorted).toJson(), in.fileName());
    return loaded ? QString() : loaded.error().toString();
}

// Every side connected to the demo file: the lists of both views through the engine, and the
// floors' own connection; error is empty when all are ready to retrieve.
struct Sides {
    explicit Sides(const QString &path) : floor(path) {
        error = loadViews(registry);
        if (error.isEmpty())
            error = sorted.open(kSortedView, path);
        if (error.isEmpty())
            error = unsorted.open(kUnsortedView, path);
        if (error.isEmpty())
            error = floor.error();
    }

    fv::ViewRegistry registry;
    fv::bench::ConnectedList sorted{registry};
    fv::bench::ConnectedList unsorted{registry};
    FloorConnection floor;
    QString error;
};

enum class Side { ReadLoop, SameWork, SameWorkUnsorted, Engine, EngineUnsorted };
constexpr const char *kSideNames[] = {"read", "same", "same-unsorted", "engine", "unsorted"};

// Child process: one retrieval of one side; prints "ms peak_kb digest rows stored_bytes
// buffer_bytes" (the read loop's digest is its sum; the stored bytes are the same-work
// program's, the buffer bytes the engine's).
int runCase(const char *name, const QString &path) {
    const auto *found = std::find_if(std::begin(kSideNames), std::end(kSideNames),
                                     [&](const char *n) { return std::strcmp(n, name) == 0; });
    if (found == std::end(kSideNames))
        return fail(QStringLiteral("no side %1").arg(QString::fromLocal8Bit(name)));
    const auto side = static_cast<Side>(found - std::begin(kSideNames));
    Sides sides(path);
    if (!sides.error.isEmpty())
        return fail(sides.error);
    const bool unsorted = side == Side::SameWorkUnsorted || side == Side::EngineUnsorted;
    fv::DataView &view = unsorted ? sides.unsorted.view : sides.sorted.view;
    const bool floor = side == Side::SameWork || side == Side::SameWorkUnsorted;

    const long before = fv::bench::residentKb();
    fv::bench::resetPeakResident();
    const auto start = std::chrono::steady_clock::now();
    ReadLoopResult read;
    FloorResult same;
    long rows = 0;
    switch (side) {
        case Side::ReadLoop:
            read = readLoop(sides.floor, *view.view());
            break;
        case Side::SameWork:
        case Side::SameWorkUnsorted:
            same = sameWork(sides.floor, *view.view());
            break;
        case Side::Engine:
        case Side::EngineUnsorted:
            rows = view.retrieve();
            break;
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const long peakKb = fv::bench::peakResidentKb() - before;
    if (!read.error.isEmpty() || !same.error.isEmpty() || rows < 0)
        return fail(read.error + same.error + view.lastError());

    if (side == Side::ReadLoop) {
        std::printf("%f %ld %llu %zu 0 0\n", ms, peakKb, read.sum, read.rows);
        return 0;
    }
    const std::vector<unsigned long long> digests = floor ? rowDigests(same) : rowDigests(view);
    std::printf("%f %ld %llu %zu %zu %zu\n", ms, peakKb, total(digests), digests.size(),
                same.storedBytes, floor ? 0 : view.rowBufferBytes());
    return 0;
}

// The first row that differs between the engine's list and the same-work program's rows.
QString compareRows(const fv::DataView &view, const FloorResult &same) {
    const std::vector<unsigned long long> viewRows = rowDigests(view);
    const std::vector<unsigned long long> floorRows = rowDigests(same);
    if (viewRows.size() != floorRows.size() || viewRows.empty())
        return QStringLiteral("%1 rows through DataView, %2 on the floor")
            .arg(viewRows.size())
            .arg(floorRows.size());
    const auto differs = std::mismatch(viewRows.begin(), viewRows.end(), floorRows.begin());
    if (differs.first != viewRows.end())
        return QStringLiteral("%1: row %2 differs between DataView and the floor")
            .arg(view.view()->name())
            .arg(differs.first - viewRows.begin() + 1);
    return QString();
}

// Every side in this process on a small database: both views against the same-work program,
// the read loop's row count against theirs.
int check(const QString &path) {
    Sides sides(path);
    if (!sides.error.isEmpty())
        return fail(sides.error);
    for (fv::bench::ConnectedList *list : {&sides.sorted, &sides.unsorted}) {
        if (list->view.retrieve() < 0)
            return fail(list->view.lastError());
        const FloorResult same = sameWork(sides.floor, *list->view.view());
        if (!same.error.isEmpty())
            return fail(same.error);
        if (const QString differs = compareRows(list->view, same); !differs.isEmpty())
            return fail(differs);
    }
    const ReadLoopResult read = readLoop(sides.floor, *sides.sorted.view.view());
    if (!read.error.isEmpty())
        return fail(read.error);
    if (static_cast<long>(read.rows) != sides.sorted.view.rowCount())
        return fail(QStringLiteral("%1 rows read, %2 through DataView")
                        .arg(read.rows)
                        .arg(sides.sorted.view.rowCount()));
    std::printf("bench_model: DataView and the floors agree on %zu rows, sorted and not\n",
                read.rows);
    return 0;
}

struct Figures {
    double ms = 1e300;
    long peakKb = -1;
    unsigned long long digest = 0;
    std::size_t rows = 0, storedBytes = 0, bufferBytes = 0;
};

bool measure(const QString &path, Side side, Figures &best) {
    const auto out =
        fv::bench::runSelf(std::string("--case ") + kSideNames[static_cast<int>(side)] + " '" +
                           path.toStdString() + "'");
    Figures run;
    if (!out || std::sscanf(out->c_str(), "%lf %ld %llu %zu %zu %zu", &run.ms, &run.peakKb,
                            &run.digest, &run.rows, &run.storedBytes, &run.bufferBytes) != 6)
        return false;
    best.ms = std::min(best.ms, run.ms);
    best.peakKb = best.peakKb < 0 ? run.peakKb : std::min(best.peakKb, run.peakKb);
    best.digest = run.digest;
    best.rows = run.rows;
    best.storedBytes = run.storedBytes;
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
    if (const fv::Result<void> made =
            fv::generateDemoDatabase(path, checking ? kCheckScale : kScale, false);
        !made)
        return fail(made.error().toString());
    if (checking)
        return check(path);

    Figures read, same, sameUnsorted, engine, unsorted;
    for (int i = 0; i < kRuns; ++i) {  // in turn, so every side sees the same machine load
        if (!measure(path, Side::ReadLoop, read) || !measure(path, Side::SameWork, same) ||
            !measure(path, Side::SameWorkUnsorted, sameUnsorted) ||
            !measure(path, Side::Engine, engine) || !measure(path, Side::EngineUnsorted, unsorted))
            return fail(QStringLiteral("a retrieval failed"));
    }
    if (engine.rows < 900000 || engine.rows != same.rows || engine.rows != read.rows ||
        engine.rows != unsorted.rows || engine.rows != sameUnsorted.rows ||
        engine.digest != same.digest || unsorted.digest != sameUnsorted.digest)
        return fail(QStringLiteral("%1 rows through DataView, %2 on the floor, %3")
                        .arg(engine.rows)
                        .arg(same.rows)
                        .arg(engine.digest == same.digest && unsorted.digest == sameUnsorted.digest
                                 ? QStringLiteral("the same values")
                                 : QStringLiteral("other values")));
    const double stored = static_cast<double>(same.storedBytes);
    std::printf("model.retrieve_rows: %zu\n", engine.rows);
    std::printf("model.retrieve_read_loop_ms: %.1f\n", read.ms);
    std::printf("model.retrieve_same_work_ms: %.1f\n", same.ms);
    std::printf("model.retrieve_dataview_ms: %.1f\n", engine.ms);
    std::printf("model.retrieve_same_work_unsorted_ms: %.1f\n", sameUnsorted.ms);
    std::printf("model.retrieve_dataview_unsorted_ms: %.1f\n", unsorted.ms);
    std::printf("model.retrieve_to_same_work_ratio: %.2f\n", engine.ms / same.ms);
    std::printf("model.retrieve_unsorted_to_same_work_ratio: %.2f\n",
                unsorted.ms / sameUnsorted.ms);
    std::printf("model.retrieve_to_read_loop_ratio: %.2f (target <= 2.0)\n", engine.ms / read.ms);
    // Without sort keys: ordered by all the columns, as every view without a sort is.
    std::printf("model.retrieve_unsorted_to_read_loop_ratio: %.2f (target <= 1.3)\n",
                unsorted.ms / read.ms);
    std::printf("model.stored_payload_bytes: %zu\n", same.storedBytes);
    std::printf("model.row_buffer_bytes: %zu\n", engine.bufferBytes);
    std::printf("model.row_buffer_to_payload_ratio: %.2f\n",
                static_cast<double>(engine.bufferBytes) / stored);
    std::printf("model.retrieve_peak_bytes: %.0f\n", engine.peakKb * 1024.0);
    std::printf("model.retrieve_peak_to_payload_ratio: %.2f (target <= 1.3)\n",
                engine.peakKb * 1024.0 / stored);
    return 0;
}
