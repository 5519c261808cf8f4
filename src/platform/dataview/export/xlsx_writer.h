#pragma once

#include "platform/dataview/export/export_file.h"
#include "platform/dataview/export/list_writer.h"

#include <cstdint>
#include <memory>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace fv {

// A list as an Excel workbook, written through libxlsxwriter row by row (its constant-memory
// mode: no copy of the list is kept). Every sheet starts with the heading block, one line per
// row, a blank row and the column headings in bold. Cells are typed: a whole number is a
// number, a date a date shown dd/mm/yyyy, anything else the text the list shows.
//
// The sheet "Lista" holds every row, the group columns first. A view with groups gets, for each
// level n, a sheet "Nível n" with one row per group of that level: the group columns of levels
// 1 to n and "Registros", the number of rows in the group.
//
// With the demo mark every sheet's heading block begins with a line that says so, and its
// printed pages carry the mark in their header and footer.
class XlsxWriter : public ListWriter {
  public:
    explicit XlsxWriter(const QString &fileName);
    ~XlsxWriter() override;
    void begin(const ExportTable &table, const ExportHeadings &headings) override;
    void writeRow(const std::vector<ExportCell> &cells, int breakLevel) override;
    void finish() override;

  private:
    struct Sheet {
        lxw_worksheet *worksheet = nullptr;
        QString name;
        std::uint32_t row = 0;    // the next row to write
        std::vector<int> widths;  // per column, in characters
    };
    struct GroupSheet {
        Sheet sheet;
        qsizetype keys = 0;             // the table's first columns: this level's and outer ones'
        std::vector<ExportCell> cells;  // of the open group
        long rows = 0;                  // in the open group; 0: none open
    };
    struct FreeWorkbook {
        void operator()(lxw_workbook *workbook) const;
    };

    Sheet addSheet(const QString &name, const QStringList &block, const QStringList &headings);
    void write(Sheet &sheet, qsizetype column, const ExportCell &cell,
               lxw_format *format = nullptr);
    void closeGroup(GroupSheet &group);
    void checkRowFile(const Sheet &sheet) const;
    void check(int error, const Sheet &sheet) const;

    ExportFile m_file;
    QByteArray m_temporaryFolder;
    std::unique_ptr<lxw_workbook, FreeWorkbook> m_workbook;
    lxw_format *m_bold = nullptr;
    lxw_format *m_date = nullptr;
    bool m_demoMark = false;
    Sheet m_list;
    std::vector<GroupSheet> m_groups;  // level 1 first
};

}  // namespace fv
