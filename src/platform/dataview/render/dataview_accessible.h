#pragma once

class QAccessibleInterface;
class QObject;
class QString;

namespace fv {

class DataViewWidget;

// The list widget to assistive technology (the accessibility bridge, a screen reader): a table
// whose rows are the bands the list shows, in order. A detail band's cells are the texts that an
// export of the list writes for its row, under the export's column headings (header cells); a
// group header or trailer, or the summary, is a row that says what it is, its texts in its first
// cell. The report's heading block is the table's caption and its description. The rows the list
// highlights and the current row are selected; the current row's first cell has the focus. Cells
// are made when asked for, a bounded number of them kept, all of them dropped when the rows change.
// Actions: press (what a double click does), the sheet's commands, focus.
//
// Installed as a QAccessible factory for DataViewWidget.
QAccessibleInterface *dataViewAccessibleFactory(const QString &className, QObject *object);

// What the list tells the bridge: its rows laid out anew (a retrieval ended: the row count is the
// event's), the current row moved (focus and selection), the rows highlighted changed.
void notifyListReset(DataViewWidget &list);
void notifyCurrentRow(DataViewWidget &list);
void notifyListSelection(DataViewWidget &list);

}  // namespace fv
