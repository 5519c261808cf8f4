#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>

class QLabel;
class QStatusBar;

namespace fv {

// The frame's status bar beyond its passing messages: two permanent fields, the connection
// ("conexao") and the row count of the active list ("registros"), and the notice of the last
// PDF written ("pdf"), with links that open the file or its folder (openRequested). One of the
// notice and a passing message is shown at a time: the notice takes in the message shown when
// it comes, and the next message takes its place. The connection takes at most a third of the
// bar, elided in the middle, whole in its tooltip.
class StatusPanel : public QObject {
    Q_OBJECT
  public:
    explicit StatusPanel(QStatusBar &bar);

    // The connection as ConnectionSettings::describe() tells it; empty: none.
    void setConnection(const QString &described);
    // The rows of the active list; nullopt when no list is active.
    void setRowCount(std::optional<long> rows);
    void showPdf(const QString &file);
    // A passing message: the job went to the CUPS queue, with its id there (0: not known); the
    // message shown when it comes stays after it.
    void showQueued(const QString &queue, int job);
    // The passing message and the notice go: what they told belonged to a sheet no longer in front.
    void clearNotices();

    QLabel *connectionField() const { return m_connection; }
    QLabel *rowsField() const { return m_rows; }
    QLabel *pdfNotice() const { return m_pdf; }

  Q_SIGNALS:
    void openRequested(const QUrl &url);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    QStatusBar &m_bar;
    QLabel *m_connection = nullptr;
    QLabel *m_rows = nullptr;
    QLabel *m_pdf = nullptr;
};

}  // namespace fv
