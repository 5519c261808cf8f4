#pragma once

#include "platform/db/transaction.h"

#include <QDialog>

class QLineEdit;

namespace fv {

// The login of a server backend: the place (never editable here), the user name (prefilled
// from the settings) and the password, which lives only in the dialog's edit and is handed to
// the connection once; nothing of it is stored.
class LoginDialog : public QDialog {
    Q_OBJECT
  public:
    explicit LoginDialog(const ConnectionSettings &connection, QWidget *parent = nullptr);

    QString user() const;
    QString password() const;
    QLineEdit *userEdit() const { return m_user; }
    QLineEdit *passwordEdit() const { return m_password; }

  private:
    QLineEdit *m_user = nullptr;
    QLineEdit *m_password = nullptr;
};

}  // namespace fv
