// A list of 1,000, 10,000 and 100,000 rows grouped every 20 rows, each group with a header
// and a drawn trailer, five columns a row and the page counter in the footer, written to PDF
// two ways: through the engine (the print job: the view's pages laid out as they are painted)
// and through a plain QPdfWriter loop drawing the same strings at the same positions (the
// floor). Each case runs in a child process of its own, several times, the two by turns so that
// a burst of load on a shared machine falls on both; the best time and the lowest peak resident
// memory (VmHWM) of each are compared, at every size.
//
// --check: 300 rows, both cases in this process, the text of every page of the two PDFs
// (pdftotext) compared; nothing timed.

#include "bench_support.h"
#include "platform/dataview/layout/fonts.h"
#include "platform/dataview/model/dataview.h"
#include "platform/dataview/render/print_job.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace fv;

namespace {

// The smaller the list, the more runs its best time takes to stand clear of the noise.
struct Size {
    int rows;
    int runs;
};
// Every run starts one child process for each of the two cases, so 1,000 rows take 18 processes
// and 100,000 rows take 6.
constexpr Size kSizes[] = {{1'000, 9}, {10'000, 5}, {100'000, 3}};
// 300 rows make 15 full groups of 11,100 units, 166,500 in all. With 14,400 units of body to a
// page they fill at least 12 pages, so the check covers many page breaks.
constexpr int kCheckRows = 300;
constexpr int kGroupEvery = 20;

// Geometry shared by both cases, cm1000 (the view's units).
constexpr int kMargin = 1500;
constexpr int kPaperWidth = 29700, kPaperHeight = 21000;
// These heights repeat the ones in kDefinition. Changing only one side moves the floor's page
// breaks away from the engine's.
constexpr int kHeader = 3000, kGroupHeader = 600, kDetail = 500, kGroupTrailer = 500, kFooter = 600;
// Left edges of the detail objects in kDefinition, counted from the left margin and not from the
// paper's edge.
constexpr int kColumnX[] = {100, 2000, 9000, 15000, 19000};

// floorCase repeats the strings, offsets, pens and code table of this definition as literals, so
// an edit here must be carried over there or --check reports a differing page.
const char *kDefinition = R"json({
  "format": 1, "name": "bench_list", "units": "cm1000",
  "page": { "paper": "A4", "orientation": "landscape",
            "margins": { "left": 1500, "right": 1500, "top": 1500, "bottom": 1500 } },
  "arguments": [], "sql": "SELECT A FROM dbo.T",
  "columns": [
    { "name": "unidade", "dbname": "T.U", "type": "char(12)" },
    { "name": "matricula", "dbname": "T.M", "type": "char(8)" },
    { "name": "nome", "dbname": "T.N", "type": "char(40)" },
    { "name": "ato", "dbname": "T.A", "type": "char(20)" },
    { "name": "nomeacao", "dbname": "T.D", "type": "datetime" },
    { "name": "perfil", "dbname": "T.P", "type": "char(1)" } ],
  "groups": [ { "by": [ "unidade" ],
    "header": { "height": 600, "objects": [
      { "type": "column", "column": "unidade", "x": 100, "y": 100, "width": 5000, "height": 400,
        "font": { "face": "MS Sans Serif", "size": 8, "bold": true } } ] },
    "trailer": { "height": 500, "objects": [
      { "type": "line", "x": 100, "y": 50, "x2": 22000, "y2": 50, "pen": 0 },
      { "type": "compute", "x": 2000, "y": 80, "width": 8000, "height": 400,
        "font": { "face": "MS Sans Serif", "size": 8 },
        "expression": "'Fim da unidade ' + unidade" } ] } } ],
  "header": { "height": 3000, "objects": [
    { "type": "text", "x": 8000, "y": 500, "width": 10000, "height": 600,
      "font": { "face": "Arial", "size": 11, "bold": true }, "text": "Consulta de Responsabilidade" },
    { "type": "compute", "x": 24000, "y": 500, "width": 2500, "height": 400,
      "font": { "face": "Arial", "size": 8 }, "expression": "today()", "format": "dd/mm/yyyy" },
    { "type": "line", "x": 0, "y": 2500, "x2": 26700, "y2": 2500, "pen": 53 } ] },
  "detail": { "height": 500, "objects": [
    { "type": "column", "column": "matricula", "x": 100, "y": 50, "width": 1800, "height": 400,
      "font": { "face": "MS Sans Serif", "size": 8 } },
    { "type": "column", "column": "nome", "x": 2000, "y": 50, "width": 6900, "height": 400,
      "font": { "face": "MS Sans Serif", "size": 8 } },
    { "type": "column", "column": "ato", "x": 9000, "y": 50, "width": 5900, "height": 400,
      "font": { "face": "MS Sans Serif", "size": 8 } },
    { "type": "column", "column": "nomeacao", "x": 15000, "y": 50, "width": 3900, "height": 400,
      "font": { "face": "MS Sans Serif", "size": 8 }, "editMask": "dd/mm/yyyy" },
    { "type": "column", "column": "perfil", "x": 19000, "y": 50, "width": 3000, "height": 400,
      "font": { "face": "MS Sans Serif", "size": 8 },
      "codeTable": [ [ "TITULAR", "T" ], [ "SUBSTITUTO", "S" ] ] } ] },
  "footer": {
    "height" : 600, "objects" : [
        {"type" : "line", "x" : 0, "y" : 50, "x2" : 26700, "y2" : 50, "pen" : 0}, {
            "type" : "compute",
            "x" : 21000,
            "y" : 150,
            "width" : 5000,
            "height" : 400,
            "font" : {"face" : "MS Sans Serif", "size" : 8},
            "expression" : "'Página ' + page() + ' de ' + pageCount()"
        }
    ]
}
})json";

// A fixed date printed in the page header by both cases. The real date could change between the
// two and make their pages differ.
const QDate kToday(2024, 5, 17);

// Row r of the list (from 0), in sorted order: a new unit every 20 rows.
std::vector<Value> makeRow(int r) {
    // Row 45 gives unit 010000000002 (45 / 20 = 2), number 00100045, "Portaria 45/2010", 15
    // February 2001 and "S", since 45 divides by 3. The zero padding makes text order equal row
    // order, and the remainders keep the act number below 997 and the date within 7,000 days of
    // the first.
    return {Value::string(QStringLiteral("01%1").arg(r / kGroupEvery, 10, 10, QLatin1Char('0'))),
            Value::string(QStringLiteral("%1").arg(100000 + r, 8, 10, QLatin1Char('0'))),
            Value::string(QStringLiteral("Servidor Número %1 da Silva").arg(r)),
            Value::string(QStringLiteral("Portaria %1/2010").arg(r % 997)),
            Value::dateTime(QDate(2001, 1, 1).addDays(r % 7000)),
            Value::string(r % 3 ? QStringLiteral("T") : QStringLiteral("S"))};
}

using Clock = std::chrono::steady_clock;

// The steady clock never goes back, so setting the system time during a run cannot distort the
// result.
double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Fills a view row by row and prints it into the folder. Returns the seconds that printing took,
// or -1 after writing the error to stderr; callers test for a negative value.
double engineCase(const QString &folder, int rows) {
    ViewRegistry registry;
    if (const Result<void> loaded =
            registry.loadJson(QByteArray(kDefinition), QStringLiteral("bench_list.json"));
        !loaded) {
        std::fprintf(stderr, "bench_layout: %s\n", qPrintable(loaded.error().toString()));
        return -1;
    }
    DataView view(registry);
    view.setDataObject(QStringLiteral("bench_list"));
    view.setToday(kToday);
    for (int r = 0; r < rows; ++r) {
        const std::vector<Value> values = makeRow(r);
        const long row = view.insertRow(0);
        // makeRow lists its values in the order of the definition's columns, so the index of a
        // value is also its column number.
        for (int c = 0; c < static_cast<int>(values.size()); ++c)
            view.setItem(row, c, values[static_cast<std::size_t>(c)]);
    }
    // The clock starts with the view already filled, so the time covers printing alone.
    const auto start = Clock::now();
    if (const Result<void> printed =
            printView(view, PrintTarget::pdfFolder(folder), LayoutContext());
        !printed) {
        std::fprintf(stderr, "bench_layout: %s\n", qPrintable(printed.error().toString()));
        return -1;
    }
    return secondsSince(start);
}

// The same page content drawn straight onto a QPdfWriter.
double floorCase(const QString &folder, int rowCount) {
    // The rows are built before the clock starts, as in engineCase, so makeRow counts in neither
    // time.
    std::vector<std::vector<Value>> rows;
    rows.reserve(static_cast<std::size_t>(rowCount));
    for (int r = 0; r < rowCount; ++r)
        rows.push_back(makeRow(r));
    const auto start = Clock::now();
    QPdfWriter writer(folder + QStringLiteral("/floor.pdf"));
    // The layout has no margins, which puts the painter's origin at the corner of the paper. The
    // helpers below add kMargin themselves; margins here would shift everything twice.
    writer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
    // Writer dots per view unit: an inch is 2.54 cm, or 2540 units. At 1200 dots an inch a row of
    // 500 units is about 236 dots high.
    const qreal s = writer.resolution() / 2540.0;
    auto font = [&](const char *face, int size, bool bold) {
        FontSpec spec;
        spec.face = QString::fromLatin1(face);
        spec.size = size;
        spec.bold = bold;
        // Binding the font to the writer makes its point size follow the writer's resolution
        // instead of the screen's.
        return QFont(resolveFont(spec), &writer);
    };
    const QFont title = font("Arial", 11, true), small = font("Arial", 8, false),
                group = font("MS Sans Serif", 8, true), detail = font("MS Sans Serif", 8, false);
    // drawText places a string by its baseline while the definition gives the top of the object,
    // so the ascent is added. It is measured in writer dots, once per font.
    auto ascent = [&](const QFont &f) { return QFontMetricsF(f, &writer).ascent(); };
    const qreal titleAscent = ascent(title), smallAscent = ascent(small),
                groupAscent = ascent(group), detailAscent = ascent(detail);

    const int bodyTop = kMargin + kHeader;
    // 21000 - 3000 - 3000 - 600 = 14,400 units between page header and footer.
    const int body = kPaperHeight - 2 * kMargin - kHeader - kFooter;
    auto opensGroup = [&](int r) { return r % kGroupEvery == 0; };
    // The last row closes its group even when the group is not full.
    auto closesGroup = [&](int r) {
        return r % kGroupEvery == kGroupEvery - 1 || r == rowCount - 1;
    };
    // A first pass over the bands only counts pages, because every footer prints the total. It
    // must break pages exactly as fit() does below, or the printed total is wrong.
    int pageCount = 1;
    for (int r = 0, used = 0; r < rowCount; ++r) {
        // Header, detail and trailer are placed one by one, so a page can break between any two of
        // them. A height of 0 marks a band this row doesn't have.
        for (int h :
             {opensGroup(r) ? kGroupHeader : 0, kDetail, closesGroup(r) ? kGroupTrailer : 0}) {
            if (h == 0)
                continue;
            // A band that ends exactly at the limit still fits. The test for used > 0 keeps a band
            // taller than the body from leaving an empty page before it.
            if (used > 0 && used + h > body) {
                ++pageCount;
                used = 0;
            }
            used += h;
        }
    }

    QPainter p(&writer);
    p.setPen(QPen(Qt::black, 0));
    const QString today = kToday.toString(QStringLiteral("dd/MM/yyyy"));
    int page = 0;
    const QFont *current = nullptr;
    // x counts from the left margin and y from the top of the paper, both in view units; a is
    // already in dots and is not scaled. Fonts are told apart by address, so pass one of the four
    // objects above, not a copy.
    auto text = [&](const QFont &f, qreal a, int x, int y, const QString &t) {
        if (current != &f) {
            p.setFont(f);
            current = &f;
        }
        p.drawText(QPointF((kMargin + x) * s, y * s + a), t);
    };
    auto line = [&](int x, int x2, int y) {
        p.drawLine(QLineF((kMargin + x) * s, y * s, (kMargin + x2) * s, y * s));
    };
    auto startPage = [&] {
        // The writer opens with its first page ready, so a new one is asked for only from the
        // second on.
        if (page > 0)
            writer.newPage();
        ++page;
        text(title, titleAscent, 8000, kMargin + 500,
             QStringLiteral("Consulta de Responsabilidade"));
        text(small, smallAscent, 24000, kMargin + 500, today);
        p.setPen(QPen(Qt::black, 53 * s));
        line(0, 26700, kMargin + 2500);
        const int footerTop = kPaperHeight - kMargin - kFooter;
        // Back to the thin pen: the footer line and the group trailers drawn later rely on it.
        p.setPen(QPen(Qt::black, 0));
        line(0, 26700, footerTop + 50);
        text(detail, detailAscent, 21000, footerTop + 150,
             QStringLiteral("Página ") + QString::number(page) + QStringLiteral(" de ") +
                 QString::number(pageCount));
    };
    startPage();
    int y = bodyTop;
    // Here y - bodyTop plays the part of used in the counting pass. Row 25 shows a break: 25 rows,
    // two group headers and one trailer bring y to 18,700, and 500 more would pass the limit of
    // 18,900, so it opens page 2.
    auto fit = [&](int h) {
        if (y > bodyTop && y + h > bodyTop + body) {
            startPage();
            y = bodyTop;
        }
    };
    for (int r = 0; r < rowCount; ++r) {
        const auto &row = rows[static_cast<std::size_t>(r)];
        // The header is drawn only at a group's first row; a group that runs on to a new page
        // doesn't repeat it.
        if (opensGroup(r)) {
            fit(kGroupHeader);
            text(group, groupAscent, 100, y + 100, row[0].asString());
            y += kGroupHeader;
        }
        fit(kDetail);
        const QString cells[] = {row[1].asString(), row[2].asString(), row[3].asString(),
                                 row[4].asDateTime().toString(QStringLiteral("dd/MM/yyyy")),
                                 row[5].asString() == QLatin1String("T")
                                     ? QStringLiteral("TITULAR")
                                     : QStringLiteral("SUBSTITUTO")};
        for (int c = 0; c < 5; ++c)
            text(detail, detailAscent, kColumnX[c], y + 50, cells[c]);
        y += kDetail;
        if (closesGroup(r)) {
            fit(kGroupTrailer);
            line(100, 22000, y + 50);
            text(detail, detailAscent, 2000, y + 80,
                 QStringLiteral("Fim da unidade ") + row[0].asString());
            y += kGroupTrailer;
        }
    }
    // Ending the painter completes the PDF. It must come before the time is read, or that work
    // would go uncounted.
    p.end();
    return secondsSince(start);
}

int runChild(const char *which, int rows, int argc, char **argv) {
    // Must be set before the application object is built, which is when Qt picks its platform
    // plugin; no display is needed then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir folder;
    const double seconds = std::strcmp(which, "engine") == 0 ? engineCase(folder.path(), rows)
                                                             : floorCase(folder.path(), rows);
    if (seconds < 0)
        return 1;
    // Figures::run parses this line. The peak belongs to the whole process, so it includes
    // building the rows, unlike the time.
    std::printf("%f %ld\n", seconds, bench::peakResidentKb());
    return 0;
}

// The pages of a PDF as pdftotext reads them.
QStringList pdfPages(const QString &file) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-layout"), file, QStringLiteral("-")});
    // A failed conversion gives an empty list, which check() rejects through its size.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    // pdftotext ends each page with a form feed, so a PDF of n pages splits into n + 1 pieces, the
    // last one empty.
    return QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\f'));
}

// Both cases in this process, at a small size: the two PDFs must read the same, page by page.
int check(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir folder;
    if (engineCase(folder.path(), kCheckRows) < 0 || floorCase(folder.path(), kCheckRows) < 0)
        return 1;
    const QStringList engine = pdfPages(folder.filePath(QStringLiteral("bench_list-1.pdf")));
    const QStringList floor = pdfPages(folder.filePath(QStringLiteral("floor.pdf")));
    // Three pieces mean two pages, the least that includes a page break.
    if (engine.size() < 3 || engine.size() != floor.size()) {
        std::fprintf(stderr, "bench_layout: %lld pages through the engine, %lld on the floor\n",
                     static_cast<long long>(engine.size()), static_cast<long long>(floor.size()));
        return 1;
    }
    for (qsizetype p = 0; p < engine.size(); ++p) {
        if (engine[p] != floor[p]) {
            std::fprintf(stderr,
                         "bench_layout: page %lld differs between the engine and the floor\n",
                         static_cast<long long>(p + 1));
            return 1;
        }
    }
    std::printf("bench_layout: the engine and the floor write the same %lld pages\n",
                static_cast<long long>(engine.size() - 1));
    return 0;
}

// The best of a case's runs.
struct Figures {
    double seconds = 1e9;
    // 0 stands for no run yet, so the first peak is taken as it is.
    long peakKb = 0;

    // Runs the case once more; false when it failed.
    bool run(const char *which, int rows) {
        const auto out =
            bench::runSelf(std::string("--case ") + which + " " + std::to_string(rows));
        double runSeconds = -1;
        long kb = -1;
        // A child that failed or printed something else leaves the figures of earlier runs
        // untouched.
        if (!out || std::sscanf(out->c_str(), "%lf %ld", &runSeconds, &kb) != 2 || runSeconds < 0 ||
            kb < 0)
            return false;
        // Time and peak are minimised separately and may come from different runs.
        seconds = std::min(seconds, runSeconds);
        peakKb = peakKb == 0 ? kb : std::min(peakKb, kb);
        return true;
    }
};

}  // namespace

int main(int argc, char **argv) {
    // The parent starts this same program with --case, so the child's arguments are tested before
    // any other mode.
    if (argc == 4 && std::strcmp(argv[1], "--case") == 0)
        return runChild(argv[2], std::atoi(argv[3]), argc, argv);
    if (bench::checkMode(argc, argv))
        return check(argc, argv);
    for (const auto &[rows, runs] : kSizes) {
        Figures floor, engine;
        bool ok = true;
        // The first failure stops the remaining runs of this size, and the program then exits with
        // 1.
        for (int run = 0; ok && run < runs; ++run)
            ok = floor.run("floor", rows) && engine.run("engine", rows);
        if (!ok) {
            std::printf("bench_layout: a case of %d rows failed\n", rows);
            return 1;
        }
        std::printf("layout.pdf_%d_rows_seconds: %.3f (floor %.3f)\n", rows, engine.seconds,
                    floor.seconds);
        std::printf("layout.pdf_%d_rows_peak_memory_mb: %.1f (floor %.1f)\n", rows,
                    engine.peakKb / 1024.0, floor.peakKb / 1024.0);
        // Above 1 the engine is slower than the floor. The target is only printed; missing it
        // doesn't change the exit code.
        std::printf("layout.pdf_%d_rows_time_ratio: %.2f (target <= 1.1)\n", rows,
                    engine.seconds / floor.seconds);
        std::printf("layout.pdf_%d_rows_peak_memory_ratio: %.2f (target <= 1.2)\n", rows,
                    static_cast<double>(engine.peakKb) / static_cast<double>(floor.peakKb));
    }
    return 0;
}
