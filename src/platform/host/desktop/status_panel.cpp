/*
 * Fills a QStatusBar with a rich-text notice on the left and, as permanent widgets on the right, a
 * row count and an elided connection text. The notice and the bar's passing message displace each
 * other through the bar's messageChanged signal. The methods that put up a notice or message
 * therefore read the message on display before they clear or replace it.
 */
#include "platform/host/desktop/status_panel.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QStatusBar>

namespace fv {

namespace {
// A label that draws its text elided in the middle when it has less room than the text.
class ElidedLabel final : public QLabel {
  public:
    using QLabel::QLabel;
    // A minimum width of 0 lets the bar's layout squeeze the label below its text; QLabel's own
    // hint would hold the full width of the text, and nothing would be elided.
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

  protected:
    // Elides anew at each paint for the room of that moment; text() itself stays whole, so the
    // tooltip can be taken from it.
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        const QRect room = contentsRect();
        painter.drawText(room, static_cast<int>(alignment()),
                         fontMetrics().elidedText(text(), Qt::ElideMiddle, room.width()));
    }
};
}  // namespace

StatusPanel::StatusPanel(QStatusBar &bar) : QObject(&bar), m_bar(bar) {
    m_pdf = new QLabel(&bar);
    m_pdf->setObjectName(QStringLiteral("pdf"));
    m_pdf->setTextFormat(Qt::RichText);
    m_pdf->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    m_pdf->hide();
    connect(m_pdf, &QLabel::linkActivated, this,
            [this](const QString &link) { Q_EMIT openRequested(QUrl(link)); });
    bar.addWidget(m_pdf, 1);
    // The empty message sent when a message is cleared or runs out leaves the notice alone. For a
    // real message the explicit hide() is needed: the bar would otherwise show the notice again
    // once the message ends.
    connect(&bar, &QStatusBar::messageChanged, this, [this](const QString &message) {
        if (!message.isEmpty())
            m_pdf->hide();
    });

    m_rows = new QLabel(&bar);
    m_rows->setObjectName(QStringLiteral("registros"));
    m_rows->hide();
    bar.addPermanentWidget(m_rows);
    m_connection = new ElidedLabel(&bar);
    m_connection->setObjectName(QStringLiteral("conexao"));
    bar.addPermanentWidget(m_connection);
    setConnection(QString());
    bar.installEventFilter(this);
}

bool StatusPanel::eventFilter(QObject *watched, QEvent *event) {
    // The connection's file path must not take the room of the message and notice.
    if (watched == &m_bar && event->type() == QEvent::Resize)
        m_connection->setMaximumWidth(m_bar.width() / 3);
    // The event goes on to the bar, which still has to lay itself out. At a width of 900 pixels
    // the field gets at most 300.
    return QObject::eventFilter(watched, event);
}

void StatusPanel::setConnection(const QString &described) {
    m_connection->setText(described.isEmpty() ? QStringLiteral("Sem conexão com o banco de dados")
                                              : QStringLiteral("Conectado: %1").arg(described));
    m_connection->setToolTip(m_connection->text());
}

// 0 is a count and shows as "0 registros"; only nullopt hides the field.
void StatusPanel::setRowCount(std::optional<long> rows) {
    m_rows->setVisible(rows.has_value());
    if (rows)
        m_rows->setText(*rows == 1 ? QStringLiteral("1 registro")
                                   : QStringLiteral("%1 registros").arg(*rows));
}

void StatusPanel::showPdf(const QString &file) {
    const QFileInfo info(file);
    const QString path = QDir::toNativeSeparators(info.absoluteFilePath());
    // The encoded URLs may hold "%20" and the like. One arg() call with all three texts replaces
    // the markers in a single pass, so nothing inside an inserted path is taken for a marker.
    QString text =
        QStringLiteral(
            "PDF gravado: <a href=\"%1\">%2</a> &nbsp; "
            "<a href=\"%3\">Abrir a pasta</a>")
            .arg(QUrl::fromLocalFile(info.absoluteFilePath()).toString(QUrl::FullyEncoded),
                 path.toHtmlEscaped(),
                 QUrl::fromLocalFile(info.absolutePath()).toString(QUrl::FullyEncoded));
    // Must be read before clearMessage() below, which loses it. It is escaped because the label
    // shows rich text.
    if (const QString told = m_bar.currentMessage(); !told.isEmpty())
        text += QStringLiteral(" &nbsp;&mdash;&nbsp; ") + told.toHtmlEscaped();
    m_bar.clearMessage();
    m_pdf->setText(text);
    m_pdf->setToolTip(path);
    m_pdf->show();
}

void StatusPanel::showQueued(const QString &queue, int job) {
    QString text =
        job > 0
            ? QStringLiteral("Impressão enviada à fila \"%1\" (trabalho %2)").arg(queue).arg(job)
            : QStringLiteral("Impressão enviada à fila \"%1\"").arg(queue);
    // showMessage() replaces the current message, so its text is appended first; the new message
    // then hides the PDF notice through messageChanged.
    if (const QString told = m_bar.currentMessage(); !told.isEmpty())
        text += QStringLiteral(" — ") + told;
    m_bar.showMessage(text);
}

void StatusPanel::clearNotices() {
    m_bar.clearMessage();
    m_pdf->hide();
}

}  // namespace fv
