#pragma once

#include "platform/dataview/model/compiled_view.h"
#include "platform/db/transaction.h"
#include "platform/db/value.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

namespace fv {

// The headless data view control: one view, its row buffer, the current row, the selection,
// the texts set by name and the drop-down children. Operations keep the engine's names.
// Rows and columns are numbered from 1, as the scripts number them.
//
// A wrong row or column in a typed read throws RuntimeError (the running event ends).
class DataView : public QObject {
    Q_OBJECT
public:
    explicit DataView(const ViewRegistry &registry, QObject *parent = nullptr);
    ~DataView() override;

    // DataObject: replaces the view and empties the rows. Unknown name: RuntimeError.
    void setDataObject(const QString &viewName);
    QString dataObject() const;
    const CompiledView *view() const { return m_view; }
    const ViewRegistry &registry() const { return m_registry; }

    void setTransObject(Transaction *transaction);  // SetTransObject
    Transaction *transObject() const { return m_transaction; }

    // Retrieve: row count, 0 for none, -1 on a database error (lastError() says what). Values
    // beyond the declared arguments are ignored; missing ones are NULL. Sorts by the view's
    // sort after retrieval and fills every drop-down child that holds no rows through the
    // same transaction. The current row becomes 1 (0 when empty); no row is selected.
    long retrieve(const QList<Value> &values = {});
    const QString &lastError() const { return m_lastError; }
    const QList<Value> &retrievalArguments() const { return m_arguments; }

    long rowCount() const { return static_cast<long>(m_rows.size()); }
    long getRow() const { return m_currentRow; }
    // Makes row current (1..rowCount); fires rowFocusChanged when it changes. Out of range:
    // false, nothing changes.
    bool setRow(long row);

    // SelectRow: row 0 means all rows.
    void selectRow(long row, bool flag);
    bool isSelected(long row) const;

    // Typed reads. Char columns are right-trimmed on read (all backends then agree).
    Value getItem(long row, const QString &column) const;
    Value getItem(long row, int columnIndex) const;  // columnIndex from 0
    QString getItemString(long row, const QString &column) const;  // NULL gives a null QString
    QDateTime getItemDateTime(long row, const QString &column) const;  // NULL gives invalid
    qint64 getItemNumber(long row, const QString &column) const;
    const std::vector<Value> &rowValues(long row) const;

    // InsertRow: an empty (all NULL) row before row; 0 appends. Returns the new row's number.
    long insertRow(long row);

    // The text shown for a column object on a row: code table, drop-down lookup, format
    // expression, edit mask or display format. A value missing from the code table or the
    // lookup shows as stored; NULL shows nothing.
    QString displayText(long row, const CompiledObject &object) const;
    QString displayText(long row, const QString &columnOrObjectName) const;

    // Evaluation of an expression of this view on a row (0: no row) and page.
    Value evaluate(const Expression &e, long row, int page = 0, int pageCount = 0) const;
    bool isVisible(const CompiledObject &object, long row) const;

    void setRedraw(bool on);  // SetRedraw
    bool redraw() const { return m_redraw; }

    // Object.name.Text
    void setObjectText(const QString &objectName, const QString &text);
    QString objectText(const QString &objectName) const;  // current text of a text object

    // GetChild: the drop-down child of a column (by object name, then by column name); nullptr
    // where the engine answers -1.
    DataView *getChild(const QString &columnName);

    // The date that today() gives; the system date unless a host set one.
    void setToday(QDate d) { m_today = d; }
    QDate today() const;

Q_SIGNALS:
    void rowFocusChanged(long row);
    void contentChanged();  // rows, selection, texts or view changed: repaint when redraw is on

private:
    void clearRows();
    const ViewRegistry &m_registry;
    const CompiledView *m_view = nullptr;
    Transaction *m_transaction = nullptr;
    std::vector<std::vector<Value>> m_rows;
    std::vector<bool> m_selected;
    long m_currentRow = 0;
    bool m_redraw = true;
    QList<Value> m_arguments;
    QString m_lastError;
    QHash<QString, QString> m_texts;  // object name (lower case) -> text set at run time
    QHash<const CompiledObject *, DataView *> m_children;
    QDate m_today;
};

}  // namespace fv
