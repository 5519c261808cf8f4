// Exporting a list of more than 100,000 rows against retrieving it.
//
// The demo database is generated at the scale of bench_model (about 102,000 appointments joined
// with their servants) and retrieved through a list grouped by unit, with the header, headings,
// formats, the "Em gestão" text in place of a missing discharge date and a code table of a
// printed list. The retrieval, the export to CSV and the export to an Excel workbook run in turn
// five times each; the best time of each counts. Beside them, libxlsxwriter alone: the stored
// values of the same rows, taken out of the list untimed as numbers, dates and UTF-8 texts, then
// written straight into a workbook, with no headings, formats or groups (the floor of the
// workbook's time). The peak is the growth of resident memory over an export,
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
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <malloc.h>

namespace {

constexpr int kScale = 13;  // about 102,000 appointments
constexpr int kCheckScale = 1;
constexpr int kRuns = 5;

// The growth of resident memory over run, in kB, from a heap that has handed its free memory
// back to the system (so that what run allocates shows).
long peakGrowthKb(const std::function<void()> &run) {
    malloc_trim(0);
    fv::bench::resetPeakResident();
    const long before = fv::bench::residentKb();
    run();
    return fv::bench::peakResidentKb() - before;
}

// A cell of the list as libxlsxwriter takes it.
struct RawCell {
    enum class Kind { Empty, Number, Date, Text } kind = Kind::Empty;
    double number = 0;
    lxw_datetime date{};
    std::string text;  // UTF-8
};

// The stored values of every row, typed, in row order, taken out of the list.
std::vector<std::vector<RawCell>> rawCells(const fv::DataView &view) {
    const int columns = static_cast<int>(view.view()->columnTypes.size());
    std::vector<std::vector<RawCell>> rows(static_cast<std::size_t>(view.rowCount()));
    for (long r = 1; r <= view.rowCount(); ++r) {
        std::vector<RawCell> &row = rows[static_cast<std::size_t>(r - 1)];
        row.resize(static_cast<std::size_t>(columns));
        for (int c = 0; c < columns; ++c) {
            const fv::Value v = view.getItem(r, c);
            RawCell &cell = row[static_cast<std::size_t>(c)];
            if (v.isInteger()) {
                cell.kind = RawCell::Kind::Number;
                cell.number = static_cast<double>(v.asInteger());
            } else if (v.isDateTime()) {
                const QDate d = v.asDateTime().date();
                cell.kind = RawCell::Kind::Date;
                cell.date = {d.year(), d.month(), d.day(), 0, 0, 0.0};
            } else if (v.isString()) {
                cell.kind = RawCell::Kind::Text;
                cell.text = v.asString().toStdString();
            }
        }
    }
    return rows;
}

// The cells into a constant-memory workbook of one sheet.
bool rawWorkbook(const std::vector<std::vector<RawCell>> &rows, const QString &file) {
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook *workbook = workbook_new_opt(QFile::encodeName(file).constData(), &options);
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, "Lista");
    lxw_format *date = workbook_add_format(workbook);
    format_set_num_format(date, "dd/mm/yyyy");
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto row = static_cast<lxw_row_t>(r);
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            const RawCell &cell = rows[r][c];
            const auto col = static_cast<lxw_col_t>(c);
            switch (cell.kind) {
                case RawCell::Kind::Number:
                    worksheet_write_number(sheet, row, col, cell.number, nullptr);
                    break;
                case RawCell::Kind::Date: {
                    lxw_datetime at = cell.date;  // the library takes it by non-const pointer
                    worksheet_write_datetime(sheet, row, col, &at, date);
                    break;
                }
                case RawCell::Kind::Text:
                    worksheet_write_string(sheet, row, col, cell.text.c_str(), nullptr);
                    break;
                case RawCell::Kind::Empty:
                    break;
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
    if (const fv::Result<void> made =
            fv::generateDemoDatabase(path, checking ? kCheckScale : kScale, false);
        !made)
        return fail(made.error().toString());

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
    fv::Result<void> csvWritten, xlsxWritten;
    bool rawWritten = true;
    double retrieveMs = 1e300, csvMs = 1e300, xlsxMs = 1e300, rawMs = 1e300;
    long csvPeakKb = 0, xlsxPeakKb = 0;
    for (int i = 0; i < (checking ? 1 : kRuns); ++i) {  // in turn: all see the same load
        retrieveMs = std::min(retrieveMs, fv::bench::elapsedMs([&] { rows = view.retrieve(); }));
        csvMs = std::min(csvMs, fv::bench::elapsedMs([&] {
                             csvWritten = fv::exportList(view, csv, fv::ExportFormat::Csv);
                         }));
        xlsxMs = std::min(xlsxMs, fv::bench::elapsedMs([&] {
                              xlsxWritten = fv::exportList(view, xlsx, fv::ExportFormat::Xlsx);
                          }));
        const std::vector<std::vector<RawCell>> cells = rawCells(view);  // untimed
        rawMs =
            std::min(rawMs, fv::bench::elapsedMs([&] { rawWritten = rawWorkbook(cells, raw); }));
    }
    if (rows < (checking ? 1 : 100000))
        return fail(QStringLiteral("%1 rows retrieved: %2").arg(rows).arg(view.lastError()));
    if (!csvWritten)
        return fail(csvWritten.error().toString());
    if (!xlsxWritten)
        return fail(xlsxWritten.error().toString());
    if (!rawWritten)
        return fail(QStringLiteral("the workbook of libxlsxwriter alone was not written"));
    QFile written(csv);
    if (!written.open(QIODevice::ReadOnly) || written.readAll().count("\r\n") != rows + 1)
        return fail(QStringLiteral("the CSV file does not hold the %1 rows").arg(rows));
    if (checking) {
        std::printf("bench_export: the CSV file holds the %ld rows, both workbooks written\n",
                    rows);
        return 0;
    }
    csvPeakKb =
        peakGrowthKb([&] { csvWritten = fv::exportList(view, csv, fv::ExportFormat::Csv); });
    xlsxPeakKb =
        peakGrowthKb([&] { xlsxWritten = fv::exportList(view, xlsx, fv::ExportFormat::Xlsx); });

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
