#include "platform/dataview/export/csv_writer.h"

#include "platform/dataview/model/demo_mark.h"

#include <algorithm>

namespace fv {

CsvWriter::CsvWriter(const QString &fileName) : m_file(fileName) {}

void CsvWriter::begin(const ExportTable &, const ExportHeadings &headings) {
    m_demoMark = headings.demoMark;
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
        m_line += ',';
    // A spreadsheet takes a text that begins like a formula for one.
    const bool formula =
        !number && !text.isEmpty() && QStringView(u"=+-@\t\r").contains(text.front());
    const bool quoted = formula || std::any_of(text.begin(), text.end(), [](QChar c) {
                            return c == u',' || c == u'"' || c == u'\r' || c == u'\n';
                        });
    if (quoted)
        m_line += formula ? "\"'" : "\"";
    appendUtf8(text, quoted);
    if (quoted)
        m_line += '"';
}

void CsvWriter::appendUtf8(QStringView text, bool quoted) {
    // A text with a surrogate is left to Qt, which also decides what a lone one becomes; the
    // others are encoded here, without a copy.
    if (std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSurrogate(); })) {
        const QByteArray utf8 = text.toUtf8();
        for (char c : utf8) {
            if (quoted && c == '"')
                m_line += '"';
            m_line += c;
        }
        return;
    }
    // At most three bytes a code unit, a doubled quote two.
    const qsizetype at = m_line.size();
    m_line.resize(at + 3 * text.size());
    char *out = m_line.data() + at;
    for (QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c < 0x80) {
            if (quoted && c == u'"')
                *out++ = '"';
            *out++ = static_cast<char>(c);
        } else if (c < 0x800) {
            *out++ = static_cast<char>(0xC0 | (c >> 6));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        } else {
            *out++ = static_cast<char>(0xE0 | (c >> 12));
            *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    m_line.resize(out - m_line.constData());
}

void CsvWriter::endLine() {
    if (m_demoMark)
        addField(demoMarkText(), false);
    m_line += "\r\n";
    m_file.write(m_line);
    m_line.resize(0);
    m_fields = 0;
}

}  // namespace fv
