/*
 * Builds the About dialog once, in its constructor: icon and title on top, then the version and
 * connection fields, the licence text and a close button. The values are read at construction, so
 * a connection made while the dialog is open does not show in it.
 */
#include "platform/host/desktop/about_dialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace fv {

namespace {

// The licence the program is distributed under, built in from the repository's LICENSE.
QString licence() {
    // A resource that cannot be opened gives an empty text, so the dialog still opens, with the
    // licence box blank.
    QFile file(QStringLiteral(":/LICENSE"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

AboutDialog::AboutDialog(const QString &connection, QWidget *parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Sobre o Ferrovane"));

    auto *title = new QLabel(
        QStringLiteral("<b>Ferrovane</b><br>Consulta quem responde por cada responsabilidade em "
                       "cada unidade e imprime as listas e os cadastros."),
        this);
    title->setWordWrap(true);
    auto *top = new QHBoxLayout;
    // Without a window icon the label is left out, so the title takes the whole row.
    if (const QIcon icon = QApplication::windowIcon(); !icon.isNull()) {
        auto *logo = new QLabel(this);
        logo->setPixmap(icon.pixmap(64, 64));
        top->addWidget(logo);
    }
    top->addWidget(title, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);

    const QString version = QApplication::applicationVersion();
    m_version = new QLabel(version.isEmpty() ? QStringLiteral("não informada") : version, this);
    m_connection = new QLabel(connection.isEmpty() ? QStringLiteral("nenhuma") : connection, this);
    // Lets the user select the connection's text with the mouse and copy it.
    m_connection->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Versão:"), m_version);
    fields->addRow(QStringLiteral("Conexão em uso:"), m_connection);
    fields->addRow(
        QStringLiteral("Qt:"),
        new QLabel(QStringLiteral("%1, usado sob a licença LGPL-3.0").arg(QLatin1StringView(qVersion())), this));
    layout->addLayout(fields);

    layout->addWidget(new QLabel(QStringLiteral("Licença:"), this));
    m_licence = new QPlainTextEdit(licence(), this);
    m_licence->setReadOnly(true);
    m_licence->setMinimumSize(520, 220);
    // The stretch of 1 gives the licence the height gained when the dialog is enlarged.
    layout->addWidget(m_licence, 1);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Fechar"));
    // The Close button has the reject role, so its click arrives as rejected, not accepted.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

}  // namespace fv
