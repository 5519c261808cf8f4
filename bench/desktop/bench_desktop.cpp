// The responsibilities-at-date list in a sheet of the desktop, with 1,000,000 rows against the
// same with 1,000, each in a process of its own (best of several runs):
//  - the first paint: from the end of the rows' arrival (redraw on, as a retrieval ends) to the
//    sheet painted;
//  - scrolling to the last row and painting;
//  - moving the current row a row down (the Down key) and painting;
//  - finding a registration 500 rows below the current row, making it current and painting,
//    as the frame's "Localizar na lista..." does.
// None may grow with the rows beyond the rebuild of the list's band index. Resident memory of
// the large list, after its first paint, is compared with its row buffer plus the program's
// fixed size: the small list's resident memory without its own row buffer.
//
// --check: both lists in this process, each must scroll to its last row, move its current row
// and find the registration; nothing timed.

#include "bench_support.h"
#include "platform/dataview/render/dataview_widget.h"
#include "platform/host/desktop/list_search.h"
#include "platform/host/desktop/sheet_window.h"
#include "platform/host/host_context.h"
#include "platform/host/scripted_host.h"
#include "platform/host/w_sheet_man_universal.h"
#include "screen_rows.h"
#include "views/shipped_views.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace fv;

namespace {

constexpr long kRows = 1'000'000;
constexpr long kSmallRows = 1'000;
constexpr long kFindDistance = 500;
constexpr int kRounds = 15;
constexpr int kRuns = 3;

// A sheet with the one list control dw_1.
class ListSheet : public w_sheet_man_universal {
  public:
    explicit ListSheet(HostContext &context)
        : w_sheet_man_universal(context, QStringLiteral("w_bench_lista")) {
        control = createControl(QStringLiteral("dw_1"));
        control->DataObject(QStringLiteral("d_con_responsabilidades"));
        appendControl(control);
    }
    std::shared_ptr<u_dwi> control;
};

// The median of kRounds runs of f, each after prepare (untimed).
template <typename P, typename F>
double medianMs(P prepare, F f) {
    std::vector<double> times;
    for (int i = 0; i < kRounds; ++i) {
        prepare();
        times.push_back(bench::elapsedMs(f));
    }
    std::nth_element(times.begin(), times.begin() + kRounds / 2, times.end());
    return times[kRounds / 2];
}

// The list in its sheet window, filled with rows rows, redraw still off.
struct SheetList {
    SheetList(const ViewRegistry &registry, long rows)
        : host(HostScript{}, HostSettings{}),
          context(host, registry, sqlca, HostSettings{}, {}),
          sheet(context),
          window(sheet, LayoutContext{}) {
        window.resize(1280, 800);
        window.show();
        list = window.controlWidget(QStringLiteral("dw_1"));
        bench::fillResponsibilities(view(), rows);
        image = QImage(window.size(), QImage::Format_ARGB32_Premultiplied);
    }
    DataView &view() { return sheet.control->model(); }
    // Redraw on, as at the end of a retrieval, and the events it queued handled.
    void show() {
        view().setRedraw(true);
        QApplication::processEvents();
    }
    void paint() {
        QApplication::processEvents();
        window.render(&image);
    }
    void scrollTo(long row) {
        list->scrollToRow(row);
        paint();
    }
    void down() {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(list, &press);
        paint();
    }
    // As the frame finds: the row, made current and brought into sight.
    long find(const QString &text) {
        const long row = findRow(view(), text, view().getRow());
        view().setRow(row);
        list->scrollToRow(row);
        paint();
        return row;
    }

    Transaction sqlca;
    ScriptedHost host;
    HostContext context;
    ListSheet sheet;
    SheetWindow window;
    DataViewWidget *list = nullptr;
    QImage image;
};

struct Figures {
    double first = 1e300, scrollEnd = 1e300, move = 1e300, find = 1e300;
    long residentKb = -1;
    std::size_t bufferBytes = 0;
};

// One list measured in this process; prints "first scroll_end move find resident_kb
// buffer_bytes".
int runCase(const ViewRegistry &registry, long rows) {
    SheetList list(registry, rows);
    Figures f;
    f.first = bench::elapsedMs([&] {
        list.show();
        list.paint();
    });
    f.residentKb = bench::residentKb();
    f.bufferBytes = list.view().rowBufferBytes();
    f.scrollEnd = medianMs([&] { list.scrollTo(1); }, [&] { list.scrollTo(rows); });
    const long middle = rows / 2;
    f.move = medianMs([&] { list.view().setRow(middle); }, [&] { list.down(); });
    long found = 0;
    f.find = medianMs([&] { list.view().setRow(middle); },
                      [&] { found = list.find(bench::registration(middle + kFindDistance)); });
    if (found != middle + kFindDistance) {
        std::fprintf(stderr, "bench_desktop: found row %ld, not %ld\n", found,
                     middle + kFindDistance);
        return 1;
    }
    std::printf("%f %f %f %f %ld %zu\n", f.first, f.scrollEnd, f.move, f.find, f.residentKb,
                f.bufferBytes);
    return 0;
}

// Each list must show its last row, move its current row down and find the registration.
int check(const ViewRegistry &registry) {
    for (const long rows : {kSmallRows, 4 * kSmallRows}) {
        SheetList list(registry, rows);
        list.show();
        list.scrollTo(rows);
        const QRect last = list.list->rowRect(rows);
        if (!list.list->viewport()->rect().contains(last)) {
            std::fprintf(stderr, "bench_desktop: row %ld of %ld is not in sight\n", rows, rows);
            return 1;
        }
        list.view().setRow(rows / 2);
        list.down();
        if (list.view().getRow() != rows / 2 + 1) {
            std::fprintf(stderr, "bench_desktop: Down made row %ld current\n",
                         list.view().getRow());
            return 1;
        }
        const long wanted = rows / 2 + kFindDistance;
        if (const long found = list.find(bench::registration(wanted)); found != wanted) {
            std::fprintf(stderr, "bench_desktop: found row %ld, not %ld\n", found, wanted);
            return 1;
        }
    }
    std::printf("bench_desktop: both lists scroll to their end, move and find\n");
    return 0;
}

bool measure(long rows, Figures &best) {
    const auto out = bench::runSelf("--case " + std::to_string(rows));
    Figures run;
    if (!out || std::sscanf(out->c_str(), "%lf %lf %lf %lf %ld %zu", &run.first, &run.scrollEnd,
                            &run.move, &run.find, &run.residentKb, &run.bufferBytes) != 6)
        return false;
    best.first = std::min(best.first, run.first);
    best.scrollEnd = std::min(best.scrollEnd, run.scrollEnd);
    best.move = std::min(best.move, run.move);
    best.find = std::min(best.find, run.find);
    best.residentKb =
        best.residentKb < 0 ? run.residentKb : std::min(best.residentKb, run.residentKb);
    best.bufferBytes = run.bufferBytes;
    return true;
}

}  // namespace

int main(int argc, char **argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ViewRegistry registry;
    if (const Result<void> loaded = loadShippedViews(registry); !loaded) {
        std::fprintf(stderr, "bench_desktop: %s\n", qPrintable(loaded.error().toString()));
        return 1;
    }
    if (argc == 3 && std::strcmp(argv[1], "--case") == 0)
        return runCase(registry, std::atol(argv[2]));
    if (bench::checkMode(argc, argv))
        return check(registry);
    Figures large, small;
    for (int i = 0; i < kRuns; ++i) {
        if (!measure(kSmallRows, small) || !measure(kRows, large)) {
            std::printf("bench_desktop: a case failed\n");
            return 1;
        }
    }
    const double fixedKb = small.residentKb - small.bufferBytes / 1024.0;
    std::printf("desktop.first_paint_ms: %.1f (1,000 rows: %.1f)\n", large.first, small.first);
    std::printf("desktop.first_paint_ratio: %.2f (target <= 1.5)\n", large.first / small.first);
    std::printf("desktop.scroll_to_end_ratio: %.2f (target <= 1.5)\n",
                large.scrollEnd / small.scrollEnd);
    std::printf("desktop.move_row_ratio: %.2f (target <= 1.5)\n", large.move / small.move);
    std::printf("desktop.find_ratio: %.2f (target <= 1.5)\n", large.find / small.find);
    std::printf("desktop.resident_bytes: %.0f (row buffer %zu, fixed %.0f)\n",
                large.residentKb * 1024.0, large.bufferBytes, fixedKb * 1024.0);
    std::printf("desktop.resident_to_buffer_and_fixed_ratio: %.2f (target <= 1.2)\n",
                large.residentKb / (large.bufferBytes / 1024.0 + fixedKb));
    return 0;
}
