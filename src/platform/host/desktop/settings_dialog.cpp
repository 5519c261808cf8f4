/*
 * Shows the connection, printing and address settings on three tabs and gives back edited copies,
 * without storing them itself. The constructor builds the pages, aligns their labels and then
 * calls showBackend() to show the rows of the current database type. Changing the type only hides
 * rows, so text entered for another type stays and connection() still returns it. accept() checks
 * the type, the connection and the CEP in that order and stops at the first problem. connection()
 * and host() read the widgets at any time, so the caller has to look at the dialog's result before
 * using them.
 */
#include "platform/host/desktop/settings_dialog.h"

#include "platform/host/desktop/dialog_buttons.h"
#include "platform/host/desktop/field_names.h"

#include "platform/db/odbc_connection_string.h"
#include "platform/host/bitmap_folder.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace fv {

namespace {

// Only the text shown: the item's data is an empty string, and that is what host() returns for it.
const QString kDefaultPrinter = QStringLiteral("(impressora padrão)");

// Takes eight digits with or without the hyphen. The two captured halves let host() write one
// form: "01310100" becomes "01310-100".
const QRegularExpression kCep(QStringLiteral("^(\\d{5})-?(\\d{3})$"));

// A line edit with a button that picks a file or a folder, wide enough for a path to be read
// whole (up to 100 characters; a longer one shows whole in its tip).
QLineEdit *pickerField(QWidget *parent, const QString &value, bool folder, QWidget **row) {
    *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(*row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *edit = new QLineEdit(value, *row);
    const QFontMetrics metrics = edit->fontMetrics();
    // The text's width is held between 50 and 100 average characters, then two more are added as
    // margin. With characters of 8 pixels, a path of 300 pixels gives 400 + 16 = 416, and one of
    // 1000 gives 800 + 16 = 816.
    edit->setMinimumWidth(std::clamp(metrics.horizontalAdvance(value),
                                     50 * metrics.averageCharWidth(),
                                     100 * metrics.averageCharWidth()) +
                          2 * metrics.averageCharWidth());
    edit->setToolTip(value);
    QObject::connect(edit, &QLineEdit::textChanged, edit, &QWidget::setToolTip);
    auto *pick = new QPushButton(QStringLiteral("Procurar..."), *row);
    layout->addWidget(edit, 1);
    layout->addWidget(pick);
    QObject::connect(pick, &QPushButton::clicked, edit, [edit, folder, parent] {
        const QString chosen =
            folder ? QFileDialog::getExistingDirectory(parent, QString(), edit->text())
                   : QFileDialog::getOpenFileName(parent, QString(), edit->text());
        // A cancelled picker returns an empty string, which must not wipe the path already there.
        if (!chosen.isEmpty())
            edit->setText(chosen);
    });
    return edit;
}

// The label column of every tab's form as wide as the widest, so that the fields stay in place
// from one tab to the next.
void lineUpLabels(const QList<QWidget *> &pages) {
    // Two passes are needed: the common width is known only when the labels of all pages have been
    // measured.
    QList<QWidget *> labels;
    int widest = 0;
    for (const QWidget *page : pages) {
        const auto *form = qobject_cast<const QFormLayout *>(page->layout());
        for (int row = 0; form && row < form->rowCount(); ++row) {
            // A row made of one spanning widget, such as the notes, has no label item and is
            // skipped.
            if (const QLayoutItem *label = form->itemAt(row, QFormLayout::LabelRole);
                label && label->widget()) {
                labels.append(label->widget());
                widest = std::max(widest, label->widget()->sizeHint().width());
            }
        }
    }
    for (QWidget *label : labels)
        label->setMinimumWidth(widest);
}

// Whole seconds, as the connection's timeouts take them.
QSpinBox *secondsBox(QWidget *parent, int value) {
    auto *box = new QSpinBox(parent);
    // The range comes before the value because a spin box clamps to the range in force. Under the
    // default of 0 to 99, a timeout of 120 would become 99.
    box->setRange(1, ConnectionSettings::kMaxTimeout);
    box->setSuffix(QStringLiteral(" s"));
    box->setValue(value);
    return box;
}

// With no type chosen, the type whose fields hold the values kept: an ODBC string, else a
// server, else a file.
ConnectionSettings::Backend keptBackend(const ConnectionSettings &c) {
    // The first match wins: settings that hold both an ODBC text and a server count as ODBC, and
    // settings with none of these values fall through to SQLite.
    if (!c.odbc.isEmpty())
        return ConnectionSettings::Backend::ODBC;
    if (!c.host.isEmpty() || !c.database.isEmpty())
        return ConnectionSettings::Backend::PostgreSQL;
    return ConnectionSettings::Backend::SQLite;
}

}  // namespace

Result<void> checkConnection(const ConnectionSettings &c) {
    // Reports the first missing or malformed value only. The first part of each error is a key
    // that accept() maps to the input to focus, so the two must agree.
    switch (c.backend) {
        case ConnectionSettings::Backend::SQLite:
            if (c.file.trimmed().isEmpty())
                return Error{QStringLiteral("file"),
                             QStringLiteral("Informe o arquivo do banco SQLite.")};
            // Returns here instead of breaking, since a file database needs no user; the other two
            // types go on to the user check below.
            return {};
        case ConnectionSettings::Backend::PostgreSQL:
            if (c.host.trimmed().isEmpty())
                return Error{QStringLiteral("host"),
                             QStringLiteral("Informe o servidor PostgreSQL.")};
            if (c.database.trimmed().isEmpty())
                return Error{QStringLiteral("database"),
                             QStringLiteral("Informe o nome do banco de dados.")};
            break;
        case ConnectionSettings::Backend::ODBC: {
            // The text is parsed only to see whether it is well formed; the result is dropped and
            // the settings keep the text as it was.
            if (const auto parsed = OdbcConnectionString::parse(c.odbc); !parsed)
                return Error{QStringLiteral("odbc"),
                             QStringLiteral("Texto de conexão ODBC inválido: %1")
                                 .arg(parsed.error().toString())};
            break;
        }
    }
    if (c.user.trimmed().isEmpty())
        return Error{QStringLiteral("user"), QStringLiteral("Informe o usuário.")};
    return {};
}

// For settings that came without reading problems: the type counts as understood, so its box opens
// on it.
SettingsDialog::SettingsDialog(const ConnectionSettings &connection, const HostSettings &host,
                               QWidget *parent)
    : SettingsDialog(StoredConnection{connection, true, {}}, host, parent) {}

SettingsDialog::SettingsDialog(const StoredConnection &connection, const HostSettings &host,
                               QWidget *parent)
    : QDialog(parent), m_original(connection.settings) {
    setWindowTitle(QStringLiteral("Configurações"));
    auto *layout = new QVBoxLayout(this);
    auto *tabs = new QTabWidget(this);
    const QList<QWidget *> pages{connectionPage(connection), printPage(host),
                                 organisationPage(host.organisation)};
    lineUpLabels(pages);
    tabs->addTab(pages[0], QStringLiteral("Banco de dados"));
    tabs->addTab(pages[1], QStringLiteral("Impressão"));
    tabs->addTab(pages[2], QStringLiteral("Endereço do órgão"));
    layout->addWidget(tabs);
    // Starts with the problems met when the settings were read; accept() later replaces them with
    // its own message or clears them.
    m_problem = new QLabel(connection.problems.join(u'\n'), this);
    m_problem->setWordWrap(true);
    m_problem->setStyleSheet(QStringLiteral("color: #a00000"));
    layout->addWidget(m_problem);
    QDialogButtonBox *buttons = acceptCancelButtons(this);
    layout->addWidget(buttons);
    // The type box was set before its signal was connected, so the rows get their first visibility
    // from this call.
    showBackend();
    nameFieldsByLabels(*this);
}

QWidget *SettingsDialog::connectionPage(const StoredConnection &stored) {
    const ConnectionSettings &c = stored.settings;
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    m_backend = new QComboBox(page);
    m_backend->addItem(QStringLiteral("SQLite (arquivo)"),
                       static_cast<int>(ConnectionSettings::Backend::SQLite));
    m_backend->addItem(QStringLiteral("PostgreSQL"),
                       static_cast<int>(ConnectionSettings::Backend::PostgreSQL));
    m_backend->addItem(QStringLiteral("ODBC (SQL Server)"),
                       static_cast<int>(ConnectionSettings::Backend::ODBC));
    m_backend->setPlaceholderText(QStringLiteral("(escolha o tipo)"));
    // A stored type that was not understood leaves the box on its placeholder, and accept() then
    // refuses until the user picks one.
    m_backend->setCurrentIndex(
        stored.backendUnderstood ? m_backend->findData(static_cast<int>(c.backend)) : -1);
    form->addRow(QStringLiteral("Tipo:"), m_backend);

    // The fields of every backend in the one form, so that their labels line up; those of the
    // backend chosen show.
    m_file = pickerField(page, c.file, false, &m_fileRow);
    // The form's row holds the container with edit and button, so showBackend() must hide
    // m_fileRow; m_file itself is not an item of the form.
    form->addRow(QStringLiteral("Arquivo:"), m_fileRow);
    m_host = new QLineEdit(c.host, page);
    form->addRow(QStringLiteral("Servidor:"), m_host);
    m_port = new QSpinBox(page);
    // Set before the value, or a port such as 5432 would be clamped to the default maximum of 99.
    m_port->setRange(1, 65535);
    m_port->setValue(c.port);
    form->addRow(QStringLiteral("Porta:"), m_port);
    m_database = new QLineEdit(c.database, page);
    form->addRow(QStringLiteral("Banco:"), m_database);
    m_odbc = new QLineEdit(c.odbc, page);
    m_odbc->setPlaceholderText(
        QStringLiteral("DRIVER={FreeTDS};SERVER=...;PORT=1433;DATABASE=..."));
    form->addRow(QStringLiteral("Conexão ODBC:"), m_odbc);
    m_connectionForm = form;

    // From here on the rows belong to all types and stay visible; showBackend() at most disables
    // them.
    m_user = new QLineEdit(c.user, page);
    form->addRow(QStringLiteral("Usuário:"), m_user);
    m_connectTimeout = secondsBox(page, c.connectTimeout);
    form->addRow(QStringLiteral("Tempo limite de conexão:"), m_connectTimeout);
    m_queryTimeout = secondsBox(page, c.queryTimeout);
    form->addRow(QStringLiteral("Tempo limite de consulta:"), m_queryTimeout);
    auto *note =
        new QLabel(QStringLiteral("A senha é pedida a cada conexão e nunca é gravada."), page);
    note->setWordWrap(true);
    form->addRow(note);
    // Connected last: a change of index while the box was being filled would have run
    // showBackend() on fields not yet created.
    connect(m_backend, &QComboBox::currentIndexChanged, this, &SettingsDialog::showBackend);
    return page;
}

QWidget *SettingsDialog::printPage(const HostSettings &host) {
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    m_printer = new QComboBox(page);
    m_printer->addItem(kDefaultPrinter, QString());
    for (const QString &name : QPrinterInfo::availablePrinterNames())
        m_printer->addItem(name, name);
    // A saved printer that the system does not list at the moment gets an item of its own.
    // Otherwise findData() would give -1, no item would be current, and confirming the dialog
    // would replace the saved name with an empty one.
    if (!host.printerName.isEmpty() && m_printer->findData(host.printerName) < 0)
        m_printer->addItem(host.printerName, host.printerName);
    // An empty name finds the first item, the default printer.
    m_printer->setCurrentIndex(m_printer->findData(host.printerName));
    form->addRow(QStringLiteral("Impressora:"), m_printer);
    QWidget *pdfRow = nullptr;
    m_pdfFolder = pickerField(page, host.pdfFolder, true, &pdfRow);
    form->addRow(QStringLiteral("Pasta de PDF:"), pdfRow);
    auto *note = new QLabel(
        QStringLiteral("Com uma pasta de PDF, cada impressão vira um arquivo nela em vez de ir "
                       "à impressora."),
        page);
    note->setWordWrap(true);
    form->addRow(note);
    QWidget *bitmapRow = nullptr;
    m_bitmaps = pickerField(page, host.bitmapFolder, true, &bitmapRow);
    m_bitmaps->setPlaceholderText(bitmapFolderInUse(QString()));  // the one used when empty
    form->addRow(QStringLiteral("Pasta das imagens:"), bitmapRow);
    return page;
}

QWidget *SettingsDialog::organisationPage(const OrganisationAddress &address) {
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    m_endereco = new QLineEdit(address.endereco, page);
    form->addRow(QStringLiteral("Endereço:"), m_endereco);
    m_bairro = new QLineEdit(address.bairro, page);
    form->addRow(QStringLiteral("Bairro:"), m_bairro);
    m_municipio = new QLineEdit(address.municipio, page);
    form->addRow(QStringLiteral("Município:"), m_municipio);
    m_cep = new QLineEdit(address.cep, page);
    m_cep->setObjectName(QStringLiteral("cep"));
    m_cep->setPlaceholderText(QStringLiteral("00000-000"));
    // Restricts typing only: partial text has to pass while the user is still writing. "0131" is
    // accepted here and refused by accept(), which wants all eight digits or nothing.
    m_cep->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,5}-?\\d{0,3}")), m_cep));
    form->addRow(QStringLiteral("CEP:"), m_cep);
    m_telefone = new QLineEdit(address.telefone, page);
    form->addRow(QStringLiteral("Telefone:"), m_telefone);
    return page;
}

void SettingsDialog::showBackend() {
    // While no type is chosen, the rows follow the values that were kept, so the user can see
    // them; the box itself stays unset.
    const auto backend =
        m_backend->currentIndex() < 0
            ? keptBackend(m_original)
            : static_cast<ConnectionSettings::Backend>(m_backend->currentData().toInt());
    using Backend = ConnectionSettings::Backend;
    m_connectionForm->setRowVisible(m_fileRow, backend == Backend::SQLite);
    for (QWidget *server : std::initializer_list<QWidget *>{m_host, m_port, m_database})
        m_connectionForm->setRowVisible(server, backend == Backend::PostgreSQL);
    m_connectionForm->setRowVisible(m_odbc, backend == Backend::ODBC);
    // SQLite uses neither a user nor a connection timeout here, so both are greyed out but keep
    // their values. The query timeout stays enabled for every type.
    m_user->setEnabled(backend != Backend::SQLite);
    m_connectTimeout->setEnabled(backend != Backend::SQLite);
}

ConnectionSettings SettingsDialog::connection() const {
    // Starting from the original settings keeps the stored type while none is chosen, along with
    // anything that has no field in the form.
    ConnectionSettings c = m_original;
    if (m_backend->currentIndex() >= 0)
        c.backend = static_cast<ConnectionSettings::Backend>(m_backend->currentData().toInt());
    c.file = m_file->text().trimmed();
    c.host = m_host->text().trimmed();
    c.port = m_port->value();
    c.database = m_database->text().trimmed();
    c.user = m_user->text().trimmed();
    c.odbc = m_odbc->text().trimmed();
    c.connectTimeout = m_connectTimeout->value();
    c.queryTimeout = m_queryTimeout->value();
    return c;
}

HostSettings SettingsDialog::host() const {
    HostSettings h;
    h.bitmapFolder = m_bitmaps->text().trimmed();
    // The item's data rather than its text, so that the caption of the default printer is never
    // returned as a printer name.
    h.printerName = m_printer->currentData().toString();
    h.pdfFolder = m_pdfFolder->text().trimmed();
    const QRegularExpressionMatch cep = kCep.match(m_cep->text().trimmed());
    // The values are given by position and must follow the member order of the address. A CEP that
    // does not match is passed on as typed, because host() can be called without accept() having
    // checked it.
    h.organisation = {m_endereco->text(), m_bairro->text(), m_municipio->text(),
                      cep.hasMatch() ? cep.captured(1) + u'-' + cep.captured(2) : m_cep->text(),
                      m_telefone->text()};
    return h;
}

void SettingsDialog::accept() {
    QString problem;
    QWidget *field = nullptr;  // the one refused
    const QString cep = m_cep->text().trimmed();
    // Comes first because connection() falls back to the original type when none is chosen, and
    // the check would then judge a type the user did not pick.
    if (m_backend->currentIndex() < 0) {
        problem = QStringLiteral("Escolha o tipo de banco de dados.");
        field = m_backend;
    } else if (const Result<void> complete = checkConnection(connection()); !complete) {
        problem = complete.error().what;
        // The keys are those checkConnection() puts in its errors. One missing here would give a
        // null field: the message would still show and the dialog stay open, but no input would be
        // marked or focused.
        const QHash<QString, QWidget *> fields{{QStringLiteral("file"), m_file},
                                               {QStringLiteral("host"), m_host},
                                               {QStringLiteral("database"), m_database},
                                               {QStringLiteral("odbc"), m_odbc},
                                               {QStringLiteral("user"), m_user}};
        field = fields.value(complete.error().where);
    } else if (!cep.isEmpty() && !kCep.match(cep).hasMatch()) {
        problem = QStringLiteral("Informe o CEP com oito dígitos (00000-000).");
        field = m_cep;
    }
    m_problem->setText(problem);
    // These are the inputs a refusal can point to. Each loses its earlier description before a new
    // one is set, so that only the field refused now is described as wrong.
    for (QWidget *input : std::initializer_list<QWidget *>{m_backend, m_file, m_host, m_database,
                                                           m_odbc, m_user, m_cep})
        input->setAccessibleDescription(QString());
    if (problem.isEmpty()) {
        QDialog::accept();
        return;
    }
    if (field) {
        describeRefusal(*field, problem, m_problem);
        field->setFocus(Qt::OtherFocusReason);
    }
}

}  // namespace fv
