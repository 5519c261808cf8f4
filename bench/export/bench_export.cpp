// Exporting a list of more than 100,000 rows against retrieving it.
//
// The demo database is generated at the scale of bench_model (about 102,000 appointments joined
// with their servants) and retrieved through a list grouped by unit, with the header, headings,
// formats, the "Em gestão" text in place of a missing discharge date and a code table of a
// printed list. The retrieval, the export to CSV and the export to an Excel workbook run in turn
// five times each; the best time of each counts. Beside them, libxlsxwriter alone: the stored
// values of the same rows written straight into a workbook, with no headings, formats or groups
// (the floor of the workbook's time). The peak is the growth of resident memory over an export,
// beside the bytes of the row buffer: an export that copied the list would grow by as much.
//
// --check: the demo database at scale 1, each export once, nothing timed; the CSV file must hold
// a line per row of the list and the headings.

#include "bench_support.h"
#include "connected_list.h"
#include "demo/demo_data.h"
#include "platform/dataview/export/list_export.h"

#include <xlsxwriter.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

#include <malloc.h>

namespace {

constexpr int kScale = 13;  // about 102,000 appointments
constexpr int kCheckScale = 1;
constexpr int kRuns = 5;

double elapsedMs(const std::function<void()> &run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// The growth of resident memory over run, in kB, from a heap that has handed its free memory
// back to the system (so that what run allocates shows).
long peakGrowthKb(const std::function<void()> &run) {
    malloc_trim(0);
    fv::bench::resetPeakResident();
    const long before = fv::bench::residentKb();
    run();
    return fv::bench::peakResidentKb() - before;
}

// The stored values of every row, typed, into a constant-memory workbook of one sheet.
bool rawWorkbook(const fv::DataView &view, const QString &file) {
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook *workbook = workbook_new_opt(QFile::encodeName(file).constData(), &options);
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, "Lista");
    lxw_format *date = workbook_add_format(workbook);
    format_set_num_format(date, "dd/mm/yyyy");
    const int columns = static_cast<int>(view.view()->columnTypes.size());
    for (long r = 1; r <= view.rowCount(); ++r) {
        const auto row = static_cast<lxw_row_t>(r - 1);
        for (int c = 0; c < columns; ++c) {
            const fv::Value v = view.getItem(r, c);
            const auto col = static_cast<lxw_col_t>(c);
            if (v.isInteger()) {
                worksheet_write_number(sheet, row, col, static_cast<double>(v.asInteger()),
                                       nullptr);
            } else if (v.isDateTime()) {
                const QDate d = v.asDateTime().date();
                lxw_datetime dt{d.year(), d.month(), d.day(), 0, 0, 0.0};
                worksheet_write_datetime(sheet, row, col, &dt, date);
            } else if (v.isString()) {
                worksheet_write_string(sheet, row, col, v.asString().toUtf8().constData(), nullptr);
            }
        }
    }
    return workbook_close(workbook) == LXW_NO_ERROR;
}

int fail(const QString &what) {
    std::fprintf(stderr, "bench_export: %s\n", qPrintable(what));
    return 1;
}

}  // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const bool checking = fv::bench::checkMode(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("demo.db"));
    QString error;
    if (!fv::generateDemoDatabase(path, checking ? kCheckScale : kScale, false, &error))
        return fail(error);

    fv::ViewRegistry registry;
    if (error = fv::bench::loadViewFile(registry, QStringLiteral(FERROVANE_BENCH_VIEW));
        !error.isEmpty())
        return fail(error);
    fv::bench::ConnectedList list(registry);
    if (error = list.open(QStringLiteral("bench_export_list"), path); !error.isEmpty())
        return fail(error);
    fv::DataView &view = list.view;

    const QString csv = dir.filePath(QStringLiteral("lista.csv"));
    const QString xlsx = dir.filePath(QStringLiteral("lista.xlsx"));
    const QString raw = dir.filePath(QStringLiteral("raw.xlsx"));
    long rows = 0;
    QString csvError, xlsxError;
    bool rawWritten = true;
    double retrieveMs = 1e300, csvMs = 1e300, xlsxMs = 1e300, rawMs = 1e300;
    long csvPeakKb = 0, xlsxPeakKb = 0;
    for (int i = 0; i < (checking ? 1 : kRuns); ++i) {  // in turn: all see the same load
        retrieveMs = std::min(retrieveMs, elapsedMs([&] { rows = view.retrieve(); }));
        csvMs = std::min(
            csvMs, elapsedMs([&] { csvError = fv::exportList(view, csv, fv::ExportFormat::Csv); }));
        xlsxMs = std::min(xlsxMs, elapsedMs([&] {
                              xlsxError = fv::exportList(view, xlsx, fv::ExportFormat::Xlsx);
                          }));
        rawMs = std::min(rawMs, elapsedMs([&] { rawWritten = rawWorkbook(view, raw); }));
    }
    if (rows < (checking ? 1 : 100000))
        return fail(QStringLiteral("%1 rows retrieved: %2").arg(rows).arg(view.lastError()));
    if (!csvError.isEmpty() || !xlsxError.isEmpty() || !rawWritten)
        return fail(csvError + xlsxError);
    QFile written(csv);
    if (!written.open(QIODevice::ReadOnly) || written.readAll().count("\r\n") != rows + 1)
        return fail(QStringLiteral("the CSV file does not hold the %1 rows").arg(rows));
    if (checking) {
        std::printf("bench_export: the CSV file holds the %ld rows, both workbooks written\n",
                    rows);
        return 0;
    }
    csvPeakKb = peakGrowthKb([&] { fv::exportList(view, csv, fv::ExportFormat::Csv); });
    xlsxPeakKb = peakGrowthKb([&] { fv::exportList(view, xlsx, fv::ExportFormat::Xlsx); });

    std::printf("export.rows: %ld\n", rows);
    std::printf("export.retrieve_ms: %.1f\n", retrieveMs);
    std::printf("export.csv_ms: %.1f\n", csvMs);
    std::printf("export.xlsx_ms: %.1f\n", xlsxMs);
    std::printf("export.xlsx_libxlsxwriter_alone_ms: %.1f\n", rawMs);
    std::printf("export.csv_ratio: %.2f (target <= 1.5)\n", csvMs / retrieveMs);
    // libxlsxwriter alone takes several times the retrieval: the workbook's target is against it.
    std::printf("export.xlsx_ratio: %.2f\n", xlsxMs / retrieveMs);
    std::printf("export.xlsx_to_libxlsxwriter_alone_ratio: %.2f (target <= 1.5)\n", xlsxMs / rawMs);
    const double bufferKb = static_cast<double>(view.rowBufferBytes()) / 1024.0;
    std::printf("export.csv_peak_kb: %ld (row buffer %.0f)\n", csvPeakKb, bufferKb);
    std::printf("export.xlsx_peak_kb: %ld (row buffer %.0f)\n", xlsxPeakKb, bufferKb);
    std::printf("export.peak_to_row_buffer_ratio: %.2f (target <= 0.25)\n",
                static_cast<double>(std::max(csvPeakKb, xlsxPeakKb)) / bufferKb);
    return 0;
}
