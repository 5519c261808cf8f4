#include "platform/host/dialogs/selection_dialog_model.h"

#include <stdexcept>

namespace fv {

namespace {

const DateField *dateField(const QList<SelectionField> &fields, long slot) {
    for (const SelectionField &field : fields) {
        if (const auto *date = std::get_if<DateField>(&field); date && date->slot == slot)
            return date;
    }
    return nullptr;
}

QString checkPeriod(const QList<SelectionField> &fields,
                    const SelectionDialogSpec::Period &period) {
    const DateField *start = dateField(fields, period.start);
    const DateField *end = dateField(fields, period.end);
    if (!start || !end || !start->value.isValid() || !end->value.isValid() ||
        end->value >= start->value)
        return {};
    const QString format = QStringLiteral("dd/MM/yyyy");
    return QStringLiteral("A data final (%1) é anterior à data inicial (%2).")
        .arg(end->value.toString(format), start->value.toString(format));
}

DateField date(long slot, const char *name, const char *label, const char *missing,
               const char *noneText = "") {
    return {slot,
            QString::fromUtf8(name),
            QString::fromUtf8(label),
            QString::fromUtf8(missing),
            QString::fromUtf8(noneText),
            {}};
}

QList<SelectionDialogSpec> buildDialogs() {
    return {
        {QStringLiteral("w_sel_esp_con_responsab"),
         QStringLiteral("Consulta de Responsabilidade"),
         {TypeField{}, UnitField{}, ProfileField{},
          date(1, "data", "Data de referência", "Informe a data de referência.")},
         {},
         std::nullopt},
        {QStringLiteral("w_sel_esp_con_historico"),
         QStringLiteral("Consulta de Histórico de Responsabilidade"),
         {TypeField{}, UnitField{}, ProfileField{}},
         {},
         std::nullopt},
        {QStringLiteral("w_sel_esp_con_tiporesp_e_datas"),
         QStringLiteral("Consulta de Tipo de Responsabilidade"),
         {TypeField{},
          date(1, "data_ini", "Nomeados a partir de", "Informe a data inicial da nomeação."),
          date(2, "data_fim", "Exonerados até", "", "Não exonerados (ainda em exercício)"),
          ProfileField{4}},
         {1, 2, 3},
         SelectionDialogSpec::Period{1, 2}},
        {QStringLiteral("w_sel_esp_con_unidades"),
         QStringLiteral("Consulta de Responsabilidades de Unidades Agrupadas"),
         {UnitField{}},
         {},
         std::nullopt},
    };
}

}  // namespace

SelectionDialogModel::SelectionDialogModel(SelectionDialogSpec spec, s_parms passed)
    : m_spec(std::move(spec)), m_passed(std::move(passed)) {
    for (SelectionField &field : m_spec.fields)
        std::visit([this](auto &f) { f.read(m_passed); }, field);
}

SelectionDialogModel::SelectionDialogModel(SelectionDialogSpec spec, s_parms passed, QDate today)
    : SelectionDialogModel(std::move(spec), std::move(passed)) {
    for (SelectionField &field : m_spec.fields) {
        if (auto *date = std::get_if<DateField>(&field);
            date && !date->optional() && !date->value.isValid())
            date->value = today;
    }
}

bool SelectionDialogModel::retrieveChoices(const ViewRegistry &views, Transaction &sqlca,
                                           QString *error) {
    for (SelectionField &field : m_spec.fields) {
        const bool read = std::visit(
            [&](auto &f) {
                if constexpr (requires { f.retrieveChoices(views, sqlca, error); })
                    return f.retrieveChoices(views, sqlca, error);
                else
                    return true;
            },
            field);
        if (!read)
            return false;
    }
    return true;
}

QString SelectionDialogModel::validate() const {
    for (const SelectionField &field : m_spec.fields) {
        if (QString refusal = std::visit([](const auto &f) { return f.check(); }, field);
            !refusal.isEmpty())
            return refusal;
    }
    return m_spec.period ? checkPeriod(m_spec.fields, *m_spec.period) : QString();
}

s_parms SelectionDialogModel::confirmed() const {
    s_parms record = m_passed;
    record.cancelado = false;
    for (const long n : m_spec.emptyStrings) {
        if (record.string_arg.upperBound() < n)
            record.string_arg[n] = QLatin1String("");
    }
    for (const SelectionField &field : m_spec.fields)
        std::visit([&record](const auto &f) { f.write(record); }, field);
    return record;
}

s_parms SelectionDialogModel::cancelled() const {
    s_parms record = m_passed;
    record.cancelado = true;
    return record;
}

QString checkSelection(const SelectionDialogSpec &spec, const s_parms &record) {
    return SelectionDialogModel(spec, record).validate();
}

const QList<SelectionDialogSpec> &selectionDialogs() {
    static const QList<SelectionDialogSpec> dialogs = buildDialogs();
    return dialogs;
}

const SelectionDialogSpec *findSelectionDialog(const QString &name) {
    for (const SelectionDialogSpec &spec : selectionDialogs()) {
        if (spec.name.compare(name, Qt::CaseInsensitive) == 0)
            return &spec;
    }
    return nullptr;
}

ResponseWindow selectionWindow(const SelectionDialogSpec &spec) {
    return {spec.name, [spec](const s_parms &record) { return checkSelection(spec, record); }};
}

QList<ResponseWindow> selectionWindows() {
    QList<ResponseWindow> windows;
    for (const SelectionDialogSpec &spec : selectionDialogs())
        windows.append(selectionWindow(spec));
    return windows;
}

ResponseWindow selectionWindow(const QString &name) {
    const SelectionDialogSpec *spec = findSelectionDialog(name);
    if (!spec)
        throw std::invalid_argument("no selection dialog " + name.toStdString());
    return selectionWindow(*spec);
}

}  // namespace fv
