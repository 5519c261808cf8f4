#pragma once

#include "platform/dataview/export/export_table.h"
#include "platform/dataview/layout/report_layout.h"

#include <QString>

#include <functional>
#include <memory>

namespace fv {

class DataView;

// A retrieved list as an HTML table, page by page as the report prints it: the heading block as
// the caption, the export's headings as column headers, the values the export writes, each
// group header and trailer as a section of its own. The list must stay unchanged while the
// table is kept.
class ListTable {
  public:
    // What a row links to: choosing it, and its double click.
    struct RowLinks {
        std::function<QString(long row)> choose;
        std::function<QString(long row)> doubleClick;  // unset: the list has no double click
    };

    ListTable(const DataView &view, const LayoutContext &layout);

    int pageCount() const { return m_pages.pageCount(); }
    // The page (from 1) that prints row; 1 when there is none.
    int pageOf(long row) const;
    // The table of page (from 1), the current row marked.
    QString html(int page, long currentRow, const RowLinks &links) const;

  private:
    QString bandTexts(const CompiledBand &band, long row) const;

    const DataView &m_view;
    ExportTable m_table;
    ReportPages m_pages;
    QList<int> m_detailColumns;  // indexes into m_table.columns() of the detail band's
};

}  // namespace fv
