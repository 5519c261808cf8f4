/*
 * Turns an exported file back into plain lists that a test can compare. A CSV file is decoded in
 * one pass over its characters. A workbook is read in stages: the styles first, then the
 * workbook's sheet list, then each sheet's XML, whose cells look up their format and bold in those
 * styles. Problems are reported through non-fatal gtest expectations, so the readers still return
 * what they got. Reading a workbook needs the unzip program, which haveUnzip() looks for.
 */
#pragma once

#include <QDate>
#include <QFile>
#include <QHash>
#include <QList>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <cmath>

// Readers of exported lists, written for the tests and independent of the exporters: CSV by
// RFC 4180, and Excel workbooks unzipped with unzip and read from their XML.
namespace fv::test {

struct CsvFile {
    bool byteOrderMark = false;
    // Starts true and is cleared by the first bare LF, so it also stays true for a file without
    // records.
    bool crlf = true;  // every record ends in CR LF
    QList<QStringList> records;
};

// Walks the text once with a flag for being inside quotes. For example, a,"b ""c"", d" and CR LF
// give one record of two fields: a and b "c", d.
inline CsvFile readCsv(const QString &file) {
    CsvFile csv;
    QFile in(file);
    EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << file.toStdString();
    QByteArray bytes = in.readAll();
    csv.byteOrderMark = bytes.startsWith("\xEF\xBB\xBF");
    // The mark is removed before decoding so that it does not become part of the first field.
    if (csv.byteOrderMark)
        bytes.remove(0, 3);
    const QString text = QString::fromUtf8(bytes);
    QStringList record;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Inside quotes a comma, CR or LF is data and ends nothing.
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field += c;
                // A doubled quote stands for one; the second is skipped, or it would be taken as
                // the closing quote.
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            record.append(field);
            field.clear();
        } else if (c == u'\n') {
            // A bare LF still ends the record, so the fields can be compared even when the line
            // ends are wrong.
            if (i == 0 || text[i - 1] != u'\r')
                csv.crlf = false;
            record.append(field);
            csv.records.append(record);
            record.clear();
            field.clear();
        } else if (c != u'\r') {
            field += c;
        }
    }
    // Records are stored only at an LF. A file ending in "a,b" leaves a in record and b in field,
    // which fails here, and that record is missing from the result.
    EXPECT_TRUE(record.isEmpty() && field.isEmpty()) << "the last record has no line end";
    return csv;
}

inline bool haveUnzip() {
    return !QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty();
}

inline QByteArray unzipMember(const QString &file, const QString &member) {
    QProcess process;
    // With -p, unzip writes just the member's bytes to standard output, with no file names mixed
    // in.
    process.start(QStandardPaths::findExecutable(QStringLiteral("unzip")),
                  {QStringLiteral("-p"), file, member});
    EXPECT_TRUE(process.waitForFinished(60000)) << file.toStdString();
    EXPECT_EQ(process.exitCode(), 0)
        << member.toStdString() << ": " << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

struct XlsxCell {
    enum class Kind { Empty, Text, Number };
    // Stays Empty for a cell that has a style but no value, so format and bold can be set on an
    // Empty cell.
    Kind kind = Kind::Empty;
    QString type;    // the cell's t attribute: "inlineStr", "s", "n" (or none) ...
    QString text;    // a text's characters, a number's digits
    QString format;  // the number format of its style; empty for General
    bool bold = false;

    double number() const { return text.toDouble(); }
    // A number with the format dd/mm/yyyy as the date it counts (days from 1899-12-30).
    QDate date() const {
        // The fraction is the time of day and is dropped: 43101 and 43101.5 both give 2018-01-01.
        return QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(number())));
    }
    // As a spreadsheet shows it: texts as they are, dates as dd/MM/yyyy, whole numbers plainly.
    QString shown() const {
        if (kind != Kind::Number)
            return text;
        // The format code is compared exactly, in lower case; a number with another format is
        // shown as an integer, so 12.0 gives "12".
        if (format == QLatin1String("dd/mm/yyyy"))
            return date().toString(QStringLiteral("dd/MM/yyyy"));
        return QString::number(static_cast<qint64>(number()));
    }
};

struct XlsxSheet {
    QString name;
    QList<QList<XlsxCell>> rows;  // from row 1 and column A; missing cells are Empty

    // Beyond the last row or cell the result is an Empty cell, so callers need not check sizes;
    // the indexes must not be negative.
    XlsxCell at(int row, int column) const {  // from 0
        return row < rows.size() && column < rows[row].size() ? rows[row][column] : XlsxCell();
    }
    // The first columns of a row as shown.
    QStringList shownRow(int row, int columns) const {
        // The result has exactly columns entries, short rows being filled with empty strings, so
        // it can be compared with a list of fixed width.
        QStringList out;
        for (int c = 0; c < columns; ++c)
            out.append(at(row, c).shown());
        return out;
    }
    // Every row from first on, each as its first columns show.
    QList<QStringList> shownRows(int first, int columns) const {
        QList<QStringList> out;
        for (int r = first; r < rows.size(); ++r)
            out.append(shownRow(r, columns));
        return out;
    }
};

namespace detail {
struct XlsxStyle {
    QString format;
    bool bold = false;
};

// The position in the returned list is what a cell's s attribute refers to. Formats and fonts are
// looked up as each xf is met, which works because they precede cellXfs in the styles part.
inline QList<XlsxStyle> readStyles(const QByteArray &xml) {
    QHash<int, QString> formats;  // numFmtId -> formatCode
    QList<bool> fonts;            // bold, per font
    QList<XlsxStyle> styles;
    QXmlStreamReader reader(xml);
    bool inCellXfs = false;
    while (!reader.atEnd()) {
        reader.readNext();
        // Other parts of the styles, such as cellStyleXfs, hold xf elements too; counting those
        // would shift every index.
        if (reader.isEndElement() && reader.name() == QLatin1String("cellXfs"))
            inCellXfs = false;
        if (!reader.isStartElement())
            continue;
        const auto name = reader.name();
        const QXmlStreamAttributes a = reader.attributes();
        // Only formats declared in the file are known, so an xf with a built-in format number gets
        // an empty format. A font starts as not bold and its b child then marks the last one
        // added.
        if (name == QLatin1String("numFmt"))
            formats.insert(a.value(QLatin1String("numFmtId")).toInt(),
                           a.value(QLatin1String("formatCode")).toString());
        else if (name == QLatin1String("font"))
            fonts.append(false);
        else if (name == QLatin1String("b") && !fonts.isEmpty())
            fonts.last() = true;
        else if (name == QLatin1String("cellXfs"))
            inCellXfs = true;
        else if (name == QLatin1String("xf") && inCellXfs)
            styles.append({formats.value(a.value(QLatin1String("numFmtId")).toInt()),
                           fonts.value(a.value(QLatin1String("fontId")).toInt())});
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return styles;
}

// "C12" -> column 2 (from 0).
inline int columnOf(QStringView reference) {
    int column = 0;
    for (QChar c : reference) {
        if (!c.isLetter())
            break;
        column = column * 26 + (c.unicode() - 'A' + 1);
    }
    return column - 1;
}

inline QList<QList<XlsxCell>> readRows(const QByteArray &xml, const QList<XlsxStyle> &styles) {
    QList<QList<XlsxCell>> rows;
    QXmlStreamReader reader(xml);
    // Points into a row while that cell is being read, and is cleared at its end tag so that a v
    // or t outside a cell is ignored.
    XlsxCell *cell = nullptr;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isEndElement() && reader.name() == QLatin1String("c"))
            cell = nullptr;
        if (!reader.isStartElement())
            continue;
        const QXmlStreamAttributes a = reader.attributes();
        if (reader.name() == QLatin1String("row")) {
            const int row = a.value(QLatin1String("r")).toInt();
            // Rows left out of the XML are added as empty ones, so index r - 1 stays row r.
            while (rows.size() < row)
                rows.append(QList<XlsxCell>());
        } else if (reader.name() == QLatin1String("c")) {
            // The last row is the one just opened, as long as the file lists its rows in ascending
            // order.
            QList<XlsxCell> &row = rows.last();
            const int column = columnOf(a.value(QLatin1String("r")));
            // Skipped columns are filled before the pointer is taken, because appending can move
            // the cells.
            while (row.size() <= column)
                row.append(XlsxCell());
            cell = &row[column];
            cell->type = a.value(QLatin1String("t")).toString();
            // A cell without an s attribute reads as 0 and takes the first style; an index beyond
            // the list gives the default style.
            const XlsxStyle style = styles.value(a.value(QLatin1String("s")).toInt());
            cell->format = style.format;
            cell->bold = style.bold;
        } else if (cell && reader.name() == QLatin1String("v")) {
            // Without a type, or with "n", the value is a number. With "s" the text is the index
            // into the shared strings, which are not looked up here.
            cell->kind = cell->type.isEmpty() || cell->type == QLatin1String("n")
                             ? XlsxCell::Kind::Number
                             : XlsxCell::Kind::Text;
            cell->text = reader.readElementText();
        } else if (cell && reader.name() == QLatin1String("t")) {
            cell->kind = XlsxCell::Kind::Text;
            // Appended because an inline string may be split into several runs, each with its own
            // t.
            cell->text += reader.readElementText();
        }
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return rows;
}
}  // namespace detail

// The sheets of a workbook in order, with their cells.
inline QList<XlsxSheet> readXlsx(const QString &file) {
    const QList<detail::XlsxStyle> styles =
        detail::readStyles(unzipMember(file, QStringLiteral("xl/styles.xml")));
    QList<XlsxSheet> sheets;
    QXmlStreamReader workbook(unzipMember(file, QStringLiteral("xl/workbook.xml")));
    while (!workbook.atEnd()) {
        if (workbook.readNext() == QXmlStreamReader::StartElement &&
            workbook.name() == QLatin1String("sheet")) {
            XlsxSheet sheet;
            sheet.name = workbook.attributes().value(QLatin1String("name")).toString();
            // The member's name comes from the sheet's position: the first is sheet1.xml, the
            // second sheet2.xml. The workbook's relationships are not consulted, so the exporter
            // has to number its sheets in workbook order.
            sheet.rows = detail::readRows(
                unzipMember(file,
                            QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheets.size() + 1)),
                styles);
            sheets.append(sheet);
        }
    }
    return sheets;
}

}  // namespace fv::test
