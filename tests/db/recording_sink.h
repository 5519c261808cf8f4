/*
 * Turns what a row reader tells its sink into a list of strings, one per call and in call order,
 * so that a test can compare a whole reading at once.
 */
#pragma once

#include "platform/db/row_sink.h"

#include <QStringList>

namespace fv::test {

// Every call a reader makes, as text. Given names, it names the columns by them.
class Recorder final : public RowSink {
  public:
    explicit Recorder(QStringList names = {}) : m_names(std::move(names)) {}
    QString columnName(int column, const QString &databaseName) const override {
        // Falls back to the database's name for a column beyond the given list, hence for all when
        // none is given.
        return m_names.value(column, databaseName);
    }
    void columns(const QStringList &names) override { calls << "columns " + names.join(u','); }
    void null() override { calls << QStringLiteral("null"); }
    void text(QStringView value) override { calls << "text [" + value.toString() + "]"; }
    void number(qint64 value) override { calls << "number " + QString::number(value); }
    void dateTime(qint64 ms) override { calls << "datetime " + QString::number(ms); }
    void endRow() override { calls << QStringLiteral("end"); }

    QStringList calls;

  private:
    QStringList m_names;
};

}  // namespace fv::test
