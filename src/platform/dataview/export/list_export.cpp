/*
 * Resolves export formats from names and file extensions, and drives an export from a view to a
 * file. The view is laid out as a table, its headings go to the writer of the chosen format, then
 * the rows follow in ascending order until the writer finishes the file. The cell buffer lives
 * across rows, which is how group columns keep their group's values.
 */
#include "platform/dataview/export/list_export.h"

#include "platform/dataview/export/csv_writer.h"
#include "platform/dataview/export/export_table.h"
#include "platform/dataview/export/xlsx_writer.h"
#include "platform/dataview/model/dataview.h"
#include "platform/runtime_error.h"

#include <memory>

namespace fv {

QString toString(ExportFormat format) {
    return format == ExportFormat::Csv ? QStringLiteral("csv") : QStringLiteral("xlsx");
}

std::optional<ExportFormat> parseExportFormat(const QString &name) {
    for (ExportFormat format : {ExportFormat::Csv, ExportFormat::Xlsx}) {
        if (name.compare(toString(format), Qt::CaseInsensitive) == 0)
            return format;
    }
    return std::nullopt;
}

std::optional<ExportFormat> exportFormatOf(const QString &fileName) {
    // What follows the last dot decides: "lista.2.XLSX" gives "XLSX" and so Xlsx, while "lista"
    // and "lista." give nullopt.
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? std::nullopt : parseExportFormat(fileName.mid(dot + 1));
}

Result<void> exportList(const DataView &view, const QString &fileName, ExportFormat format,
                        bool demoMark) {
    // A RuntimeError from the layout, the view or the writer becomes the returned Error; by then
    // the unfinished writer has been destroyed.
    try {
        if (!view.view())
            throw RuntimeError(QStringLiteral("Exportação: a lista não tem objeto de dados"));
        const ExportTable table(*view.view());
        std::unique_ptr<ListWriter> writer;
        if (format == ExportFormat::Csv)
            writer = std::make_unique<CsvWriter>(fileName);
        else
            writer = std::make_unique<XlsxWriter>(fileName);
        writer->begin(table, {table.headingBlock(view), table.headings(view), demoMark});
        std::vector<ExportCell> cells(static_cast<std::size_t>(table.columns().size()));
        for (long row = 1; row <= view.rowCount(); ++row) {
            view.prefetchAfter(row);
            // Group columns show their group's first row, as the group header does.
            const int breakLevel = view.groupBreakLevel(row);
            for (qsizetype c = 0; c < table.columns().size(); ++c) {
                const int level = table.columns()[c].level;
                // With a break at level 2, a level 1 column keeps the cell read earlier, while
                // columns of level 2 and deeper are read again. Detail columns (level 0) are read
                // on every row.
                if (level != 0 && (breakLevel == 0 || level < breakLevel))
                    continue;
                cells[static_cast<std::size_t>(c)] = table.cell(view, row, static_cast<int>(c));
            }
            writer->writeRow(cells, breakLevel);
        }
        writer->finish();
    } catch (const RuntimeError &error) {
        return Error{{}, error.message()};
    }
    return {};
}

}  // namespace fv
