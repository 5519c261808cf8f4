#pragma once

#include "platform/dataview/model/compiled_view.h"
#include "platform/dataview/model/row_buffer.h"
#include "platform/db/transaction.h"
#include "platform/db/value.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace fv {

// The headless data view control: one view, its row buffer, the current row, the selection,
// the texts set by name, the drop-down children and the nested reports. Operations keep the
// engine's names. Rows and columns are numbered from 1, as the scripts number them.
//
// A wrong row or column in a typed read throws RuntimeError (the running event ends).
//
// Order of rows: after a retrieval the rows are sorted by the view's sort keys, then the rows
// tied on them by the remaining columns in column order, ascending, on the stored values: the
// same rows give the same order whatever order the database returned them in. A view without
// a sort keeps the order of its SELECT's ORDER BY and sorts the rows tied in it the same way;
// without either, the rows are sorted by all the columns. NULL is the smallest value: it
// sorts first in an ascending key and last in a descending one. Texts sort by letter ignoring
// case and accents, then by character code.
class DataView : public QObject {
    Q_OBJECT
  public:
    explicit DataView(const ViewRegistry &registry, QObject *parent = nullptr);
    ~DataView() override;

    // DataObject: replaces the view and empties the rows, the texts set by name, the drop-down
    // children and the nested reports. Unknown name: RuntimeError.
    void setDataObject(const QString &viewName);
    QString dataObject() const;
    const CompiledView *view() const { return m_view; }

    void setTransObject(Transaction *transaction);  // SetTransObject
    Transaction *transObject() const { return m_transaction; }

    // Retrieve: row count, 0 for none, -1 on a database error (lastError() says what; the rows
    // are then empty). Values beyond the declared arguments are ignored; missing ones are NULL;
    // each is taken in its argument's type (argumentValue: a text "2020-01-01" for a datetime
    // argument is a date-time, in the SQL and in the view's expressions alike).
    // Char values are right-trimmed. Sorts by the view's sort after retrieval, fills every
    // drop-down child that holds no rows through the same transaction (no arguments; a child
    // that fails keeps its own lastError, and childErrors names it) and retrieves every nested
    // report. The current row
    // becomes 1 (0 when empty) without rowFocusChanged; no row is selected.
    // A drop-down child that no script was given (GetChild) is filled with the rows of the
    // values this view holds only, read in one statement per 500 of them (SqlStatement::
    // restrictedTo), so that showing a few texts of a large lookup does not read it whole; a
    // lookup whose SELECT cannot be kept to them is read whole. A child given to a script holds
    // every row of its view, as if read whole at each retrieval.
    long retrieve(const QList<Value> &values = {});
    const QString &lastError() const { return m_lastError; }
    // The drop-down children and nested reports that the last retrieval could not read, one
    // lastError each (theirs first, then those of their own children), in retrieval order.
    // The view's own rows stand: a lookup that failed shows its codes as stored.
    const QStringList &childErrors() const { return m_childErrors; }
    // The values of the last retrieval, one per declared argument, in its type.
    const QList<Value> &retrievalArguments() const { return m_arguments; }

    long rowCount() const { return static_cast<long>(m_rows.rowCount()); }
    long getRow() const { return m_currentRow; }
    // Makes row current (1..rowCount); fires rowFocusChanged when it changes. Out of range:
    // false, nothing changes.
    bool setRow(long row);

    // SelectRow: row 0 means all rows; a row out of range changes nothing. Fires
    // selectionChanged, not contentChanged: the rows stay as they are.
    void selectRow(long row, bool flag);
    bool isSelected(long row) const;

    // Typed reads. Char columns are right-trimmed on read (all backends then agree). Reading a
    // column of another type (a text from a datetime column, ...) is a RuntimeError.
    // A hint from a pass over many rows in order, at row (from 1): the rows a few after it are
    // asked for, so that their cells are in the cache when the pass reads them.
    void prefetchAfter(long row) const;
    Value getItem(long row, const QString &column) const;
    Value getItem(long row, int columnIndex) const;                    // columnIndex from 0
    QString getItemString(long row, const QString &column) const;      // NULL gives a null QString
    QDateTime getItemDateTime(long row, const QString &column) const;  // NULL gives invalid
    qint64 getItemNumber(long row, const QString &column) const;       // NULL gives 0
    std::vector<Value> rowValues(long row) const;                      // indexed by column

    // SetItem: stores value in a cell. The value must be NULL or of the column's type; a char
    // value is right-trimmed like retrieved ones. Wrong row, column or type: RuntimeError.
    void setItem(long row, const QString &column, const Value &value);
    void setItem(long row, int columnIndex, const Value &value);  // columnIndex from 0

    // InsertRow: an empty (all NULL) row before row; 0 appends. Returns the new row's number.
    // The current row number does not change. A row beyond rowCount: RuntimeError.
    long insertRow(long row);

    // The outermost group level (1-based) whose columns differ between row and the row before
    // it; row 1 breaks at level 1. 0 when no level breaks or the view has no groups. Every level
    // from the returned one inwards opens a new group at row.
    int groupBreakLevel(long row) const;

    // The text shown for an object of this view on a row (0: no row; row columns then show
    // nothing). Columns: code table, drop-down lookup, format expression, edit mask or display
    // format, in that order; a value missing from the code table or the lookup goes on to the
    // next step, so it shows as stored. NULL shows nothing. Computed fields: the expression
    // through the object's format. Texts: the text set by name, else the defined text.
    QString displayText(long row, const CompiledObject &object, int page = 0,
                        int pageCount = 0) const;
    // By object name, else the first column object on that column. Unknown: RuntimeError.
    QString displayText(long row, const QString &columnOrObjectName) const;
    // What a column object shows on row (1..rowCount) for the value stored there (getItem's),
    // as displayText: for a caller that reads the value anyway.
    QString columnText(long row, const CompiledObject &object, const Value &stored) const;

    // Evaluation of an expression of this view on a row (0: no row) and page.
    Value evaluate(const Expression &e, long row, int page = 0, int pageCount = 0) const;
    bool isVisible(const CompiledObject &object, long row, int page = 0, int pageCount = 0) const;

    void setRedraw(bool on);  // SetRedraw
    bool redraw() const { return m_redraw; }

    // Object.name.Text on text objects; any other name is a RuntimeError.
    void setObjectText(const QString &objectName, const QString &text);
    QString objectText(const QString &objectName) const;  // current text of a text object

    // GetChild: the drop-down child of a column (by object name, then by column name); nullptr
    // where the engine answers -1. Created on first use, bound to this view's transaction. A
    // child filled for this view's values only is read whole first.
    DataView *getChild(const QString &columnName);
    // The drop-down child that shows the texts of a column object as it stands, without giving
    // it to a script (nullptr before it exists): tests and benchmarks.
    const DataView *lookupChild(const CompiledObject &object) const;

    // The nested view of a report object of this view; nullptr for any other object.
    DataView *nestedReport(const CompiledObject &object);
    const DataView *nestedReport(const CompiledObject &object) const;

    // A copy of the control as it stands, for printing it later: its view, rows, selection,
    // current row, arguments, texts set by name, date, drop-down children and nested reports
    // (copied alike); bound to no transaction, it emits nothing anyone hears.
    std::unique_ptr<DataView> snapshot() const;

    // The date that today() gives; the system date unless a host set one. Passed on to the
    // children and nested reports.
    void setToday(QDate d);
    QDate today() const;

    // Bytes held by the row buffer (benchmarks).
    std::size_t rowBufferBytes() const { return m_rows.bytes(); }

  Q_SIGNALS:
    void rowFocusChanged(long row);
    void contentChanged();    // rows, texts or view changed: repaint when redraw is on
    void selectionChanged();  // rows selected or deselected: repaint when redraw is on

  private:
    struct Child {
        const CompiledObject *object = nullptr;
        std::unique_ptr<DataView> view;
        int dataColumn = -1;  // drop-downs: columns of the lookup view
        int displayColumn = -1;
        bool handedOut = false;  // drop-downs: given to a script through GetChild
        bool keyedRows = false;  // drop-downs: holds the rows of this view's values only
    };

    void requireView() const;
    std::size_t rowIndex(long row, const QString &column) const;
    int columnIndexOf(const QString &column, long row) const;
    std::size_t checkedColumn(int columnIndex, long row) const;
    void rowsChanged();
    void clearRows();
    Child &childFor(const CompiledObject &object);
    const Child *findChild(const CompiledObject &object) const;
    std::unique_ptr<DataView> makeChildView(const QString &viewName);
    bool startRetrieval(const QList<Value> &values);
    bool selectInto(const SqlStatement &statement, const QList<Value> &values);
    void finishRetrieval();
    // Retrieves the rows whose column holds one of keys only, the view's arguments NULL (a
    // lookup for its parent's values); false, nothing done, when its SELECT cannot be kept to
    // keys.
    bool retrieveKeys(int column, const QList<Value> &keys);
    void fillDropDownChildren();
    QList<Value> distinctValues(int column) const;  // non-NULL, in row order
    void retrieveNestedReports();
    void keepChildErrors(const DataView &child);
    std::optional<QString> lookupDisplay(const Value &stored, int dataColumn,
                                         int displayColumn) const;
    // The row's values for e: those of its columns read, the others left as they are.
    const std::vector<Value> *evalRow(long row, const Expression &e) const;
    const CompiledObject &textObject(const QString &objectName) const;
    QString contextOf(long row, const QString &column) const;

    const ViewRegistry &m_registry;
    const CompiledView *m_view = nullptr;
    Transaction *m_transaction = nullptr;
    RowBuffer m_rows;
    std::vector<bool> m_selected;
    long m_currentRow = 0;
    bool m_redraw = true;
    QList<Value> m_arguments;
    QString m_lastError;
    QStringList m_childErrors;
    QHash<QString, QString> m_texts;  // object name (lower case) -> text set at run time
    std::vector<Child> m_children;    // drop-downs (created on use) and nested reports
    QDate m_today;

    // Caches, rebuilt on demand and dropped whenever the rows change.
    mutable std::vector<Value> m_evalRow;   // by column
    mutable std::vector<long> m_evalRowOf;  // by column: the row its value is of, 0: none
    mutable QHash<int, QHash<QString, std::size_t>> m_lookupIndexes;  // data column -> row
};

}  // namespace fv
