#pragma once

#include "platform/host/dialogs/selection_fields.h"

#include <QObject>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QRadioButton;

namespace fv {

class TypedDateEdit;

// The Qt widgets of one selection field: they show the field's choices and value, and the editor
// puts what the user chose back into the field. The widgets are the dialog's children, in the
// editor's layout, so that the dialog's label for the field is their sibling: the accessible tree
// tells a box's label by that (on Linux a combo box's name is its value). They are named after
// the field (the type box "cod_respons", the unit list "cod_org" and its search "cod_org_busca",
// the profile buttons "tipo_perfil_T" and "tipo_perfil_S", a date edit by the date's name, the
// "no date" box of an optional date by the name and "_nenhuma").
class FieldEditor : public QObject {
    Q_OBJECT
  public:
    // The field's widgets go into layout, the field's row in the dialog's form.
    FieldEditor(QWidget *dialog, QBoxLayout *layout);
    virtual QString label() const = 0;
    QBoxLayout *layout() const { return m_layout; }
    virtual void take(SelectionField &field) const = 0;
    // The input that a refusal of the field points to and its label names (the box, the list,
    // the first button).
    virtual QWidget *input() const = 0;

  private:
    QBoxLayout *m_layout;
};

// The responsibility type by description.
class TypeFieldEditor : public FieldEditor {
    Q_OBJECT
  public:
    TypeFieldEditor(const TypeField &field, QWidget *dialog);
    QString label() const override { return TypeField::kLabel + QLatin1Char(':'); }
    void take(SelectionField &field) const override;
    QWidget *input() const override;

  private:
    QComboBox *m_box = nullptr;
};

// The unit, found by code, acronym or name; Enter in the search takes the one unit it found.
// The list shows the units' tree: in code order, each unit's code and, indented by its level,
// its name (an item's kNameRole data: the name alone); it is wide enough for the names to be
// read whole.
class UnitFieldEditor : public FieldEditor {
    Q_OBJECT
  public:
    static constexpr int kNameRole = Qt::UserRole + 1;

    UnitFieldEditor(const UnitField &field, QWidget *dialog);
    QString label() const override { return UnitField::kLabel + QLatin1Char(':'); }
    void take(SelectionField &field) const override;
    QWidget *input() const override;

  private:
    static QString shownText(const UnitField::Choice &unit);
    void fitNames();
    void show(const QString &search);

    UnitField m_field;  // its choices and the value it opened with
    QLineEdit *m_search = nullptr;
    QListWidget *m_list = nullptr;
};

// Titular or substitute.
class ProfileFieldEditor : public FieldEditor {
    Q_OBJECT
  public:
    ProfileFieldEditor(const ProfileField &field, QWidget *dialog);
    QString label() const override { return ProfileField::kLabel + QLatin1Char(':'); }
    void take(SelectionField &field) const override;
    QWidget *input() const override;

  private:
    QRadioButton *m_titular = nullptr;
    QRadioButton *m_substituto = nullptr;
};

// A date, typed in digits from the day on or picked in a calendar; an optional one has a box
// that leaves it empty. A day its month lacks is taken as typed, for the field to refuse.
class DateFieldEditor : public FieldEditor {
    Q_OBJECT
  public:
    DateFieldEditor(const DateField &field, QWidget *dialog);
    QString label() const override { return m_label; }
    void take(SelectionField &field) const override;
    QWidget *input() const override;

  private:
    QString m_label;
    TypedDateEdit *m_date = nullptr;
    QCheckBox *m_none = nullptr;
};

FieldEditor *makeFieldEditor(const SelectionField &field, QWidget *dialog);

}  // namespace fv
