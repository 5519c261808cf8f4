#pragma once

#include "platform/result.h"

#include <QString>

#include <optional>

namespace fv {

class DataView;

enum class ExportFormat { Csv, Xlsx };

// "csv" and "xlsx".
QString toString(ExportFormat format);
std::optional<ExportFormat> parseExportFormat(const QString &name);  // any case
// The format of a file name ending in .csv or .xlsx (any case); nullopt for any other.
std::optional<ExportFormat> exportFormatOf(const QString &fileName);

// Writes the list of a view to a file, row by row in list order: the columns, headings, heading
// block and cells of its ExportTable, in the format's writer (CsvWriter, XlsxWriter). The file
// is replaced only when complete. With demoMark (the rows come from the demo database) the file
// carries the demo mark as its writer places it. An error says what failed and where.
Result<void> exportList(const DataView &view, const QString &fileName, ExportFormat format,
                        bool demoMark = false);

}  // namespace fv
