#pragma once

#include "platform/dataview/model/compiled_view.h"
#include "platform/db/value.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace fv {

class DataView;

// One cell of an exported list: the text the list shows and, when that text is exactly a whole
// number or a date, that number or date (a date-time shown as its date is the date alone), so
// that a workbook can store the cell typed.
struct ExportCell {
    QString text;
    Value value;  // Integer or DateTime; NULL when the text is all there is

    friend bool operator==(const ExportCell &, const ExportCell &) = default;
};

// A column of an exported list: the objects a band shows in one place.
struct ExportColumn {
    int level = 0;  // the group level (1 first) whose header band shows it; 0: the detail band
    QList<const CompiledObject *> objects;    // band order; on a row the first visible one shows
    const CompiledObject *heading = nullptr;  // the header band's heading text above it, if any
    const CompiledObject *label = nullptr;    // without a heading, the band's label beside it
};

// A list laid out as a table, read from the view's bands once:
//
// - Columns: the column and computed-field objects of each group header band (level 1 first),
//   then those of the detail band, each band's left to right (left edge, then top). Objects
//   whose boxes overlap are one column, joined by the texts that overlap them (a date and the
//   "Em gestão" shown in its place); on a row the column shows its first object in band order
//   that is visible there. Texts that overlap no column or computed field (labels, separators)
//   are left out, as are lines, rectangles, bitmaps and nested reports, the trailers, the
//   footer and the summary.
// - Headings: when the lowest line of the header band (the objects overlapping the lowest-placed
//   object vertically) holds texts only, those texts are the column headings. A column takes,
//   among the headings that overlap it horizontally, the one whose left edge is nearest its own.
//   A heading that several columns take is split among them, in column order, when its runs of
//   two or more blanks cut it into as many parts ("Unidade    Responsabilidade"); otherwise
//   each shows it whole. A column without a heading is headed by the label its band prints
//   beside it, as a form does ("CEP:"): the nearest text on its line to its left, with no value
//   between; else the text right above it (less than its height above), or the label of a
//   value right above it that starts at its left edge. A column with neither is headed by its
//   first object's name (an unnamed one by its result column's name or its expression). A
//   column one of whose objects declares a heading of its own (ViewObject::heading) is headed
//   by the first such: the view names there what a column holds where its printed headings
//   repeat or mislead.
// - Heading block: every other text, column and computed field of the header band, as it shows
//   above the first row, gathered into lines (objects overlapping vertically), top to bottom,
//   each line's texts left to right joined by a blank: the organisation lines, the title and
//   the criteria.
class ExportTable {
  public:
    explicit ExportTable(const CompiledView &view);

    const QList<ExportColumn> &columns() const { return m_columns; }
    int groupLevels() const { return static_cast<int>(m_view->groups.size()); }

    // The heading of every column, in column order.
    QStringList headings(const DataView &view) const;
    // The heading block's lines, without empty ones.
    QStringList headingBlock(const DataView &view) const;
    // What column shows on row (1..rowCount): its text, and the number or date it shows.
    ExportCell cell(const DataView &view, long row, int column) const;
    // What a band that the table leaves out (a group header or trailer, the summary) shows on
    // row, gathered into lines as the heading block is, the lines joined by a blank.
    static QString bandText(const DataView &view, const CompiledBand &band, long row);

  private:
    // The object the column shows on row; nullptr when none is visible there.
    const CompiledObject *shown(const DataView &view, long row, int column) const;

    const CompiledView *m_view;
    QList<ExportColumn> m_columns;
    QList<QList<const CompiledObject *>> m_blockLines;
};

}  // namespace fv
