#include "platform/host/desktop/selection_field_editors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace fv {

// A date edit that takes a date typed in digits ("01012020") however it was entered: coming in,
// by the keyboard or by a first click anywhere on it, it starts at the day. A later click picks
// the part under the pointer.
class TypedDateEdit : public QDateEdit {
  public:
    TypedDateEdit(QDate date, QWidget *parent) : QDateEdit(date, parent) {
        // Clicks on the text go to the inner line edit and not to this widget, so they can only be
        // seen through a filter.
        lineEdit()->installEventFilter(this);
    }

    // The date as typed when its day is not in its month (31/02/2020), while the date shows
    // the month's last day that Qt made of it; empty otherwise.
    QString impossible() const {
        return m_typedDay == 0 ? QString()
                               : QStringLiteral("%1/%2")
                                     .arg(m_typedDay, 2, 10, QLatin1Char('0'))
                                     .arg(date().toString(QStringLiteral("MM/yyyy")));
    }

  protected:
    // Sees each text before Qt fixes it: a whole date whose day the month lacks is noted, and
    // forgotten as soon as the day shown is another than the one Qt put in its place.
    QValidator::State validate(QString &input, int &pos) const override {
        static const QRegularExpression whole(QStringLiteral("^(\\d\\d)/(\\d\\d)/(\\d{4})$"));
        const QRegularExpressionMatch typed = whole.match(input);
        const QDate month = typed.hasMatch()
                                ? QDate(typed.captured(3).toInt(), typed.captured(2).toInt(), 1)
                                : QDate();
        if (month.isValid() && typed.captured(1).toInt() > month.daysInMonth()) {
            if (m_typedDay == 0)
                m_typedDay = typed.captured(1).toInt();
            m_shownDay = QStringLiteral("%1").arg(month.daysInMonth(), 2, 10, QLatin1Char('0'));
        } else if (input.section(u'/', 0, 0) != m_shownDay) {
            m_typedDay = 0;
            m_shownDay.clear();
        }
        return QDateEdit::validate(input, pos);
    }

    void focusInEvent(QFocusEvent *event) override {
        // The base class may select a section of its own, such as the last one on Shift+Tab, so
        // the day is set after it. From the day, the digits 01012020 fill 01, 01 and 2020 in turn.
        QDateEdit::focusInEvent(event);
        m_clickedIn = event->reason() == Qt::MouseFocusReason;
        setSelectedSection(QDateTimeEdit::DaySection);
    }

    void focusOutEvent(QFocusEvent *event) override {
        // Leaving before the button is released must not let a later click count as the first.
        m_clickedIn = false;
        QDateEdit::focusOutEvent(event);
    }

    // The click that brought the focus has placed the cursor under the pointer: back to the day
    // once the line edit is done with it.
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease && m_clickedIn) {
            // Cleared at the first release, so the next click keeps the part it points at. The
            // filter runs before the line edit handles the release, hence the queued call.
            m_clickedIn = false;
            QMetaObject::invokeMethod(
                this, [this] { setSelectedSection(QDateTimeEdit::DaySection); },
                Qt::QueuedConnection);
        }
        return QDateEdit::eventFilter(watched, event);
    }

  private:
    bool m_clickedIn = false;
    mutable int m_typedDay = 0;
    mutable QString m_shownDay;
};

FieldEditor::FieldEditor(QWidget *dialog, QBoxLayout *layout) : QObject(dialog), m_layout(layout) {
    m_layout->setContentsMargins(0, 0, 0, 0);
}

TypeFieldEditor::TypeFieldEditor(const TypeField &field, QWidget *dialog)
    : FieldEditor(dialog, new QHBoxLayout) {
    m_box = new QComboBox(dialog);
    m_box->setObjectName(field.name);
    for (const TypeField::Choice &type : field.choices)
        m_box->addItem(type.description, type.code);
    m_box->setCurrentIndex(field.value ? m_box->findData(*field.value) : -1);
    layout()->addWidget(m_box);
}

QWidget *TypeFieldEditor::input() const {
    return m_box;
}

void TypeFieldEditor::take(SelectionField &field) const {
    // The index decides and not the code, so a code of 0 remains a real choice.
    std::get<TypeField>(field).value =
        m_box->currentIndex() >= 0 ? std::optional<qint64>(m_box->currentData().toLongLong())
                                   : std::nullopt;
}

UnitFieldEditor::UnitFieldEditor(const UnitField &field, QWidget *dialog)
    : FieldEditor(dialog, new QVBoxLayout), m_field(field) {
    // In code order, each unit comes under the one above it: the tree that a unit's range of
    // codes follows.
    std::ranges::stable_sort(m_field.choices, {}, &UnitField::Choice::code);
    m_search = new QLineEdit(dialog);
    m_search->setObjectName(field.name + QLatin1String("_busca"));
    m_search->setPlaceholderText(UnitField::kSearchHint);
    m_search->setAccessibleName(UnitField::kLabel + QStringLiteral(": ") +
                                UnitField::kSearchHint.toLower());
    m_list = new QListWidget(dialog);
    m_list->setObjectName(field.name);
    layout()->addWidget(m_search);
    layout()->addWidget(m_list);
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) { show(text); });
    // Enter on a search that found one unit takes it, before the dialog's default button acts.
    connect(m_search, &QLineEdit::returnPressed, this, [this] {
        if (m_list->count() == 1)
            m_list->setCurrentRow(0);
    });
    show(QString());
    fitNames();
}

// The code, then the acronym and name indented by the unit's level.
QString UnitFieldEditor::shownText(const UnitField::Choice &unit) {
    return unit.code + QStringLiteral("  ") + QString(3 * (unit.level() - 1), u' ') + unit.name;
}

// Wide enough for the longest line (up to 100 average characters).
void UnitFieldEditor::fitNames() {
    const QFontMetrics metrics = m_list->fontMetrics();
    int widest = 0;
    for (const UnitField::Choice &unit : m_field.choices)
        widest = std::max(widest, metrics.horizontalAdvance(shownText(unit)));
    widest = std::min(widest, 100 * metrics.averageCharWidth());
    m_list->setMinimumWidth(widest + 2 * m_list->frameWidth() + 4 * metrics.averageCharWidth() +
                            m_list->verticalScrollBar()->sizeHint().width());
}

// The units found for the search, the chosen one kept current while it stays in the list.
void UnitFieldEditor::show(const QString &search) {
    const QListWidgetItem *current = m_list->currentItem();
    const QString chosen = current ? current->data(Qt::UserRole).toString() : m_field.value;
    m_list->clear();
    for (const qsizetype index : m_field.find(search)) {
        const UnitField::Choice &unit = m_field.choices.at(index);
        auto *item = new QListWidgetItem(shownText(unit), m_list);
        item->setData(kNameRole, unit.name);
        item->setData(Qt::UserRole, unit.code);
        if (unit.code == chosen)
            m_list->setCurrentItem(item);
    }
}

QWidget *UnitFieldEditor::input() const {
    return m_list;
}

void UnitFieldEditor::take(SelectionField &field) const {
    const QListWidgetItem *unit = m_list->currentItem();
    // Only a unit in the list can be current, so a search that finds none gives an empty value.
    std::get<UnitField>(field).value = unit ? unit->data(Qt::UserRole).toString() : QString();
}

ProfileFieldEditor::ProfileFieldEditor(const ProfileField &field, QWidget *dialog)
    : FieldEditor(dialog, new QHBoxLayout) {
    m_titular = new QRadioButton(ProfileField::kTitular, dialog);
    m_titular->setObjectName(field.name + QLatin1String("_T"));
    m_substituto = new QRadioButton(ProfileField::kSubstituto, dialog);
    m_substituto->setObjectName(field.name + QLatin1String("_S"));
    m_titular->setChecked(field.value == QLatin1String("T"));
    m_substituto->setChecked(field.value == QLatin1String("S"));
    layout()->addWidget(m_titular);
    layout()->addWidget(m_substituto);
    layout()->addStretch();
}

QWidget *ProfileFieldEditor::input() const {
    return m_titular;
}

void ProfileFieldEditor::take(SelectionField &field) const {
    std::get<ProfileField>(field).value = m_titular->isChecked()      ? QStringLiteral("T")
                                          : m_substituto->isChecked() ? QStringLiteral("S")
                                                                      : QString();
}

DateFieldEditor::DateFieldEditor(const DateField &field, QWidget *dialog)
    : FieldEditor(dialog, new QHBoxLayout), m_label(field.label + QLatin1Char(':')) {
    m_date = new TypedDateEdit(field.value.isValid() ? field.value : QDate::currentDate(), dialog);
    m_date->setObjectName(field.name);
    m_date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    m_date->setCalendarPopup(true);
    layout()->addWidget(m_date);
    if (field.optional()) {
        m_none = new QCheckBox(field.noneText, dialog);
        m_none->setObjectName(field.name + QLatin1String("_nenhuma"));
        m_none->setChecked(!field.value.isValid());
        m_date->setEnabled(field.value.isValid());
        connect(m_none, &QCheckBox::toggled, m_date, &QWidget::setDisabled);
        layout()->addWidget(m_none);
    }
    layout()->addStretch();
}

QWidget *DateFieldEditor::input() const {
    return m_date;
}

void DateFieldEditor::take(SelectionField &field) const {
    const QString impossible = m_date->impossible();
    std::get<DateField>(field).take(m_none && m_none->isChecked() ? QString()
                                    : impossible.isEmpty() ? m_date->date().toString(Qt::ISODate)
                                                           : impossible);
}

FieldEditor *makeFieldEditor(const SelectionField &field, QWidget *dialog) {
    return std::visit(
        [dialog](const auto &f) -> FieldEditor * {
            using Field = std::decay_t<decltype(f)>;
            if constexpr (std::is_same_v<Field, TypeField>)
                return new TypeFieldEditor(f, dialog);
            else if constexpr (std::is_same_v<Field, UnitField>)
                return new UnitFieldEditor(f, dialog);
            else if constexpr (std::is_same_v<Field, ProfileField>)
                return new ProfileFieldEditor(f, dialog);
            else
                return new DateFieldEditor(f, dialog);
        },
        field);
}

}  // namespace fv
