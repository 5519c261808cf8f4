// Paints the on-screen list of the responsibilities-at-date view. The first paint after
// retrieval of 100,000 rows is compared with the first paint of a 100-row list, each in a child
// process of its own so that both start with cold font and glyph caches (best of several runs);
// then, in the large list, the warm paint scrolled to row 99,000 is compared with the warm paint
// at row 1. Neither may grow with the size of the list or the scroll position.

#include "platform/dataview/render/dataview_widget.h"
#include "views/shipped_views.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using namespace fv;

namespace {

constexpr long kRows = 100'000;
constexpr long kSmallRows = 100;
constexpr long kScrolledRow = 99'000;
constexpr int kRounds = 25;
constexpr int kRuns = 3;

void fill(DataView &view, long rows) {
    view.setRedraw(false);
    const QDateTime start(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    for (long r = 1; r <= rows; ++r) {
        view.insertRow(0);
        view.setItem(r, 0, Value::integer(12));
        view.setItem(r, 1, Value::string(QStringLiteral("%1").arg(r, 8, 10, QLatin1Char('0'))));
        view.setItem(r, 2, Value::string(QStringLiteral("010203000000")));
        view.setItem(r, 3, Value::dateTime(start.addDays(r % 7000)));
        view.setItem(r, 4, Value::string(QStringLiteral("Portaria %1/2010").arg(r)));
        if (r % 3 != 0)
            view.setItem(r, 5, Value::dateTime(start.addDays(r % 7000 + 10)));
        if (r % 4 == 0)
            view.setItem(r, 6, Value::dateTime(start.addDays(r % 7000 + 400)));
        view.setItem(r, 7, Value::string(r % 2 ? QStringLiteral("T") : QStringLiteral("S")));
    }
    view.setRow(1);
    view.setRedraw(true);
}

double paintMs(DataViewWidget &widget, QImage &image) {
    QElapsedTimer timer;
    timer.start();
    widget.render(&image);
    return timer.nsecsElapsed() / 1e6;
}

double medianPaintMs(DataViewWidget &widget, QImage &image) {
    std::vector<double> times;
    for (int i = 0; i < kRounds; ++i)
        times.push_back(paintMs(widget, image));
    std::nth_element(times.begin(), times.begin() + kRounds / 2, times.end());
    return times[kRounds / 2];
}

// A list of rows rows painted in this process: the first paint, then (large list only) the
// warm paints at row 1 and at row 99,000. Prints "first top scrolled" in milliseconds.
int runChild(long rows, int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ViewRegistry registry;
    QString error;
    if (!loadShippedViews(registry, &error)) {
        std::fprintf(stderr, "bench_render: %s\n", qPrintable(error));
        return 1;
    }
    DataView view(registry);
    view.setDataObject(QStringLiteral("d_con_responsabilidades"));
    DataViewWidget widget(view);
    widget.resize(1280, 800);
    widget.show();
    fill(view, rows);
    app.processEvents();  // scroll bars show or hide on a queued signal
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);

    const double first = paintMs(widget, image);
    double top = 0, scrolled = 0;
    if (rows > kScrolledRow) {
        top = medianPaintMs(widget, image);
        widget.scrollToRow(kScrolledRow);
        app.processEvents();
        if (widget.firstVisibleRow() < kScrolledRow - 100) {
            std::fprintf(stderr, "bench_render: the list did not scroll to row %ld\n",
                         kScrolledRow);
            return 1;
        }
        scrolled = medianPaintMs(widget, image);
    }
    std::printf("%f %f %f\n", first, top, scrolled);
    return 0;
}

struct Figures {
    double first = 1e9, top = 1e9, scrolled = 1e9;
    bool ok = true;
};

// The best of kRuns child runs for each figure.
Figures measure(const std::string &self, long rows) {
    Figures best;
    for (int run = 0; run < kRuns && best.ok; ++run) {
        FILE *child = popen((self + " --rows " + std::to_string(rows)).c_str(), "r");
        double first = -1, top = -1, scrolled = -1;
        best.ok = child && std::fscanf(child, "%lf %lf %lf", &first, &top, &scrolled) == 3;
        if (child && pclose(child) != 0)
            best.ok = false;
        best.first = std::min(best.first, first);
        best.top = std::min(best.top, top);
        best.scrolled = std::min(best.scrolled, scrolled);
    }
    return best;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc == 3 && std::strcmp(argv[1], "--rows") == 0)
        return runChild(std::atol(argv[2]), argc, argv);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const Figures small = measure(self, kSmallRows);
    const Figures large = measure(self, kRows);
    if (!small.ok || !large.ok) {
        std::printf("bench_render: a case failed\n");
        return 1;
    }
    std::printf("render.first_paint_ratio: %.2f (target <= 1.5)\n", large.first / small.first);
    std::printf("render.scroll_paint_ratio: %.2f (target <= 1.5)\n", large.scrolled / large.top);
    return 0;
}
