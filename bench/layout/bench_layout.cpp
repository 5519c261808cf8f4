// A 10,000-row list grouped about every 20 rows, five columns a row and the page counter in the
// footer, written to PDF two ways: through the engine (layout of the data view, then the print
// job) and through a plain QPdfWriter loop drawing the same strings at the same positions (the
// floor). Each case runs in a child process of its own, several times; the best time and the
// lowest peak resident memory (VmHWM) of each are compared.

#include "platform/dataview/layout/fonts.h"
#include "platform/dataview/model/dataview.h"
#include "platform/dataview/render/print_job.h"

#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using namespace fv;

namespace {

constexpr int kRows = 10'000;
constexpr int kGroupEvery = 20;
constexpr int kRuns = 3;

// Geometry shared by both cases, cm1000 (the view's units).
constexpr int kMargin = 1500;
constexpr int kPaperWidth = 29700, kPaperHeight = 21000;
constexpr int kHeader = 3000, kGroupHeader = 600, kDetail = 500, kFooter = 600;
constexpr int kColumnX[] = {100, 2000, 9000, 15000, 19000};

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
    "trailer": { "height": 0, "objects": [] } } ],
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

const QDate kToday(2024, 5, 17);

// Row r of the list (from 0), in sorted order: a new unit every 20 rows.
std::vector<Value> makeRow(int r) {
    return {Value::string(QStringLiteral("01%1").arg(r / kGroupEvery, 10, 10, QLatin1Char('0'))),
            Value::string(QStringLiteral("%1").arg(100000 + r, 8, 10, QLatin1Char('0'))),
            Value::string(QStringLiteral("Servidor Número %1 da Silva").arg(r)),
            Value::string(QStringLiteral("Portaria %1/2010").arg(r % 997)),
            Value::dateTime(QDate(2001, 1, 1).addDays(r % 7000)),
            Value::string(r % 3 ? QStringLiteral("T") : QStringLiteral("S"))};
}

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double engineCase(const QString &folder) {
    ViewRegistry registry;
    QString error;
    if (!registry.loadJson(QByteArray(kDefinition), QStringLiteral("bench_list.json"), &error)) {
        std::fprintf(stderr, "bench_layout: %s\n", qPrintable(error));
        return -1;
    }
    DataView view(registry);
    view.setDataObject(QStringLiteral("bench_list"));
    view.setToday(kToday);
    for (int r = 0; r < kRows; ++r) {
        const std::vector<Value> values = makeRow(r);
        const long row = view.insertRow(0);
        for (int c = 0; c < static_cast<int>(values.size()); ++c)
            view.setItem(row, c, values[static_cast<std::size_t>(c)]);
    }
    const auto start = Clock::now();
    error = printView(view, PrintTarget::pdfFolder(folder), LayoutContext());
    if (!error.isEmpty()) {
        std::fprintf(stderr, "bench_layout: %s\n", qPrintable(error));
        return -1;
    }
    return secondsSince(start);
}

// The same page content drawn straight onto a QPdfWriter.
double floorCase(const QString &folder) {
    std::vector<std::vector<Value>> rows;
    rows.reserve(kRows);
    for (int r = 0; r < kRows; ++r)
        rows.push_back(makeRow(r));
    const auto start = Clock::now();
    QPdfWriter writer(folder + QStringLiteral("/floor.pdf"));
    writer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
    const qreal s = writer.resolution() / 2540.0;
    auto font = [&](const char *face, int size, bool bold) {
        FontSpec spec;
        spec.face = QString::fromLatin1(face);
        spec.size = size;
        spec.bold = bold;
        return QFont(resolveFont(spec), &writer);
    };
    const QFont title = font("Arial", 11, true), small = font("Arial", 8, false),
                group = font("MS Sans Serif", 8, true), detail = font("MS Sans Serif", 8, false);
    auto ascent = [&](const QFont &f) { return QFontMetricsF(f, &writer).ascent(); };
    const qreal titleAscent = ascent(title), smallAscent = ascent(small),
                groupAscent = ascent(group), detailAscent = ascent(detail);

    const int bodyTop = kMargin + kHeader;
    const int body = kPaperHeight - 2 * kMargin - kHeader - kFooter;
    auto opensGroup = [&](int r) { return r % kGroupEvery == 0; };
    int pageCount = 1;
    for (int r = 0, used = 0; r < kRows; ++r) {
        for (int h : {opensGroup(r) ? kGroupHeader : 0, kDetail}) {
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
    auto text = [&](const QFont &f, qreal a, int x, int y, const QString &t) {
        if (current != &f) {
            p.setFont(f);
            current = &f;
        }
        p.drawText(QPointF((kMargin + x) * s, y * s + a), t);
    };
    auto startPage = [&] {
        if (page > 0)
            writer.newPage();
        ++page;
        text(title, titleAscent, 8000, kMargin + 500,
             QStringLiteral("Consulta de Responsabilidade"));
        text(small, smallAscent, 24000, kMargin + 500, today);
        p.setPen(QPen(Qt::black, 53 * s));
        p.drawLine(
            QLineF(kMargin * s, (kMargin + 2500) * s, (kMargin + 26700) * s, (kMargin + 2500) * s));
        const int footerTop = kPaperHeight - kMargin - kFooter;
        p.setPen(QPen(Qt::black, 0));
        p.drawLine(
            QLineF(kMargin * s, (footerTop + 50) * s, (kMargin + 26700) * s, (footerTop + 50) * s));
        text(detail, detailAscent, 21000, footerTop + 150,
             QStringLiteral("Página ") + QString::number(page) + QStringLiteral(" de ") +
                 QString::number(pageCount));
    };
    startPage();
    int y = bodyTop;
    auto fit = [&](int h) {
        if (y > bodyTop && y + h > bodyTop + body) {
            startPage();
            y = bodyTop;
        }
    };
    for (int r = 0; r < kRows; ++r) {
        const auto &row = rows[static_cast<std::size_t>(r)];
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
    }
    p.end();
    return secondsSince(start);
}

long peakResidentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

int runChild(const char *which, int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir folder;
    const double seconds =
        std::strcmp(which, "engine") == 0 ? engineCase(folder.path()) : floorCase(folder.path());
    if (seconds < 0)
        return 1;
    std::printf("%f %ld\n", seconds, peakResidentKb());
    return 0;
}

struct Figures {
    double seconds = 1e9;
    long peakKb = 0;
    bool ok = true;
};

Figures measure(const std::string &self, const char *which) {
    Figures best;
    for (int run = 0; run < kRuns; ++run) {
        FILE *child = popen((self + " --case " + which).c_str(), "r");
        double seconds = -1;
        long kb = -1;
        if (!child || std::fscanf(child, "%lf %ld", &seconds, &kb) != 2 || seconds < 0 || kb < 0) {
            best.ok = false;
        }
        if (child && pclose(child) != 0)
            best.ok = false;
        if (!best.ok)
            return best;
        best.seconds = std::min(best.seconds, seconds);
        best.peakKb = best.peakKb == 0 ? kb : std::min(best.peakKb, kb);
    }
    return best;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc == 3 && std::strcmp(argv[1], "--case") == 0)
        return runChild(argv[2], argc, argv);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const Figures floor = measure(self, "floor");
    const Figures engine = measure(self, "engine");
    if (!floor.ok || !engine.ok) {
        std::printf("bench_layout: a case failed\n");
        return 1;
    }
    // The limits of the absolute figures are 1.5 times the floor's, measured in this run.
    std::printf("layout.pdf_seconds: %.3f (target <= %.3f)\n", engine.seconds, 1.5 * floor.seconds);
    std::printf("layout.pdf_peak_memory_mb: %.1f (target <= %.1f)\n", engine.peakKb / 1024.0,
                1.5 * floor.peakKb / 1024.0);
    std::printf("layout.pdf_time_ratio: %.2f (target <= 1.5)\n", engine.seconds / floor.seconds);
    std::printf("layout.pdf_peak_memory_ratio: %.2f (target <= 1.5)\n",
                static_cast<double>(engine.peakKb) / static_cast<double>(floor.peakKb));
    return 0;
}
