// Paints the on-screen list of the responsibilities-at-date view. The first paint of 100,000
// rows, from turning redraw on (the rebuild of the list's band index) to the painted image, is
// compared with the same of a 100-row list, each in a child process of its own so that both
// start with cold font and glyph caches (best of several runs); then, in the large list, the
// warm paint scrolled to row 99,000 is compared with the warm paint at row 1; and selecting a
// row and painting it in a list of 1,000,000 rows with selecting one in a list of 1,000. None
// may grow with the size of the list or the scroll position.
//
// --check: lists of 100 and 1,000 rows in this process; their rows in sight must paint alike,
// selected or not, and the large one must scroll to a row; nothing timed.

#include "bench_support.h"
#include "platform/dataview/render/dataview_widget.h"
#include "screen_rows.h"
#include "views/shipped_views.h"

#include <QApplication>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace fv;

namespace {

constexpr long kRows = 100'000;
constexpr long kSmallRows = 100;
constexpr long kScrolledRow = 99'000;
constexpr long kSelectRows = 1'000'000;
constexpr long kSelectSmallRows = 1'000;
constexpr long kCheckRows = 1'000;
constexpr int kRounds = 25;
constexpr int kRuns = 3;

template <typename F>
double medianMs(F f) {
    std::vector<double> times;
    for (int i = 0; i < kRounds; ++i)
        times.push_back(bench::elapsedMs(f));
    std::nth_element(times.begin(), times.begin() + kRounds / 2, times.end());
    return times[kRounds / 2];
}

// The responsibilities-at-date list on screen, filled with rows rows, redraw still off.
struct List {
    explicit List(const ViewRegistry &registry, long rows) : view(registry) {
        view.setDataObject(QStringLiteral("d_con_responsabilidades"));
        widget = std::make_unique<DataViewWidget>(view);
        widget->resize(1280, 800);
        widget->show();
        bench::fillResponsibilities(view, rows);
        image = QImage(widget->size(), QImage::Format_ARGB32_Premultiplied);
    }
    // Redraw on: the band index rebuilt, the scroll bars settled (on a queued signal).
    void show() {
        view.setRedraw(true);
        QApplication::processEvents();
    }
    void paint() { widget->render(&image); }

    DataView view;
    std::unique_ptr<DataViewWidget> widget;
    QImage image;
};

// A list painted in this process: the first paint from redraw on, then (large list only) the
// warm paints at row 1 and scrolled to row 99,000. Prints "first top scrolled" in milliseconds.
int paintCase(const ViewRegistry &registry, long rows) {
    List list(registry, rows);
    const double first = bench::elapsedMs([&] {
        list.show();
        list.paint();
    });
    double top = 0, scrolled = 0;
    if (rows > kScrolledRow) {
        top = medianMs([&] { list.paint(); });
        list.widget->scrollToRow(kScrolledRow);
        QApplication::processEvents();
        if (list.widget->firstVisibleRow() < kScrolledRow - 100) {
            std::fprintf(stderr, "bench_render: the list did not scroll to row %ld\n",
                         kScrolledRow);
            return 1;
        }
        scrolled = medianMs([&] { list.paint(); });
    }
    std::printf("%f %f %f\n", first, top, scrolled);
    return 0;
}

// Selecting the second row in sight (and deselecting it again) and painting, in a list of rows
// rows, warm. Prints the median in milliseconds.
int selectCase(const ViewRegistry &registry, long rows) {
    List list(registry, rows);
    list.show();
    list.paint();
    bool on = false;
    const double select = medianMs([&] {
        list.view.selectRow(2, on = !on);
        QApplication::processEvents();
        list.paint();
    });
    std::printf("%f\n", select);
    return 0;
}

// The part of a list's image where a row is drawn: its detail band, in widget coordinates.
QImage rowImage(const List &list, long row) {
    const QRect band = list.widget->rowRect(row).intersected(list.widget->viewport()->rect());
    return list.image.copy(
        band.translated(list.widget->viewport()->mapTo(list.widget.get(), QPoint(0, 0))));
}

// Whether an image shows anything: not one colour all over.
bool showsSomething(const QImage &image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != image.pixel(0, 0))
                return true;
        }
    }
    return false;
}

// Lists of 100 and 1,000 rows whose rows are alike: the rows in sight of both, selected or not,
// paint alike; the large one scrolls to a row near its end.
int check(const ViewRegistry &registry) {
    List small(registry, kSmallRows), large(registry, kCheckRows);
    small.show();
    large.show();
    long compared = 0;
    for (const bool selected : {false, true}) {
        small.view.selectRow(3, selected);
        large.view.selectRow(3, selected);
        QApplication::processEvents();
        small.paint();
        large.paint();
        for (long r = 1; r <= kSmallRows && !small.widget->rowRect(r).isEmpty() &&
                         small.widget->rowRect(r).bottom() < small.widget->viewport()->height();
             ++r, ++compared) {
            if (rowImage(small, r) != rowImage(large, r)) {
                std::fprintf(stderr, "bench_render: row %ld%s paints otherwise in the large list\n",
                             r, selected ? " (row 3 selected)" : "");
                return 1;
            }
        }
    }
    large.widget->scrollToRow(kCheckRows - 10);
    QApplication::processEvents();
    if (compared < 10 || !showsSomething(rowImage(small, 1)) ||
        large.widget->firstVisibleRow() < kCheckRows - 100) {
        std::fprintf(stderr,
                     "bench_render: %ld rows compared; the list did not scroll to row %ld\n",
                     compared, kCheckRows - 10);
        return 1;
    }
    std::printf("bench_render: the two lists paint their %ld rows in sight alike\n", compared / 2);
    return 0;
}

struct Figures {
    double first = 1e9, top = 1e9, scrolled = 1e9;
    bool ok = true;
};

// The best of kRuns child runs for each figure.
Figures measurePaint(long rows) {
    Figures best;
    for (int run = 0; run < kRuns && best.ok; ++run) {
        const auto out = bench::runSelf("--paint " + std::to_string(rows));
        double first = -1, top = -1, scrolled = -1;
        best.ok = out && std::sscanf(out->c_str(), "%lf %lf %lf", &first, &top, &scrolled) == 3;
        best.first = std::min(best.first, first);
        best.top = std::min(best.top, top);
        best.scrolled = std::min(best.scrolled, scrolled);
    }
    return best;
}

double measureSelect(long rows) {
    double best = 1e9;
    for (int run = 0; run < kRuns; ++run) {
        const auto out = bench::runSelf("--select " + std::to_string(rows));
        double ms = -1;
        if (!out || std::sscanf(out->c_str(), "%lf", &ms) != 1)
            return -1;
        best = std::min(best, ms);
    }
    return best;
}

}  // namespace

int main(int argc, char **argv) {
    const bool paint = argc == 3 && std::strcmp(argv[1], "--paint") == 0;
    const bool select = argc == 3 && std::strcmp(argv[1], "--select") == 0;
    if (paint || select || bench::checkMode(argc, argv)) {  // in this process, offscreen
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        ViewRegistry registry;
        if (const Result<void> loaded = loadShippedViews(registry); !loaded) {
            std::fprintf(stderr, "bench_render: %s\n", qPrintable(loaded.error().toString()));
            return 1;
        }
        if (paint)
            return paintCase(registry, std::atol(argv[2]));
        if (select)
            return selectCase(registry, std::atol(argv[2]));
        return check(registry);
    }
    const Figures small = measurePaint(kSmallRows);
    const Figures large = measurePaint(kRows);
    const double selectSmall = measureSelect(kSelectSmallRows);
    const double selectLarge = measureSelect(kSelectRows);
    if (!small.ok || !large.ok || selectSmall < 0 || selectLarge < 0) {
        std::printf("bench_render: a case failed\n");
        return 1;
    }
    std::printf("render.first_paint_ratio: %.2f (target <= 1.5)\n", large.first / small.first);
    std::printf("render.scroll_paint_ratio: %.2f (target <= 1.5)\n", large.scrolled / large.top);
    std::printf("render.select_row_ms: %.2f (1,000 rows: %.2f)\n", selectLarge, selectSmall);
    std::printf("render.select_row_ratio: %.2f (target <= 1.5)\n", selectLarge / selectSmall);
    return 0;
}
