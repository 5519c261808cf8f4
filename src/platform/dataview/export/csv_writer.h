#pragma once

#include "platform/dataview/export/export_file.h"
#include "platform/dataview/export/list_writer.h"

namespace fv {

// A list as CSV (RFC 4180): UTF-8 with a byte order mark (so that Excel, like LibreOffice,
// reads it as UTF-8), a line of column headings, then one line per row with the texts the list
// shows, separated by commas, lines ended by CR LF. A field holding a comma, a double quote or a
// line break is quoted, its double quotes doubled. A text that begins with =, +, -, @, a tab or a
// carriage return is quoted with a single quote before it, so that no spreadsheet takes it for
// a formula; a number (a cell that shows exactly a whole number) is written as it is, "-5"
// included. The heading block and group sheets are the workbook's: a CSV file holds the table
// alone. The demo mark is a last column, headed by it and holding it on every row: a line of
// its own would be taken for the headings or for a row, and a column keeps the file one table
// whose every row says where it came from.
class CsvWriter : public ListWriter {
  public:
    explicit CsvWriter(const QString &fileName);
    void begin(const ExportTable &table, const ExportHeadings &headings) override;
    void writeRow(const std::vector<ExportCell> &cells, int breakLevel) override;
    void finish() override;

  private:
    void addField(const QString &text, bool number);
    // text as UTF-8 onto the line, its double quotes doubled when quoted.
    void appendUtf8(QStringView text, bool quoted);
    void endLine();

    ExportFile m_file;
    QByteArray m_line;  // UTF-8, its capacity kept from line to line
    int m_fields = 0;   // on the line
    bool m_demoMark = false;
};

}  // namespace fv
