#include "platform/host/workstation_locale.h"
#include "platform/dataview/expr/format.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace fv {
namespace {

// "[shortdate] [time]" follows the workstation; without a configured locale it is the office's.
TEST(WorkstationLocaleTest, ShortDatesFollowTheWorkstationOrTheOfficesLocale) {
    const QLocale before;
    useWorkstationLocale();
    const QString shown =
        formatValue(Value::dateTime(QDate(2020, 5, 31), QTime(14, 5, 9)), "[shortdate] [time]");
    if (QLocale::system().language() == QLocale::C)
        EXPECT_EQ(shown, QStringLiteral("31/05/2020 14:05:09"));
    else
        EXPECT_EQ(shown, QLocale::system().toString(QDate(2020, 5, 31), QLocale::ShortFormat) +
                             QStringLiteral(" 14:05:09"));
    QLocale::setDefault(before);
}

}  // namespace
}  // namespace fv
