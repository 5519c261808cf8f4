/*
 * Moves a selection from a record into typed fields and back. Construction reads each field from
 * the record passed, the caller changes the fields, validate() checks them, and confirmed() writes
 * them into a copy of that record. confirmSelection() takes the same path without widgets, with
 * the choices coming from a second record, and the functions at the end wrap it for registration.
 */
#include "platform/host/dialogs/selection_dialog_model.h"

namespace fv {

namespace {

// Only date fields are compared, since slots count within one array of the record: a text field
// may have the same slot number.
const DateField *dateField(const QList<SelectionField> &fields, long slot) {
    for (const SelectionField &field : fields) {
        if (const auto *date = std::get_if<DateField>(&field); date && date->slot == slot)
            return date;
    }
    return nullptr;
}

// A period with a field or a valid date missing passes here; required dates are refused by their
// own check. Equal dates pass, while an end one day before the start fails under the end field's
// name.
Result<void> checkPeriod(const QList<SelectionField> &fields,
                         const SelectionDialogSpec::Period &period) {
    const DateField *start = dateField(fields, period.start);
    const DateField *end = dateField(fields, period.end);
    if (!start || !end || !start->value.isValid() || !end->value.isValid() ||
        end->value >= start->value)
        return {};
    const QString format = QStringLiteral("dd/MM/yyyy");
    return Error{end->name, QStringLiteral("A data final (%1) é anterior à data inicial (%2).")
                                .arg(end->value.toString(format), start->value.toString(format))};
}

}  // namespace

SelectionDialogModel::SelectionDialogModel(SelectionDialogSpec spec, s_parms passed)
    : m_spec(std::move(spec)), m_passed(std::move(passed)) {
    for (SelectionField &field : m_spec.fields)
        std::visit([this](auto &f) { f.read(m_passed); }, field);
}

// The delegated constructor has already read the record, so today fills only required dates still
// without a value. Optional ones stay empty.
SelectionDialogModel::SelectionDialogModel(SelectionDialogSpec spec, s_parms passed, QDate today)
    : SelectionDialogModel(std::move(spec), std::move(passed)) {
    for (SelectionField &field : m_spec.fields) {
        if (auto *date = std::get_if<DateField>(&field);
            date && !date->optional() && !date->value.isValid())
            date->value = today;
    }
}

Result<void> SelectionDialogModel::retrieveChoices(const ViewRegistry &views, Transaction &sqlca) {
    for (SelectionField &field : m_spec.fields) {
        Result<void> read = std::visit(
            [&](auto &f) -> Result<void> {
                // Field types without a retrieveChoices member count as read. The test is made at
                // compile time, so a new type with lookups joins in by having that member.
                if constexpr (requires { f.retrieveChoices(views, sqlca); })
                    return f.retrieveChoices(views, sqlca);
                else
                    return {};
            },
            field);
        if (!read)
            return read;
    }
    return {};
}

Result<void> SelectionDialogModel::validate() const {
    for (const SelectionField &field : m_spec.fields) {
        if (Result<void> refusal = fieldCheck(field); !refusal)
            return refusal;
    }
    return m_spec.period ? checkPeriod(m_spec.fields, *m_spec.period) : Result<void>();
}

s_parms SelectionDialogModel::confirmed() const {
    s_parms record = m_passed;
    record.cancelado = false;
    // Done before the fields are written, so that a chosen value replaces the blank. For n = 3, an
    // array ending at 2 gets an empty element 3, and one that reaches 3 keeps its own.
    for (const long n : m_spec.emptyStrings) {
        if (record.string_arg.upperBound() < n)
            record.string_arg[n] = QLatin1String("");
    }
    for (const SelectionField &field : m_spec.fields)
        std::visit([&record](const auto &f) { f.write(record); }, field);
    return record;
}

// Built from the record passed, so choices made in the fields since then are left out.
s_parms SelectionDialogModel::cancelled() const {
    s_parms record = m_passed;
    record.cancelado = true;
    return record;
}

Result<s_parms> confirmSelection(const SelectionDialogSpec &spec, const s_parms &passed,
                                 const s_parms &chosen) {
    // This constructor does not fill in today: a required date that chosen lacks is reported as
    // missing.
    SelectionDialogModel model(spec, passed);
    // Replaces every field's value, also where chosen has no element; the criteria in passed are
    // no fallback.
    for (SelectionField &field : model.m_spec.fields)
        std::visit([&chosen](auto &f) { f.read(chosen); }, field);
    if (const Result<void> refusal = model.validate(); !refusal)
        return Error{spec.name, refusal.error().what};
    return model.confirmed();
}

ResponseWindow selectionWindow(const SelectionDialogSpec &spec) {
    // The spec is captured by copy, so the window does not depend on the lifetime of the caller's
    // spec.
    return {spec.name, [spec](const s_parms &passed, const s_parms &chosen) {
                return confirmSelection(spec, passed, chosen);
            }};
}

QList<ResponseWindow> selectionWindows(const QList<SelectionDialogSpec> &dialogs) {
    QList<ResponseWindow> windows;
    for (const SelectionDialogSpec &spec : dialogs)
        windows.append(selectionWindow(spec));
    return windows;
}

}  // namespace fv
