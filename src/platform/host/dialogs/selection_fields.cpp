/*
 * Implements the kinds of field a selection dialog is made of: responsibility type, unit, profile
 * and date. Each reads its value from one slot of a record, checks it with a message for the user,
 * and writes it back to the same slot. Type and unit can also load their choices from a lookup
 * view, and from then on their checks accept only codes in that list. The free functions at the
 * end reach the label, name and check of whichever kind a SelectionField holds.
 */
#include "platform/host/dialogs/selection_fields.h"

#include "platform/dataview/model/dataview.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace fv {

namespace {

// A slot past the array's upper bound gives nullopt, so a record with shorter arrays can be read
// without indexing beyond them.
template <typename T>
std::optional<T> element(const ScriptArray<T> &array, long n) {
    return array.upperBound() >= n ? std::optional<T>(array[n]) : std::nullopt;
}

// Case and accents dropped, so that "administracao" finds "Administração".
QString folded(const QString &text) {
    // Form D splits "ã" into "a" and a combining tilde; the tilde is a non-spacing mark and is
    // dropped.
    QString out;
    for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
        if (c.category() != QChar::Mark_NonSpacing)
            out.append(c);
    }
    return out.toCaseFolded();
}

Result<void> readLookup(DataView &lookup, const QString &viewName, Transaction &sqlca) {
    lookup.setDataObject(viewName);
    lookup.setTransObject(&sqlca);
    // Only a negative result is a failure; a lookup with no rows counts as read.
    if (lookup.retrieve() >= 0)
        return {};
    return Error{viewName, lookup.lastError()};
}

// Six pairs of characters, the pairs that UnitField::Choice::level() goes through.
constexpr int kUnitCodeLength = 12;

const QString kShownDate = QStringLiteral("dd/MM/yyyy");
const QString kIsoDate = QStringLiteral("yyyy-MM-dd");

// A date in either form whose day its month does not have ("30/02/2020", "2020-02-30"), as
// "dd/mm/yyyy"; empty for any other text.
QString impossibleDate(const QString &text) {
    static const QRegularExpression shown(QStringLiteral("^(\\d{2})/(\\d{2})/(\\d{4})$"));
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
    int day = 0, month = 0, year = 0;
    if (const QRegularExpressionMatch dayFirst = shown.match(text); dayFirst.hasMatch()) {
        day = dayFirst.captured(1).toInt();
        month = dayFirst.captured(2).toInt();
        year = dayFirst.captured(3).toInt();
    } else if (const QRegularExpressionMatch yearFirst = iso.match(text); yearFirst.hasMatch()) {
        year = yearFirst.captured(1).toInt();
        month = yearFirst.captured(2).toInt();
        day = yearFirst.captured(3).toInt();
    }
    // Text in neither form leaves all three numbers at 0, which makes this date invalid, as does a
    // month such as 13; both give an empty result.
    const QDate first(year, month, 1);
    // For "30/02/2020" the month has 29 days, so day 30 is impossible and is reported. Day 45 is
    // in no month at all and is left to the general message about what a date looks like.
    if (!first.isValid() || day <= first.daysInMonth() || day > 31)
        return {};
    return QStringLiteral("%1/%2")
        .arg(day, 2, 10, QLatin1Char('0'))
        .arg(first.toString(QStringLiteral("MM/yyyy")));
}

// Whether the choices read hold one whose code is code.
template <typename Choice, typename Code>
bool offered(const QList<Choice> &choices, const Code &code) {
    // An empty list offers nothing, so once a lookup has been read without rows every code is
    // refused.
    return std::any_of(choices.begin(), choices.end(),
                       [&code](const Choice &choice) { return choice.code == code; });
}

}  // namespace

void TypeField::read(const s_parms &record) {
    const std::optional<qint32> code = element(record.long_arg, slot);
    value = code ? std::optional<qint64>(*code) : std::nullopt;
}

void TypeField::write(s_parms &record) const {
    // No choice is written as 0. A value that check() has passed fits in 16 bits, so the cast
    // loses nothing.
    record.long_arg[slot] = static_cast<qint32>(value.value_or(0));
}

Result<void> TypeField::check() const {
    const Error none{name, QStringLiteral("Escolha o tipo de responsabilidade.")};
    if (!value)
        return none;
    // Tested before the list and without needing it, so 32768 gets the message about the range
    // whether or not the lookup was read.
    if (*value < std::numeric_limits<qint16>::min() || *value > std::numeric_limits<qint16>::max())
        return Error{name, QStringLiteral("O código de responsabilidade %1 está fora do intervalo "
                                          "aceito (de -32768 a 32767).")
                               .arg(*value)};
    // Until the lookup has been read there is nothing to compare with, and any code in the range
    // passes.
    if (choicesRead && !offered(choices, *value))
        return none;
    return {};
}

Result<void> TypeField::retrieveChoices(const ViewRegistry &views, Transaction &sqlca) {
    DataView lookup(views);
    if (Result<void> read = readLookup(lookup, QStringLiteral("dddw_desc_tip_responsab"), sqlca);
        !read)
        return read;
    // Cleared only after the lookup succeeded: a failed read returns above and leaves the earlier
    // choices and choicesRead as they were.
    choices.clear();
    // Rows are numbered from 1 up to and including rowCount().
    for (long row = 1; row <= lookup.rowCount(); ++row) {
        choices.append({lookup.getItemNumber(row, QStringLiteral("cod_respons")),
                        lookup.getItemString(row, QStringLiteral("dsc_respons"))});
    }
    choicesRead = true;
    return {};
}

void UnitField::read(const s_parms &record) {
    // A missing element becomes an empty text, which check() refuses as no unit chosen.
    value = element(record.string_arg, slot).value_or(QString());
}

void UnitField::write(s_parms &record) const {
    record.string_arg[slot] = value;
}

Result<void> UnitField::check() const {
    const Error none{name, QStringLiteral("Escolha a unidade.")};
    // Trimming serves only to treat blanks as no choice; the length and the list are checked
    // against the value as it stands.
    if (value.trimmed().isEmpty())
        return none;
    if (value.size() != kUnitCodeLength)
        return Error{
            name, QStringLiteral("O código da unidade \"%1\" é inválido: deve ter 12 caracteres.")
                      .arg(value)};
    if (choicesRead && !offered(choices, value))
        return none;
    return {};
}

Result<void> UnitField::retrieveChoices(const ViewRegistry &views, Transaction &sqlca) {
    DataView lookup(views);
    if (Result<void> read = readLookup(lookup, QStringLiteral("dddw_sig_ord"), sqlca); !read)
        return read;
    choices.clear();
    for (long row = 1; row <= lookup.rowCount(); ++row) {
        // The columns go in the order in which Choice takes them: code, acronym, name.
        choices.append({lookup.getItemString(row, QStringLiteral("cod_org")),
                        lookup.getItemString(row, QStringLiteral("sig_org")),
                        lookup.getItemString(row, QStringLiteral("c_sig_nom_org"))});
    }
    choicesRead = true;
    return {};
}

// The level is the position of the last pair that is not "00". In "010203000000" the third pair,
// "03", is the last such pair, so the level is 3; "010000000000" gives 1. A "00" between two other
// pairs does not end the search. The first pair is not looked at, so the result runs from 1 to 6,
// and the size test keeps a short code from being read past its end.
int UnitField::Choice::level() const {
    int level = 1;
    for (int pair = 1; pair < 6 && 2 * pair + 2 <= code.size(); ++pair) {
        if (QStringView(code).mid(2 * pair, 2) != u"00")
            level = pair + 1;
    }
    return level;
}

// Returns positions in choices, which hold only until the choices are read again. Empty or blank
// text matches every unit, because every text contains the empty one.
QList<qsizetype> UnitField::find(const QString &text) const {
    const QString wanted = folded(text.trimmed());
    QList<qsizetype> found;
    for (qsizetype i = 0; i < choices.size(); ++i) {
        const Choice &unit = choices.at(i);
        if (unit.code.contains(wanted) || folded(unit.acronym).contains(wanted) ||
            folded(unit.name).contains(wanted))
            found.append(i);
    }
    return found;
}

void ProfileField::read(const s_parms &record) {
    value = element(record.string_arg, slot).value_or(QString());
}

void ProfileField::write(s_parms &record) const {
    record.string_arg[slot] = value;
}

Result<void> ProfileField::check() const {
    if (value.trimmed().isEmpty())
        return Error{name, QStringLiteral("Escolha o perfil: titular ou substituto.")};
    // Only the capitals are accepted: "t" is refused as invalid, not converted.
    if (value != QLatin1String("T") && value != QLatin1String("S"))
        return Error{name,
                     QStringLiteral("Perfil \"%1\" inválido: use T (titular) ou S (substituto).")
                         .arg(value)};
    return {};
}

void DateField::read(const s_parms &record) {
    // The time of day is dropped; a missing element gives an invalid date, which stands for none.
    value = element(record.datetime_arg, slot).value_or(QDateTime()).date();
    // Otherwise text refused earlier would keep failing check() although the value has been
    // replaced.
    typed.clear();
}

void DateField::write(s_parms &record) const {
    // Midnight in UTC exists on every date, whereas local midnight can be skipped when clocks
    // change.
    record.datetime_arg[slot] =
        value.isValid() ? QDateTime(value, QTime(0, 0), Qt::UTC) : QDateTime();
}

// Tries the shown form, then the ISO one. Text that is neither is kept in typed for check() to
// quote; empty text leaves both typed and value empty, the same as no date.
void DateField::take(const QString &text) {
    const QString entered = text.trimmed();
    value = QDate::fromString(entered, kShownDate);
    if (!value.isValid())
        value = QDate::fromString(entered, kIsoDate);
    typed = value.isValid() ? QString() : entered;
}

Result<void> DateField::check() const {
    // Comes before the test for a missing date, so that unreadable text is refused in an optional
    // field too and is not taken for an empty one.
    if (!typed.isEmpty()) {
        if (const QString impossible = impossibleDate(typed); !impossible.isEmpty())
            return Error{name, QStringLiteral("A data %1 não existe.").arg(impossible)};
        return Error{name, QStringLiteral("\"%1\" não é uma data: informe dia, mês e ano "
                                          "(dd/mm/aaaa).")
                               .arg(typed)};
    }
    if (!value.isValid() && !optional())
        return Error{name, missing};
    return {};
}

QString fieldLabel(const SelectionField &field) {
    return std::visit(
        [](const auto &f) {
            // A type with a label member gives its own; for the others the kLabel constant of the
            // type serves. decay_t strips the const reference so that the constant can be named.
            if constexpr (requires { f.label; })
                return f.label;
            else
                return std::decay_t<decltype(f)>::kLabel;
        },
        field);
}

QString fieldName(const SelectionField &field) {
    return std::visit([](const auto &f) { return f.name; }, field);
}

// std::visit needs the call to compile for every alternative, so a new kind of field must have a
// const check(), as it must have a name for fieldName().
Result<void> fieldCheck(const SelectionField &field) {
    return std::visit([](const auto &f) { return f.check(); }, field);
}

}  // namespace fv
