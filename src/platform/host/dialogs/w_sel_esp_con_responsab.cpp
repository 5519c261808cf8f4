/*
 * Holds the four criteria of a selection dialog from opening to closing. The constructor fills
 * them from the record passed, retrieveChoices loads the two lists to choose from, and confirmed
 * writes the criteria into a copy of that record. The same rules apply on two paths: validate
 * hands over the members and checkSelEspConResponsab the elements of a record, both to
 * checkCriteria. Since confirmed does not check anything itself, validate must have come back
 * empty first.
 */
#include "platform/host/dialogs/w_sel_esp_con_responsab.h"

#include "platform/dataview/model/dataview.h"

#include <limits>

namespace fv {

namespace {

// Validation of the four criteria, shared by the dialog's own choices and a returned record.
QString checkCriteria(const std::optional<qint64> &type, const QString &unit,
                      const QString &profile, const QDateTime &date) {
    // The tests run in the order type, unit, profile, date and stop at the first failure: with
    // both type and date missing, only the type is reported.
    if (!type)
        return QStringLiteral("Escolha o tipo de responsabilidade.");
    // Both limits are accepted: 32767 passes and 32768 is refused, although long_arg's 32-bit
    // element could hold it.
    if (*type < std::numeric_limits<qint16>::min() || *type > std::numeric_limits<qint16>::max())
        return QStringLiteral(
                   "O código de responsabilidade %1 está fora do intervalo aceito (de -32768 a "
                   "32767).")
            .arg(*type);
    if (unit.trimmed().isEmpty())
        return QStringLiteral("Escolha a unidade.");
    if (profile.trimmed().isEmpty())
        return QStringLiteral("Escolha o perfil: titular ou substituto.");
    if (profile != QLatin1String("T") && profile != QLatin1String("S"))
        return QStringLiteral("Perfil \"%1\" inválido: use T (titular) ou S (substituto).")
            .arg(profile);
    if (!date.isValid())
        return QStringLiteral("Informe a data de referência.");
    return {};
}

// Gives nullopt for an element past the upper bound, so callers can choose a default without
// indexing outside the array.
template <typename T>
std::optional<T> element(const ScriptArray<T> &array, long n) {
    return array.upperBound() >= n ? std::optional<T>(array[n]) : std::nullopt;
}

// Case and accents dropped, so that "administracao" finds "Administração".
QString folded(const QString &text) {
    QString out;
    // Decomposition turns "ã" into "a" followed by a combining tilde, and the category test then
    // leaves out the tilde.
    for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
        if (c.category() != QChar::Mark_NonSpacing)
            out.append(c);
    }
    return out.toCaseFolded();
}

// The view and the transaction must be set before retrieve. Zero rows count as success; a negative
// result puts the view's name and its error in *error.
bool readLookup(DataView &lookup, const QString &viewName, Transaction &sqlca, QString *error) {
    lookup.setDataObject(viewName);
    lookup.setTransObject(&sqlca);
    if (lookup.retrieve() >= 0)
        return true;
    *error = QStringLiteral("%1: %2").arg(viewName, lookup.lastError());
    return false;
}

}  // namespace

w_sel_esp_con_responsab::w_sel_esp_con_responsab(s_parms passed, QDate today)
    : m_passed(std::move(passed)) {
    // Without the element cod_respons stays empty, which keeps "not chosen" distinct from a code
    // of 0.
    if (const std::optional<qint32> type = element(m_passed.long_arg, 1))
        cod_respons = *type;
    cod_org = element(m_passed.string_arg, 1).value_or(QString());
    tipo_perfil = element(m_passed.string_arg, 2).value_or(QString());
    const QDateTime date = element(m_passed.datetime_arg, 1).value_or(QDateTime());
    // A null date in the record is treated like a missing one, so the dialog opens with a
    // reference date in either case.
    data = date.isValid() ? date.date() : today;
}

bool w_sel_esp_con_responsab::retrieveChoices(const ViewRegistry &views, Transaction &sqlca,
                                              QString *error) {
    // One DataView serves both lookups in turn, so the types have to be copied out before it is
    // pointed at the units.
    DataView lookup(views);
    if (!readLookup(lookup, QStringLiteral("dddw_desc_tip_responsab"), sqlca, error))
        return false;
    m_types.clear();
    for (long row = 1; row <= lookup.rowCount(); ++row) {
        m_types.append({lookup.getItemNumber(row, QStringLiteral("cod_respons")),
                        lookup.getItemString(row, QStringLiteral("dsc_respons"))});
    }
    // If this second read fails, the types are already the new ones while the units remain as they
    // were before the call.
    if (!readLookup(lookup, QStringLiteral("dddw_sig_ord"), sqlca, error))
        return false;
    m_units.clear();
    for (long row = 1; row <= lookup.rowCount(); ++row) {
        m_units.append({lookup.getItemString(row, QStringLiteral("cod_org")),
                        lookup.getItemString(row, QStringLiteral("sig_org")),
                        lookup.getItemString(row, QStringLiteral("c_sig_nom_org"))});
    }
    return true;
}

QList<qsizetype> w_sel_esp_con_responsab::findUnits(const QString &text) const {
    // Both sides are folded, so "SAO" finds "São". A blank text becomes an empty string, which is
    // contained in every name.
    const QString wanted = folded(text.trimmed());
    QList<qsizetype> found;
    for (qsizetype i = 0; i < m_units.size(); ++i) {
        const UnitChoice &unit = m_units.at(i);
        if (folded(unit.acronym).contains(wanted) || folded(unit.name).contains(wanted))
            found.append(i);
    }
    return found;
}

QString w_sel_esp_con_responsab::validate() const {
    // An unset date is passed as a null QDateTime, which the last test in checkCriteria reports as
    // missing.
    return checkCriteria(cod_respons, cod_org, tipo_perfil,
                         data.isValid() ? QDateTime(data, QTime(0, 0), Qt::UTC) : QDateTime());
}

s_parms w_sel_esp_con_responsab::confirmed() const {
    s_parms record = m_passed;
    record.cancelado = false;
    // An absent type would become 0 here and look like a chosen code in the record; validate
    // catches it while it is still absent. The accepted range also makes the narrowing cast
    // lossless.
    record.long_arg[1] = static_cast<qint32>(cod_respons.value_or(0));
    record.string_arg[1] = cod_org;
    record.string_arg[2] = tipo_perfil;
    record.datetime_arg[1] = QDateTime(data, QTime(0, 0), Qt::UTC);
    return record;
}

s_parms w_sel_esp_con_responsab::cancelled() const {
    // Starts from the record passed, so choices made in the dialog before cancelling are not
    // returned.
    s_parms record = m_passed;
    record.cancelado = true;
    return record;
}

QString checkSelEspConResponsab(const s_parms &record) {
    const std::optional<qint32> type = element(record.long_arg, 1);
    // Widens the 32-bit element to the type checkCriteria takes. Missing elements become empty or
    // null values and get the same messages as choices not made in the dialog.
    return checkCriteria(type ? std::optional<qint64>(*type) : std::nullopt,
                         element(record.string_arg, 1).value_or(QString()),
                         element(record.string_arg, 2).value_or(QString()),
                         element(record.datetime_arg, 1).value_or(QDateTime()));
}

ResponseWindow selEspConResponsabWindow() {
    // A plain function pointer is enough because the check depends on the record alone, not on a
    // dialog object.
    return {w_sel_esp_con_responsab::kName, &checkSelEspConResponsab};
}

}  // namespace fv
