/*
 * Builds a modal form from a selection model and hands the outcome back to the caller. The
 * constructor reads the choices before it makes the editors, so these start from filled fields. On
 * OK, accept() copies the widgets into the model and validates it; a refusal is shown and leaves
 * the dialog open. Once the dialog has closed, returned() asks the model for the confirmed or the
 * cancelled record.
 */
#include "platform/host/desktop/selection_dialog_widget.h"

#include "platform/host/desktop/dialog_buttons.h"
#include "platform/host/desktop/field_names.h"
#include "platform/host/desktop/message_box.h"
#include "platform/host/desktop/selection_field_editors.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace fv {

SelectionDialogWidget::SelectionDialogWidget(const SelectionDialogSpec &spec, const s_parms &parm,
                                             const DialogEnvironment &environment, QWidget *parent)
    : ResponseDialog(parent), m_model(spec, parm, environment.today) {
    setWindowTitle(spec.title);
    const Result<void> read = m_model.retrieveChoices(environment.views, environment.sqlca);

    auto *layout = new QVBoxLayout(this);
    m_error = new QLabel(read ? QString() : read.error().toString(), this);
    m_error->setWordWrap(true);
    m_error->setVisible(!read);
    layout->addWidget(m_error);

    auto *form = new QFormLayout;
    for (const SelectionField &field : m_model.fields()) {
        FieldEditor *editor = makeFieldEditor(field, this);
        auto *label = new QLabel(editor->label(), this);
        label->setBuddy(editor->input());
        form->addRow(label, editor->layout());
        // Editor i belongs to field i of the model: check() and accept() pair them by index, so
        // both lists must keep the same order.
        m_editors.append(editor);
    }
    layout->addLayout(form);
    layout->addWidget(acceptCancelButtons(this));
    nameFieldsByLabels(*this);
}

QString SelectionDialogWidget::lookupError() const {
    return m_error->text();
}

Result<void> SelectionDialogWidget::check() {
    for (qsizetype i = 0; i < m_editors.size(); ++i)
        m_editors.at(i)->take(m_model.fields()[i]);
    return m_model.validate();
}

void SelectionDialogWidget::accept() {
    // Descriptions from an earlier refusal go first, or a field corrected since would still carry
    // its old one.
    for (const FieldEditor *editor : std::as_const(m_editors))
        editor->input()->setAccessibleDescription(QString());
    if (const Result<void> refusal = check(); !refusal) {
        makeMessageBox(QStringLiteral("Atenção"), refusal.error().what, Icon::Exclamation,
                       Buttons::OK, 1, this)
            ->exec();
        focusField(refusal.error().where);
        for (qsizetype i = 0; i < m_editors.size(); ++i) {
            if (fieldName(m_model.fields()[i]) == refusal.error().where)
                describeRefusal(*m_editors.at(i)->input(), refusal.error().what);
        }
        return;
    }
    ResponseDialog::accept();
}

void SelectionDialogWidget::focusField(const QString &name) {
    // A field's control is named after it; its parts (the options of a choice) after it and a
    // suffix.
    for (QWidget *control : findChildren<QWidget *>()) {
        const QString part = control->objectName();
        // An empty name would equal the object name of any unnamed widget, so it is ruled out. For
        // "tipo_perfil" no control matches exactly, but "tipo_perfil_T" does by its prefix.
        if (!name.isEmpty() && control->isEnabled() &&
            (part == name || part.startsWith(name + u'_'))) {
            control->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

std::optional<s_parms> SelectionDialogWidget::returned() const {
    // Any close other than an accepted one, Escape included, gives the cancelled record.
    return result() == QDialog::Accepted ? m_model.confirmed() : m_model.cancelled();
}

void addSelectionDialogs(ResponseDialogRegistry &registry,
                         const QList<SelectionDialogSpec> &dialogs) {
    for (const SelectionDialogSpec &spec : dialogs) {
        // The factory holds its own copy of the spec, as it may run after the list passed in is
        // gone.
        registry.add({selectionWindow(spec),
                      [spec](const s_parms &parm, const DialogEnvironment &environment,
                             QWidget *parent) -> std::unique_ptr<ResponseDialog> {
                          return std::make_unique<SelectionDialogWidget>(spec, parm, environment,
                                                                         parent);
                      }});
    }
}

}  // namespace fv
