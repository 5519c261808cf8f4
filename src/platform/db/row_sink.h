#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QtGlobal>

namespace fv {

// Takes the rows of a result as the statement steps through them: the values of a row one at a
// time in select order, each already of its column's declared type, then endRow(). Nothing of
// a row is held on the way. When reading fails half-way, the rows already taken stay with the
// sink: the caller drops them.
class RowSink {
  public:
    virtual ~RowSink() = default;
    // The columns' names as the database gives them, before the first row.
    virtual void columns(const QStringList &names) { Q_UNUSED(names); }
    // The name a reading's message gives a column (from 0): the database's, unless the sink
    // knows the columns by names of their own (a view's).
    virtual QString columnName(int column, const QString &databaseName) const {
        Q_UNUSED(column);
        return databaseName;
    }
    virtual void null() = 0;
    virtual void text(QStringView value) = 0;  // char columns: as stored, blanks kept
    // A char column's text as UTF-8, the form SQLite keeps it in: text() of its decoding
    // (invalid bytes as U+FFFD), unless the sink stores the bytes itself.
    virtual void utf8Text(QByteArrayView value) { text(QString::fromUtf8(value)); }
    virtual void number(qint64 value) = 0;          // long columns
    virtual void dateTime(qint64 wallClockMs) = 0;  // datetime columns, as fv::wallClockMs
    virtual void endRow() = 0;
};

}  // namespace fv
