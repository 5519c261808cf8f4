/*
 * Gathers a type, a unit, a profile and a date in widgets and hands them to a model that checks
 * them and builds the returned record. The constructor reads the lookups first, then fills each
 * widget from the model's values. What the user changes reaches the model only when accept() calls
 * takeChoices(); validate() then stops the closing or lets it go on, and returned() asks the same
 * model for the result.
 */
#include "platform/host/desktop/w_sel_esp_con_responsab_dialog.h"

#include "platform/host/desktop/dialog_buttons.h"

#include "platform/host/desktop/message_box.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace fv {

w_sel_esp_con_responsab_dialog::w_sel_esp_con_responsab_dialog(const s_parms &parm,
                                                               const DialogEnvironment &environment,
                                                               QWidget *parent)
    : ResponseDialog(parent), m_model(parm, environment.today) {
    setWindowTitle(QStringLiteral("Consulta de Responsabilidade"));
    QString error;
    // Has to come before the widgets, which are filled from the types and units it reads. A
    // failure does not stop the dialog: the error is shown and the rest is built with what the
    // model holds.
    const bool read = m_model.retrieveChoices(environment.views, environment.sqlca, &error);

    auto *layout = new QVBoxLayout(this);
    m_error = new QLabel(read ? QString() : error, this);
    m_error->setWordWrap(true);
    m_error->setVisible(!read);
    layout->addWidget(m_error);

    auto *form = new QFormLayout;
    m_type = new QComboBox(this);
    for (const w_sel_esp_con_responsab::TypeChoice &type : m_model.types())
        m_type->addItem(type.description, type.code);
    // An unset type, or a code not in the list, gives index -1: nothing chosen, rather than the
    // first entry, which a box selects by itself when items are added.
    m_type->setCurrentIndex(m_model.cod_respons ? m_type->findData(*m_model.cod_respons) : -1);
    form->addRow(QStringLiteral("Responsabilidade:"), m_type);

    m_unitSearch = new QLineEdit(this);
    m_unitSearch->setPlaceholderText(QStringLiteral("Procurar por sigla ou nome"));
    m_units = new QListWidget(this);
    auto *unit = new QVBoxLayout;
    unit->addWidget(m_unitSearch);
    unit->addWidget(m_units);
    form->addRow(QStringLiteral("Unidade:"), unit);
    connect(m_unitSearch, &QLineEdit::textChanged, this,
            [this](const QString &text) { showUnits(text); });
    // This first call finds no current item, so it selects the unit the model came with, if
    // listed.
    showUnits(QString());
    fitUnitNames();

    m_titular = new QRadioButton(QStringLiteral("Titular"), this);
    m_substituto = new QRadioButton(QStringLiteral("Substituto"), this);
    // A profile other than T or S leaves both buttons off.
    m_titular->setChecked(m_model.tipo_perfil == QLatin1String("T"));
    m_substituto->setChecked(m_model.tipo_perfil == QLatin1String("S"));
    auto *profile = new QHBoxLayout;
    profile->addWidget(m_titular);
    profile->addWidget(m_substituto);
    form->addRow(QStringLiteral("Perfil:"), profile);

    m_date = new QDateEdit(m_model.data, this);
    m_date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    m_date->setCalendarPopup(true);
    form->addRow(QStringLiteral("Data de referência:"), m_date);
    layout->addLayout(form);

    QDialogButtonBox *buttons = acceptCancelButtons(this);
    layout->addWidget(buttons);
}

QString w_sel_esp_con_responsab_dialog::lookupError() const {
    return m_error->text();
}

// The unit list wide enough for the longest name (up to 80 average characters), so that names
// are read whole.
void w_sel_esp_con_responsab_dialog::fitUnitNames() {
    const QFontMetrics metrics = m_units->fontMetrics();
    int widest = 0;
    for (const w_sel_esp_con_responsab::UnitChoice &unit : m_model.units())
        widest = std::max(widest, metrics.horizontalAdvance(unit.name));
    widest = std::min(widest, 80 * metrics.averageCharWidth());
    // Room besides the text: both frame edges, four characters of padding and the vertical scroll
    // bar, counted even when it is not showing.
    m_units->setMinimumWidth(widest + 2 * m_units->frameWidth() + 4 * metrics.averageCharWidth() +
                             m_units->verticalScrollBar()->sizeHint().width());
}

// The units found for the search, the chosen one kept current while it stays in the list.
void w_sel_esp_con_responsab_dialog::showUnits(const QString &search) {
    // Read before clear(), which deletes the items. When a search leaves the chosen unit out, no
    // other is selected here, and with no current item the next search falls back to the model's
    // cod_org, not to the unit dropped.
    const QListWidgetItem *current = m_units->currentItem();
    const QString chosen = current ? current->data(Qt::UserRole).toString() : m_model.cod_org;
    m_units->clear();
    for (const qsizetype index : m_model.findUnits(search)) {
        const w_sel_esp_con_responsab::UnitChoice &unit = m_model.units().at(index);
        auto *item = new QListWidgetItem(unit.name, m_units);
        item->setData(Qt::UserRole, unit.code);
        if (unit.code == chosen)
            m_units->setCurrentItem(item);
    }
}

void w_sel_esp_con_responsab_dialog::takeChoices() {
    // Without a selection the model gets nullopt or an empty string, so that validate() judges
    // what is on screen and not a value left from the start or an earlier try.
    m_model.cod_respons = m_type->currentIndex() >= 0
                              ? std::optional<qint64>(m_type->currentData().toLongLong())
                              : std::nullopt;
    const QListWidgetItem *unit = m_units->currentItem();
    m_model.cod_org = unit ? unit->data(Qt::UserRole).toString() : QString();
    m_model.tipo_perfil = m_titular->isChecked()      ? QStringLiteral("T")
                          : m_substituto->isChecked() ? QStringLiteral("S")
                                                      : QString();
    m_model.data = m_date->date();
}

// The model must have the widgets' values before validate(). A refusal returns without reaching
// the base accept(), which keeps the dialog open with its entries.
void w_sel_esp_con_responsab_dialog::accept() {
    takeChoices();
    if (const QString refusal = m_model.validate(); !refusal.isEmpty()) {
        makeMessageBox(QStringLiteral("Atenção"), refusal, Icon::Exclamation, Buttons::OK, 1, this)
            ->exec();
        return;
    }
    ResponseDialog::accept();
}

std::optional<s_parms> w_sel_esp_con_responsab_dialog::returned() const {
    // confirmed() relies on accept() having stored the choices in the model.
    return result() == QDialog::Accepted ? m_model.confirmed() : m_model.cancelled();
}

// The returned pointer owns the dialog and must go before the parent does, or the dialog would be
// deleted twice.
std::unique_ptr<ResponseDialog> makeSelEspConResponsabDialog(const s_parms &parm,
                                                             const DialogEnvironment &environment,
                                                             QWidget *parent) {
    return std::make_unique<w_sel_esp_con_responsab_dialog>(parm, environment, parent);
}

}  // namespace fv
