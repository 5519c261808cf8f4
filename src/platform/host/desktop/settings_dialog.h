#pragma once

#include "platform/db/transaction.h"
#include "platform/host/desktop/settings_store.h"
#include "platform/host/host_context.h"
#include "platform/result.h"

#include <QDialog>

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace fv {

// Fails with what is missing or wrong in connection settings, in the words the dialog shows, and
// the field it refuses as where ("file", "host", "database", "odbc", "user"); passes when they
// are complete. An ODBC string must parse and carry no UID or PWD.
Result<void> checkConnection(const ConnectionSettings &connection);

// The installation settings: the database connection (backend, file, server, port, database,
// user, ODBC string, the seconds allowed to connect and to answer a query; never a password), the
// bitmap folder, the print target (a printer or a PDF folder) and the organisation's address for
// the forms. OK is refused, with the reason shown, while the connection is incomplete or the CEP is
// not one (eight digits, stored as 00000-000).
class SettingsDialog : public QDialog {
    Q_OBJECT
  public:
    SettingsDialog(const ConnectionSettings &connection, const HostSettings &host,
                   QWidget *parent = nullptr);
    // The connection as the settings keep it: the values not understood are told above the
    // buttons; with the backend not understood, no type is chosen (the fields of the values kept
    // are shown) and OK is refused until the user chooses one.
    SettingsDialog(const StoredConnection &connection, const HostSettings &host,
                   QWidget *parent = nullptr);

    // What the fields hold; with no type chosen, the backend given.
    ConnectionSettings connection() const;
    HostSettings host() const;

    void accept() override;

    // The fields, for tests.
    QComboBox *backendBox() const { return m_backend; }
    QLineEdit *fileEdit() const { return m_file; }
    QLineEdit *hostEdit() const { return m_host; }
    QSpinBox *portBox() const { return m_port; }
    QLineEdit *databaseEdit() const { return m_database; }
    QLineEdit *userEdit() const { return m_user; }
    QLineEdit *odbcEdit() const { return m_odbc; }
    QSpinBox *connectTimeoutBox() const { return m_connectTimeout; }
    QSpinBox *queryTimeoutBox() const { return m_queryTimeout; }
    QLineEdit *pdfFolderEdit() const { return m_pdfFolder; }
    QLineEdit *cepEdit() const { return m_cep; }
    QLabel *problemLabel() const { return m_problem; }

  private:
    QWidget *connectionPage(const StoredConnection &connection);
    QWidget *printPage(const HostSettings &host);
    QWidget *organisationPage(const OrganisationAddress &address);
    void showBackend();

    ConnectionSettings m_original;
    QComboBox *m_backend = nullptr;
    QFormLayout *m_connectionForm = nullptr;
    QWidget *m_fileRow = nullptr;  // the file's field and its button
    QLineEdit *m_file = nullptr;
    QLineEdit *m_host = nullptr;
    QSpinBox *m_port = nullptr;
    QLineEdit *m_database = nullptr;
    QLineEdit *m_user = nullptr;
    QLineEdit *m_odbc = nullptr;
    QSpinBox *m_connectTimeout = nullptr;
    QSpinBox *m_queryTimeout = nullptr;
    QLineEdit *m_bitmaps = nullptr;
    QComboBox *m_printer = nullptr;
    QLineEdit *m_pdfFolder = nullptr;
    QLineEdit *m_endereco = nullptr;
    QLineEdit *m_bairro = nullptr;
    QLineEdit *m_municipio = nullptr;
    QLineEdit *m_cep = nullptr;
    QLineEdit *m_telefone = nullptr;
    QLabel *m_problem = nullptr;
};

}  // namespace fv
