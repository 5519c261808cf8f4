/*
 * Writes a list export as a workbook through libxlsxwriter: one sheet with the list's rows, and
 * one sheet per group level with a line for each group, holding its key cells and its number of
 * rows. begin() creates the sheets, writeRow() adds to the list and closes the groups that a break
 * ends, and finish() closes the last groups, sets the widths and saves. Each sheet carries its own
 * next row, which moves only downwards.
 */
#include "platform/dataview/export/xlsx_writer.h"

#include "platform/dataview/model/demo_mark.h"
#include "platform/runtime_error.h"

#include <xlsxwriter.h>

#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace fv {

namespace {
constexpr int kDateWidth = 10;  // dd/mm/yyyy
constexpr int kWidestColumn = 60;
}  // namespace

// Runs when the writer goes away before finish() has released the workbook: the memory is freed
// and no workbook is saved.
void XlsxWriter::FreeWorkbook::operator()(lxw_workbook *workbook) const {
    lxw_workbook_free(workbook);
}

XlsxWriter::XlsxWriter(const QString &fileName) : m_file(fileName) {
    const QString written = m_file.writtenByName();
    // libxlsxwriter's own temporary files go beside the workbook, on the disk it needs.
    m_temporaryFolder = QFile::encodeName(QFileInfo(written).absolutePath());
    lxw_workbook_options options{};
    // Earlier rows are flushed to disk as a later one starts, so memory does not grow with the
    // list, but a row once left cannot be written again.
    options.constant_memory = LXW_TRUE;
    options.tmpdir = m_temporaryFolder.data();
    m_workbook.reset(workbook_new_opt(QFile::encodeName(written).constData(), &options));
    if (!m_workbook)
        throw RuntimeError(
            QStringLiteral("Exportação: não foi possível criar a pasta de trabalho \"%1\"")
                .arg(fileName));
    m_bold = workbook_add_format(m_workbook.get());
    format_set_bold(m_bold);
    m_date = workbook_add_format(m_workbook.get());
    format_set_num_format(m_date, "dd/mm/yyyy");
}

XlsxWriter::~XlsxWriter() = default;

void XlsxWriter::begin(const ExportTable &table, const ExportHeadings &headings) {
    // Must be set before the first addSheet(), which reads it.
    m_demoMark = headings.demoMark;
    m_list = addSheet(QStringLiteral("Lista"), headings.block, headings.columns);
    for (int level = 1; level <= table.groupLevels(); ++level) {
        GroupSheet group;
        // Group columns come first in the table, outer levels before inner ones, so this count is
        // also the length of the key prefix: two columns at level 1 and one at level 2 give 2 and
        // 3 keys.
        group.keys = std::count_if(
            table.columns().begin(), table.columns().end(),
            [level](const ExportColumn &c) { return c.level >= 1 && c.level <= level; });
        QStringList columns = headings.columns.mid(0, group.keys);
        columns.append(QStringLiteral("Registros"));
        group.sheet = addSheet(QStringLiteral("Nível %1").arg(level), headings.block, columns);
        m_groups.push_back(std::move(group));
    }
}

void XlsxWriter::writeRow(const std::vector<ExportCell> &cells, int breakLevel) {
    for (std::size_t c = 0; c < cells.size(); ++c)
        write(m_list, static_cast<qsizetype>(c), cells[c]);
    ++m_list.row;
    if (breakLevel > 0) {  // the groups of that level and the inner ones end; new ones open
        // With three levels and a break at 2, the sheets of levels 2 and 3 get the line of their
        // ended group while level 1 goes on counting. closeGroup() comes before the assignment
        // because it writes the old keys. The row that opens a group is counted afterwards, in the
        // new one.
        for (auto group = m_groups.begin() + (breakLevel - 1); group < m_groups.end(); ++group) {
            closeGroup(*group);
            group->cells.assign(cells.begin(), cells.begin() + group->keys);
        }
    }
    for (GroupSheet &group : m_groups)
        ++group.rows;
}

void XlsxWriter::finish() {
    for (GroupSheet &group : m_groups)
        closeGroup(group);
    // Must precede workbook_close(), which frees the sheets along with their row files.
    checkRowFile(m_list);
    for (const GroupSheet &group : m_groups)
        checkRowFile(group.sheet);
    // Widths can wait until the last row because column settings are stored apart from the flushed
    // rows. A longest text of 10 characters gives a width of 12; one of 80 is held to 60.
    auto setWidths = [](const Sheet &sheet) {
        for (std::size_t c = 0; c < sheet.widths.size(); ++c)
            worksheet_set_column(sheet.worksheet, static_cast<lxw_col_t>(c),
                                 static_cast<lxw_col_t>(c),
                                 std::min(sheet.widths[c] + 2, kWidestColumn), nullptr);
    };
    setWidths(m_list);
    for (const GroupSheet &group : m_groups)
        setWidths(group.sheet);
    // workbook_close() frees the workbook even when it fails, so ownership is given up first;
    // otherwise the deleter would free it a second time.
    const lxw_error error = workbook_close(m_workbook.release());
    if (error != LXW_NO_ERROR)
        throw RuntimeError(QStringLiteral("Exportação: falha ao gravar \"%1\": %2")
                               .arg(m_file.fileName(), QString::fromUtf8(lxw_strerror(error))));
    m_file.commit();
}

XlsxWriter::Sheet XlsxWriter::addSheet(const QString &name, const QStringList &block,
                                       const QStringList &headings) {
    Sheet sheet;
    sheet.name = name;
    sheet.worksheet = workbook_add_worksheet(m_workbook.get(), name.toUtf8().constData());
    if (!sheet.worksheet)
        throw RuntimeError(
            QStringLiteral("Exportação: não foi possível criar a planilha \"%1\" em \"%2\"")
                .arg(name, m_file.fileName()));
    sheet.widths.assign(static_cast<std::size_t>(headings.size()), 0);
    QStringList lines = block;
    if (m_demoMark) {
        const QByteArray mark = QStringLiteral("&C&\"-,Bold\"%1").arg(demoMarkText()).toUtf8();
        check(worksheet_set_header(sheet.worksheet, mark.constData()), sheet);
        check(worksheet_set_footer(sheet.worksheet, mark.constData()), sheet);
        lines.prepend(
            QStringLiteral("%1: dados fictícios do banco de demonstração").arg(demoMarkText()));
    }
    // These lines do not count in the widths, so a long title leaves the first column as narrow as
    // its cells allow.
    for (const QString &line : lines) {
        check(worksheet_write_string(sheet.worksheet, sheet.row, 0, line.toUtf8().constData(),
                                     nullptr),
              sheet);
        ++sheet.row;
    }
    if (!lines.isEmpty())
        ++sheet.row;
    for (qsizetype c = 0; c < headings.size(); ++c)
        write(sheet, c, {headings[c], Value()}, m_bold);
    ++sheet.row;
    return sheet;
}

void XlsxWriter::write(Sheet &sheet, qsizetype column, const ExportCell &cell, lxw_format *format) {
    // Rows count from 0, so LXW_ROW_MAX - 1 is the last usable one. A longer list fails here
    // instead of being cut short.
    if (sheet.row >= LXW_ROW_MAX)
        throw RuntimeError(QStringLiteral("Exportação: a lista passa das %1 linhas que a planilha "
                                          "\"%2\" de \"%3\" comporta")
                               .arg(LXW_ROW_MAX)
                               .arg(sheet.name, m_file.fileName()));
    const auto col = static_cast<lxw_col_t>(column);
    int &width = sheet.widths[static_cast<std::size_t>(column)];
    if (cell.value.isInteger()) {
        check(worksheet_write_number(sheet.worksheet, sheet.row, col,
                                     static_cast<double>(cell.value.asInteger()), format),
              sheet);
        width = std::max(width, static_cast<int>(cell.text.size()));
    } else if (cell.value.isDateTime()) {
        const QDate d = cell.value.asDateTime().date();
        lxw_datetime date{d.year(), d.month(), d.day(), 0, 0, 0.0};
        // A date takes m_date whatever format was passed, since without a date format the sheet
        // would show its serial number.
        check(worksheet_write_datetime(sheet.worksheet, sheet.row, col, &date, m_date), sheet);
        width = std::max(width, kDateWidth);
    } else if (!cell.text.isEmpty()) {
        check(worksheet_write_string(sheet.worksheet, sheet.row, col,
                                     cell.text.toUtf8().constData(), format),
              sheet);
        width = std::max(width, static_cast<int>(cell.text.size()));
    }
}

void XlsxWriter::closeGroup(GroupSheet &group) {
    // No rows counted means that no group is open yet, as at the first break or when an empty list
    // is finished.
    if (group.rows == 0)
        return;
    for (std::size_t c = 0; c < group.cells.size(); ++c)
        write(group.sheet, static_cast<qsizetype>(c), group.cells[c]);
    write(group.sheet, group.keys, {QString::number(group.rows), Value::integer(group.rows)});
    ++group.sheet.row;
    group.rows = 0;
}

void XlsxWriter::checkRowFile(const Sheet &sheet) const {
    // In constant-memory mode a sheet's rows go to a temporary file whose writes libxlsxwriter
    // does not check: a full disk would lose rows silently.
    FILE *rows = sheet.worksheet->optimize_tmpfile;
    if (!rows)
        return;
    // errno is meaningful only right after the failing flush. An error left on the stream by an
    // earlier write no longer has its own, so EIO stands for it.
    const int failed = std::fflush(rows) != 0 ? errno : std::ferror(rows) ? EIO : 0;
    if (failed)
        throw RuntimeError(
            QStringLiteral("Exportação: falha ao gravar \"%1\": as linhas da planilha \"%2\" não "
                           "foram gravadas (%3)")
                .arg(m_file.fileName(), sheet.name, systemReason(failed)));
}

// Turns a libxlsxwriter error code into an exception, so that a cell the library refuses, such as
// an overlong text, stops the export instead of going missing. The message counts rows from 1.
void XlsxWriter::check(int error, const Sheet &sheet) const {
    if (error != LXW_NO_ERROR)
        throw RuntimeError(
            QStringLiteral("Exportação: \"%1\", planilha \"%2\", linha %3: %4")
                .arg(m_file.fileName(), sheet.name)
                .arg(sheet.row + 1)
                .arg(QString::fromUtf8(lxw_strerror(static_cast<lxw_error>(error)))));
}

}  // namespace fv
