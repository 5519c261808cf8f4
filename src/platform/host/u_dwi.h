#pragma once

#include "platform/db/value.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

namespace fv {

class DataView;
class HostContext;
class Transaction;
class u_dwi;

// A value passed to Retrieve as the scripts hold it: integers, texts (a null QString is NULL)
// and date-times (an invalid one is NULL).
Value scriptValue(qint64 n);
Value scriptValue(const QString &s);
Value scriptValue(const QDateTime &dt);
inline Value scriptValue(const Value &v) {
    return v;
}

// How the window defines a data view control; the defaults are u_dwi's own.
struct ControlSettings {
    int x = 0;
    int y = 0;
    int width = 494;
    int height = 360;
    bool visible = true;
    bool border = true;
    bool hScrollBar = false;
    bool vScrollBar = true;
    int tabOrder = 0;
    bool bringToTop = false;
};

// A child data view variable (idwc_*): bound by GetChild to the drop-down child of a column.
// Reaching the child while unbound, or after its control changed its view or was destroyed, is
// a NullObjectError.
class DataWindowChild {
  public:
    explicit DataWindowChild(QString name) : m_name(std::move(name)) {}

    bool isValid() const;  // IsValid
    DataView &get() const;

    int SetTransObject(Transaction &transaction);
    template <typename... Args>
    long Retrieve(const Args &...args) {
        return retrieve({scriptValue(args)...});
    }
    // Retrieve: as u_dwi's, a failure told to the host under the child's control.
    long retrieve(const QList<Value> &values);
    long InsertRow(long row);
    long RowCount() const;

  private:
    friend class u_dwi;
    QString m_name;
    std::weak_ptr<u_dwi> m_control;
    quint64 m_generation = 0;
    DataView *m_view = nullptr;
};

// The text of a named object of the view, as `Object.name.Text`: assigning sets it, reading
// gives it.
class ObjectText {
  public:
    ObjectText &operator=(const QString &text);
    operator QString() const;  // NOLINT: reads like the script

  private:
    friend class u_dwi;
    ObjectText(u_dwi &control, QString name) : m_control(control), m_name(std::move(name)) {}
    u_dwi &m_control;
    QString m_name;
};

struct ViewObjectRef {
    ObjectText Text;
};

// The host's data view control class (dw_1, dw_2): one DataView with the operations under their
// script names, the control's settings and events. Headless; on the desktop the frame creates
// the control's widget and sets `widget`.
//
// Events: rowfocuschanged (fired when the current row changes) and doubleclicked (fired by the
// widget or a scripted run). The class itself adds nothing to either: each event runs the
// screen's script for the control, if it has one.
class u_dwi : public QObject, public std::enable_shared_from_this<u_dwi> {
    Q_OBJECT
  public:
    // window: the class of the window that holds the control; name: dw_1, dw_2.
    u_dwi(HostContext &context, QString window, QString name);
    ~u_dwi() override;

    const QString &ClassName() const { return m_name; }
    DataView &model() { return *m_view; }
    const DataView &model() const { return *m_view; }

    ControlSettings settings;
    long il_linha_corrente = 0;
    QPointer<QWidget> widget;

    // DataObject: replaces the view and empties the rows; puts the organisation's address into
    // the view's t_org_* texts that exist.
    void DataObject(const QString &viewName);
    QString DataObject() const;
    int SetTransObject(Transaction &transaction);

    // Retrieve: the row count, -1 on a database error, which the host is told of first
    // (HostServices::dbError, the control's database-error event). A drop-down child or nested
    // report that could not be read is told of the same way, each once; the count stands.
    template <typename... Args>
    long Retrieve(const Args &...args) {
        return retrieve({scriptValue(args)...});
    }
    long retrieve(const QList<Value> &values);
    // Whether a drop-down child or nested report failed in the last retrieval.
    bool lookupsFailed() const;

    // GetChild: binds child to the drop-down child of column; 1, or -1 (child unchanged) when
    // the column has none.
    int GetChild(const QString &column, DataWindowChild &child);
    long GetRow() const;
    long RowCount() const;
    QString GetItemString(long row, const QString &column) const;
    QDateTime GetItemDateTime(long row, const QString &column) const;
    int SelectRow(long row, bool flag);
    int SetRedraw(bool flag);
    // Print(showCancelDialog): the view through the host's printing.
    int Print(bool showCancelDialog);
    // Object.name: Object(name).Text = "X"
    ViewObjectRef Object(const QString &name) { return ViewObjectRef{ObjectText(*this, name)}; }

    // The screen's scripts for the control's events.
    std::function<void(long currentrow)> rowfocuschangedScript;
    std::function<void(int xpos, int ypos, long row, const QString &dwo)> doubleclickedScript;

    // A double click as the platform handles it: the click makes row current first (firing
    // rowfocuschanged when it changes; row 0, outside the rows, changes nothing), then
    // doubleclicked fires. Returns the event's result.
    long fireDoubleClicked(int xpos, int ypos, long row, const QString &dwo);

  private:
    friend class DataWindowChild;
    long fireRowFocusChanged(long currentrow);
    // Tells the host of what failed in a retrieval of view (this control's, or a child's that a
    // script retrieved): the view's own error when rows is -1, then its children's.
    void reportDbErrors(const DataView &view, long rows) const;
    void fillOrganisationTexts();

    HostContext &m_context;
    QString m_window;
    QString m_name;
    std::unique_ptr<DataView> m_view;
    quint64 m_generation = 1;  // changes whenever the view does: children bound before are stale
};

}  // namespace fv
