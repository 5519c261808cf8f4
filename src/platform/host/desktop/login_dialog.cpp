/*
 * Builds the form that asks for a user and a password and hands back what was typed; connecting is
 * left to the caller.
 */
#include "platform/host/desktop/login_dialog.h"

#include "platform/host/desktop/dialog_buttons.h"
#include "platform/host/desktop/field_names.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace fv {

LoginDialog::LoginDialog(const ConnectionSettings &connection, QWidget *parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Conexão ao banco de dados"));
    auto *form = new QFormLayout(this);
    auto *where = new QLabel(connection.describe(), this);
    where->setWordWrap(true);
    form->addRow(QStringLiteral("Banco:"), where);
    m_user = new QLineEdit(connection.user, this);
    form->addRow(QStringLiteral("Usuário:"), m_user);
    m_password = new QLineEdit(this);
    m_password->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Senha:"), m_password);
    QDialogButtonBox *buttons = acceptCancelButtons(this, QStringLiteral("Conectar"));
    form->addRow(buttons);
    // Both calls need the finished form: the rows have made the labels and their buddies by now,
    // and the title and the layout are set. The focus then goes to the first thing left to type:
    // the password when the settings name a user.
    nameFieldsByLabels(*this);
    widenToTitle(*this);
    (connection.user.isEmpty() ? m_user : m_password)->setFocus();
}

// Blanks around the user name are dropped; the password is returned exactly as typed.
QString LoginDialog::user() const {
    return m_user->text().trimmed();
}

QString LoginDialog::password() const {
    return m_password->text();
}

}  // namespace fv
