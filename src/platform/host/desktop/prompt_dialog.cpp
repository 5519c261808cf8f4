/*
 * Asks for one line of text, with the edit mask checked on each change by a validator the line
 * edit owns. The caller runs the dialog first and then reads answer(), which depends on the
 * dialog's result.
 */
#include "platform/host/desktop/prompt_dialog.h"

#include "platform/host/desktop/dialog_buttons.h"
#include "platform/host/desktop/field_names.h"

#include "platform/host/edit_mask.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace fv {

EditMaskValidator::EditMaskValidator(QString mask, QObject *parent)
    : QValidator(parent), m_mask(std::move(mask)) {}

QValidator::State EditMaskValidator::validate(QString &input, int &pos) const {
    Q_UNUSED(pos);
    // An empty mask accepts everything. Refused text is Invalid, not Intermediate, so the line
    // edit rejects the keystroke at once.
    return m_mask.isEmpty() || editMaskAccepts(m_mask, input) ? Acceptable : Invalid;
}

PromptDialog::PromptDialog(const QString &title, const QString &editMask,
                           const QString &initialText, QWidget *parent)
    : QDialog(parent) {
    setWindowTitle(title);
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(title, this);
    layout->addWidget(label);
    m_edit = new QLineEdit(this);
    label->setBuddy(m_edit);
    m_edit->setValidator(new EditMaskValidator(editMask, m_edit));
    // Initial text the mask refuses is dropped, and the field starts empty.
    if (editMask.isEmpty() || editMaskAccepts(editMask, initialText))
        m_edit->setText(initialText);
    layout->addWidget(m_edit);
    QDialogButtonBox *buttons = acceptCancelButtons(this);
    layout->addWidget(buttons);
    nameFieldsByLabels(*this);
    widenToTitle(*this);
}

QString PromptDialog::answer() const {
    if (result() != QDialog::Accepted)
        return QString();
    const QString text = m_edit->text();
    // Null is reserved for a cancelled prompt, so an empty field must come back as a non-null
    // empty string.
    return text.isNull() ? QStringLiteral("") : text;
}

}  // namespace fv
