#include "platform/dataview/export/csv_writer.h"

#include <algorithm>

namespace fv {

CsvWriter::CsvWriter(const QString &fileName) : m_file(fileName) {}

void CsvWriter::begin(const ExportTable &, const ExportHeadings &headings) {
    m_file.write(QByteArrayLiteral("\xEF\xBB\xBF"));
    for (const QString &heading : headings.columns)
        addField(heading, false);
    endLine();
}

void CsvWriter::writeRow(const std::vector<ExportCell> &cells, int) {
    for (const ExportCell &cell : cells)
        addField(cell.text, cell.value.isInteger());
    endLine();
}

void CsvWriter::finish() {
    m_file.commit();
}

void CsvWriter::addField(const QString &text, bool number) {
    if (m_fields++ > 0)
        m_line += QLatin1Char(',');
    // A spreadsheet takes a text that begins like a formula for one.
    const bool formula =
        !number && !text.isEmpty() && QStringView(u"=+-@\t\r").contains(text.front());
    const bool quoted = formula || std::any_of(text.begin(), text.end(), [](QChar c) {
                            return c == u',' || c == u'"' || c == u'\r' || c == u'\n';
                        });
    if (!quoted) {
        m_line += text;
        return;
    }
    m_line += QLatin1Char('"');
    if (formula)
        m_line += QLatin1Char('\'');
    for (QChar c : text) {
        if (c == u'"')
            m_line += QLatin1Char('"');
        m_line += c;
    }
    m_line += QLatin1Char('"');
}

void CsvWriter::endLine() {
    m_line += QLatin1String("\r\n");
    m_file.write(m_line.toUtf8());
    m_line.clear();
    m_fields = 0;
}

}  // namespace fv
