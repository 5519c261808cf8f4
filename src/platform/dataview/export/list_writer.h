#pragma once

#include "platform/dataview/export/export_table.h"

#include <QStringList>

#include <vector>

namespace fv {

// What a list export writes before its rows.
struct ExportHeadings {
    QStringList block;      // the heading block's lines
    QStringList columns;    // one heading per column of the table
    bool demoMark = false;  // the rows are the demo database's: the file says so (demo_mark.h)
};

// One file format of list exports. A writer takes the headings, then every row in list order,
// then finish(), which leaves the complete file under its final name; until then nothing shows
// there, and a writer dropped before finish() leaves nothing. Failures throw RuntimeError
// saying what failed and where.
class ListWriter {
  public:
    virtual ~ListWriter() = default;
    virtual void begin(const ExportTable &table, const ExportHeadings &headings) = 0;
    // cells: one per column of the table; group columns hold their group's values.
    // breakLevel: the outermost group level that opens a new group at this row (0: none).
    virtual void writeRow(const std::vector<ExportCell> &cells, int breakLevel) = 0;
    virtual void finish() = 0;
};

}  // namespace fv
