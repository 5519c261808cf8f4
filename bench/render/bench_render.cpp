// Paints the on-screen list of 100,000 appointments: the first paint after filling, then warm
// paints with the list at its top and scrolled to row 99,000, and prints the times and the
// ratio of the two warm paints (the cost of a paint must not grow with the scroll position).

#include "platform/dataview/render/dataview_widget.h"
#include "views/shipped_views.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace fv;

namespace {

constexpr long kRows = 100'000;
constexpr long kScrolledRow = 99'000;
constexpr int kRounds = 25;

void fill(DataView &view) {
    view.setRedraw(false);
    const QDateTime start(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    for (long r = 1; r <= kRows; ++r) {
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

}  // namespace

int main(int argc, char **argv) {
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
    fill(view);
    app.processEvents();  // scroll bars show or hide on a queued signal
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);

    const double first = paintMs(widget, image);
    const double top = medianPaintMs(widget, image);
    widget.scrollToRow(kScrolledRow);
    app.processEvents();
    if (widget.firstVisibleRow() < kScrolledRow - 100) {
        std::fprintf(stderr, "bench_render: the list did not scroll to row %ld\n", kScrolledRow);
        return 1;
    }
    const double scrolled = medianPaintMs(widget, image);

    std::printf("render.first_paint_ms: %.2f\n", first);
    std::printf("render.paint_row_1_ms: %.2f\n", top);
    std::printf("render.paint_row_99000_ms: %.2f\n", scrolled);
    std::printf("render.scroll_paint_ratio: %.2f (target <= 1.5)\n", scrolled / top);
    return 0;
}
