/*
 * Turns a selection dialog's model into an HTML form and reads the submitted query back into it.
 * take() fills the fields, runs their checks and keeps the refusals by field name; html() then
 * prints each field with its value and refusal. queryItems() writes the values under the same
 * names that take() reads, so the input names here are a contract between the three. The one-value
 * prompt at the end shares the refusal helpers but has no model.
 */
#include "platform/host/web/selection_form.h"

#include "platform/host/edit_mask.h"
#include "platform/host/web/html.h"

namespace fv {

namespace {

// The format an HTML date input requires for its value, whatever format the browser displays.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// The attributes that tie a field's inputs to its refusal.
QString describedBy(const QString &name, const QHash<QString, QString> &refusals) {
    // The id named here must stay the one refusalHtml() gives its paragraph, or assistive
    // technology loses the link between input and message.
    return refusals.contains(name)
               ? QStringLiteral(" aria-invalid=\"true\" aria-describedby=\"%1_recusa\"").arg(name)
               : QString();
}

QString refusalHtml(const QString &name, const QHash<QString, QString> &refusals) {
    const auto found = refusals.constFind(name);
    return found == refusals.constEnd()
               ? QString()
               : QStringLiteral("<p class=\"recusa\" id=\"%1_recusa\">%2</p>")
                     .arg(name, escaped(*found));
}

// The attribute brings its own leading space, so the templates can place it directly after a
// closing quote and an empty result leaves no gap.
QString selected(bool yes, const char *attribute = " selected") {
    return yes ? QString::fromLatin1(attribute) : QString();
}

}  // namespace

SelectionForm::SelectionForm(const SelectionDialogSpec &spec, const s_parms &passed, QDate today)
    : m_model(spec, passed, today) {}

// Works in three steps: fill the fields, check each one, then check the model as a whole. It also
// returns false for a search, so a caller must ask searching() to tell that from a refusal.
bool SelectionForm::take(const QUrlQuery &query) {
    const auto value = [&](const QString &name) {
        return query.queryItemValue(name, QUrl::FullyDecoded).trimmed();
    };
    // fieldHtml() names the search box after the unit field plus "_busca", so this fixed name
    // matches only while that field is called cod_org.
    m_search = value(QStringLiteral("cod_org_busca"));
    // A browser sends a submit button's name only when that button submitted the form, so its
    // presence tells a search from a Consultar.
    m_searching = query.hasQueryItem(QStringLiteral("procurar"));
    for (SelectionField &field : m_model.fields()) {
        std::visit(
            [&](auto &f) {
                using Field = std::decay_t<decltype(f)>;
                const QString text = value(f.name);
                if constexpr (std::is_same_v<Field, TypeField>) {
                    bool ok = false;
                    // "12" becomes 12, while an empty or non-numeric text becomes nullopt, which
                    // the form shows as the "Escolha" option.
                    const qint64 code = text.toLongLong(&ok);
                    f.value = ok ? std::optional<qint64>(code) : std::nullopt;
                } else if constexpr (std::is_same_v<Field, DateField>) {
                    // The box wins over a date sent along with it, and counts only where the field
                    // is optional: on a required date the marker is ignored and the text is read.
                    const bool none =
                        f.optional() && query.hasQueryItem(f.name + QLatin1String("_nenhuma"));
                    f.take(none ? QString() : text);
                } else {
                    f.value = text;
                }
            },
            field);
    }
    // Cleared before the search returns, so the refusals of an earlier submission do not appear
    // beside the search results.
    m_refusals.clear();
    if (m_searching)
        return false;
    // Goes on after a refusal, so the user sees the problems of all the fields at once.
    for (const SelectionField &field : m_model.fields()) {
        if (const Result<void> refusal = fieldCheck(field); !refusal)
            m_refusals.insert(fieldName(field), refusal.error().what);
    }
    // The whole-model check runs only once each field has passed by itself.
    if (m_refusals.isEmpty()) {
        if (const Result<void> refusal = m_model.validate(); !refusal) {
            // Only the period is checked beyond the fields: its end date is the one to change.
            const SelectionDialogSpec::Period period =
                m_model.spec().period.value_or(SelectionDialogSpec::Period{});
            QString name;
            // The period identifies its dates by slot while refusals are kept by field name, so
            // the end date's name is looked up through its slot.
            for (const SelectionField &field : m_model.fields()) {
                if (const auto *date = std::get_if<DateField>(&field);
                    date && date->slot == period.end)
                    name = date->name;
            }
            m_refusals.insert(name, refusal.error().what);
        }
    }
    return m_refusals.isEmpty();
}

QList<std::pair<QString, QString>> SelectionForm::queryItems() const {
    QList<std::pair<QString, QString>> items;
    for (const SelectionField &field : m_model.fields()) {
        std::visit(
            [&](const auto &f) {
                using Field = std::decay_t<decltype(f)>;
                if constexpr (std::is_same_v<Field, TypeField>)
                    items.append({f.name, QString::number(f.value.value_or(0))});
                else if constexpr (std::is_same_v<Field, DateField>)
                    items.append(
                        f.value.isValid()
                            ? std::pair{f.name, f.value.toString(kDateFormat)}
                            : std::pair{f.name + QLatin1String("_nenhuma"), QStringLiteral("1")});
                else
                    items.append({f.name, f.value});
            },
            field);
    }
    return items;
}

// Chooses the markup by the field's type at compile time; the final branch handles the dates. Each
// branch adds the aria attributes and the refusal, so a new field type must do the same to show
// its errors.
QString SelectionForm::fieldHtml(const SelectionField &field) const {
    return std::visit(
        [&](const auto &f) -> QString {
            using Field = std::decay_t<decltype(f)>;
            const QString aria = describedBy(f.name, m_refusals);
            const QString refusal = refusalHtml(f.name, m_refusals);
            if constexpr (std::is_same_v<Field, TypeField>) {
                // The empty value makes take() read this option back as no choice.
                QString options =
                    QStringLiteral("<option value=\"\"%1>Escolha</option>").arg(selected(!f.value));
                for (const TypeField::Choice &type : f.choices)
                    options += QStringLiteral("<option value=\"%1\"%2>%3</option>")
                                   .arg(type.code)
                                   .arg(selected(f.value == type.code), escaped(type.description));
                return QStringLiteral(
                           "<div class=\"campo\"><label for=\"%1\">%2</label>"
                           "<select id=\"%1\" name=\"%1\"%3>%4</select>%5</div>")
                    .arg(f.name, escaped(f.kLabel), aria, options, refusal);
            } else if constexpr (std::is_same_v<Field, UnitField>) {
                QString options;
                // find() yields indexes into the full list of choices. Only the units found are
                // listed, so a chosen unit that is not among them does not appear selected.
                for (const qsizetype index : f.find(m_search)) {
                    const UnitField::Choice &unit = f.choices.at(index);
                    options += QStringLiteral("<option value=\"%1\"%2>%3</option>")
                                   .arg(escaped(unit.code), selected(unit.code == f.value),
                                        escaped(unit.name));
                }
                // The search button submits the whole form, so the other fields' entries come back
                // with the results. It stands before Consultar, which makes it the default button:
                // Enter in the search box searches.
                return QStringLiteral(
                           "<div class=\"campo\"><label for=\"%1_busca\">%2: procurar</label>"
                           "<span class=\"busca\"><input type=\"search\" id=\"%1_busca\" "
                           "name=\"%1_busca\" value=\"%3\" placeholder=\"%4\">"
                           "<button type=\"submit\" name=\"procurar\" value=\"1\">Procurar</button>"
                           "</span><label for=\"%1\">%2</label>"
                           "<select id=\"%1\" name=\"%1\" size=\"8\"%5>%6</select>%7</div>")
                    .arg(f.name, escaped(f.kLabel), escaped(m_search), escaped(f.kSearchHint), aria,
                         options, refusal);
            } else if constexpr (std::is_same_v<Field, ProfileField>) {
                // A value that is neither code leaves both buttons clear, so the form does not
                // choose for the user.
                const auto radio = [&](const QString &code, const QString &caption) {
                    return QStringLiteral(
                               "<label><input type=\"radio\" name=\"%1\" value=\"%2\"%3%4> "
                               "%5</label>")
                        .arg(f.name, code, selected(f.value == code, " checked"), aria,
                             escaped(caption));
                };
                return QStringLiteral(
                           "<fieldset class=\"campo\"%1><legend>%2</legend>%3 %4%5</fieldset>")
                    .arg(aria, escaped(f.kLabel), radio(QStringLiteral("T"), f.kTitular),
                         radio(QStringLiteral("S"), f.kSubstituto), refusal);
            } else {
                QString none;
                // The box is ticked only when there is neither a valid date nor typed text. An
                // entry that could not be read as a date therefore does not come back looking like
                // a deliberate "none".
                if (f.optional())
                    none = QStringLiteral(
                               "<label><input type=\"checkbox\" name=\"%1_nenhuma\" "
                               "value=\"1\"%2> %3</label>")
                               .arg(f.name,
                                    selected(!f.value.isValid() && f.typed.isEmpty(), " checked"),
                                    escaped(f.noneText));
                // An invalid date formats as an empty string, which leaves the input blank.
                return QStringLiteral(
                           "<div class=\"campo\"><label for=\"%1\">%2</label>"
                           "<input type=\"date\" id=\"%1\" name=\"%1\" value=\"%3\"%4>%5%6</div>")
                    .arg(f.name, escaped(f.label), f.value.toString(kDateFormat), aria, none,
                         refusal);
            }
        },
        field);
}

QString SelectionForm::html(const QString &action, const QString &lookupError) const {
    QString fields;
    for (const SelectionField &field : m_model.fields())
        fields += fieldHtml(field);
    const QString error =
        lookupError.isEmpty()
            ? QString()
            : QStringLiteral("<p class=\"aviso\" role=\"alert\">%1</p>").arg(escaped(lookupError));
    // On a GET submission the browser replaces any query in action with the form's own fields, so
    // a parameter that must survive has to be an input. The fields' markup goes in with the same
    // arg() call as the rest, so percent signs in it stay as they are.
    return QStringLiteral(
               "<h1>%1</h1>%2<form class=\"selecao\" method=\"get\" action=\"%3\">"
               "<input type=\"hidden\" name=\"selecao\" value=\"1\">%4"
               "<p class=\"botoes\"><button type=\"submit\" name=\"consultar\" value=\"1\">"
               "Consultar</button> <a href=\"/\">Cancelar</a></p></form>\n")
        .arg(escaped(m_model.spec().title), error, escaped(action), fields);
}

QString promptFormHtml(const QString &title, const QString &editMask, const QString &value,
                       const QString &refusal, const QString &action) {
    const QString name = QStringLiteral("valor");
    // A map of at most one entry lets the prompt use the same refusal helpers as the dialog's
    // fields.
    QHash<QString, QString> refusals;
    if (!refusal.isEmpty())
        refusals.insert(name, refusal);
    QString patternAttribute;
    if (!editMask.isEmpty())
        patternAttribute =
            QStringLiteral(" pattern=\"%1\"").arg(escaped(editMaskPattern(editMask)));
    // Digits alone: the phone's keyboard of digits.
    if (!editMask.isEmpty() && editMask.count(QLatin1Char('#')) == editMask.size())
        patternAttribute += QStringLiteral(" inputmode=\"numeric\"");
    // The mask's length counts its separators, so "##/##" allows 5 characters.
    const QString length = QString::number(editMask.isEmpty() ? 524288 : editMask.size());
    return QStringLiteral(
               "<h1>%1</h1><form class=\"selecao\" method=\"get\" action=\"%2\">"
               "<input type=\"hidden\" name=\"selecao\" value=\"1\">"
               "<div class=\"campo\"><label for=\"valor\">%1</label>"
               "<input type=\"text\" id=\"valor\" name=\"valor\" value=\"%3\" maxlength=\"%4\"%5%6>"
               "%7</div><p class=\"botoes\"><button type=\"submit\">OK</button> "
               "<a href=\"/\">Cancelar</a></p></form>\n")
        .arg(escaped(title), escaped(action), escaped(value), length, patternAttribute,
             describedBy(name, refusals), refusalHtml(name, refusals));
}

}  // namespace fv
