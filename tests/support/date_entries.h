#pragma once

#include <QList>
#include <QString>

namespace fv::test {

// Dates as a user enters them in the appointments-by-type dialog, and what the dialog answers,
// the same on every host: in its required start date (data_ini) and in its optional end date
// (data_fim, the "no date" box left unticked). An empty refusal: the date is taken.
struct DateEntry {
    QString typed;
    QString required;
    QString optional;
};

inline const QString kNoStartDate = QStringLiteral("Informe a data inicial da nomeação.");

inline QList<DateEntry> dateEntries() {
    const auto missing = [](const char *date) {
        return QStringLiteral("A data %1 não existe.").arg(QLatin1String(date));
    };
    const QString letters =
        QStringLiteral("\"abc\" não é uma data: informe dia, mês e ano (dd/mm/aaaa).");
    return {
        {QString(), kNoStartDate, QString()},
        {QStringLiteral("30/02/2020"), missing("30/02/2020"), missing("30/02/2020")},
        {QStringLiteral("31/04/2021"), missing("31/04/2021"), missing("31/04/2021")},
        {QStringLiteral("29/02/2021"), missing("29/02/2021"), missing("29/02/2021")},
        {QStringLiteral("29/02/2020"), QString(), QString()},
        {QStringLiteral("13/01/2020"), QString(), QString()},
        {QStringLiteral("abc"), letters, letters},
    };
}

}  // namespace fv::test
