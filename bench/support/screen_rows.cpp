/*
 * Builds rows in memory for the on-screen benchmarks, without a database. Each value follows from
 * the row number, so every run gets the same data.
 */
#include "screen_rows.h"

#include "platform/dataview/model/dataview.h"

#include <QDateTime>

namespace fv::bench {

QString registration(long r) {
    // Pads to eight digits: 42 gives 00000042.
    return QStringLiteral("%1").arg(r, 8, 10, QLatin1Char('0'));
}

void fillResponsibilities(DataView &view, long rows) {
    view.setRedraw(false);
    const QDateTime start(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    for (long r = 1; r <= rows; ++r) {
        view.insertRow(0);
        view.setItem(r, 0, Value::integer(12));
        view.setItem(r, 1, Value::string(registration(r)));
        view.setItem(r, 2, Value::string(QStringLiteral("010203000000")));
        // Dates repeat every 7000 rows; row 1 gets 2001-01-02.
        view.setItem(r, 3, Value::dateTime(start.addDays(r % 7000)));
        view.setItem(r, 4, Value::string(QStringLiteral("Portaria %1/2010").arg(r)));
        // Every third row leaves this column unset; row 1 gets 2001-01-12.
        if (r % 3 != 0)
            view.setItem(r, 5, Value::dateTime(start.addDays(r % 7000 + 10)));
        if (r % 4 == 0)
            view.setItem(r, 6, Value::dateTime(start.addDays(r % 7000 + 400)));
        view.setItem(r, 7, Value::string(r % 2 ? QStringLiteral("T") : QStringLiteral("S")));
    }
    view.setRow(1);
}

}  // namespace fv::bench
