/*
 * Carries out the host services with Qt dialogs over one parent widget and hands the print calls
 * on to DesktopPrinting. Modal calls block until the user answers, and their result is read from
 * the dialog afterwards. Progress displays are handed to the caller, who owns them and reports
 * each step. Missing bitmaps found while printing come back through a callback and end in the
 * frame's status bar.
 */
#include "platform/host/desktop/desktop_host.h"

#include "platform/dataview/layout/missing_bitmaps.h"
#include "platform/host/access_errors.h"
#include "platform/host/desktop/cancel_dialog.h"
#include "platform/host/desktop/message_box.h"
#include "platform/host/desktop/prompt_dialog.h"

#include <QMainWindow>
#include <QStatusBar>

#include <memory>

namespace fv {

namespace {

// A progress display in a cancel dialog over the frame, opened at the first step and closed
// when the last is done or the user cancelled.
class DesktopProgress : public ProgressDisplay {
  public:
    // Opens no window yet, so a task that reports no step shows nothing.
    DesktopProgress(QString task, int total, QWidget *parent)
        : m_task(std::move(task)), m_total(total), m_parent(parent) {}

    // Returns false once the user has cancelled, and keeps returning it, so the caller can stop at
    // whichever step it next checks.
    bool step(int done) override {
        if (m_ended)
            return !m_cancelled;
        if (!m_dialog)
            m_dialog =
                std::make_unique<CancelDialog>(QStringLiteral("Ferrovane"), m_task, m_parent);
        m_cancelled = !m_dialog->show(done, m_total);
        // With a total of 3, step(3) shows the full bar and then closes the dialog; a later
        // step(4) returns true without opening another. A total of 0 closes it at the first step.
        // Cancelling at step 1 closes it too, and later steps give false.
        if (m_cancelled || done >= m_total) {
            m_ended = true;
            m_dialog.reset();
        }
        return !m_cancelled;
    }

  private:
    QString m_task;
    int m_total;
    // Becomes null if the widget is destroyed during the task; a dialog opened after that simply
    // has no parent.
    QPointer<QWidget> m_parent;
    std::unique_ptr<CancelDialog> m_dialog;
    bool m_cancelled = false;
    bool m_ended = false;
};

}  // namespace

DesktopHost::DesktopHost(const ViewRegistry &views, Transaction &sqlca,
                         const HostSettings &settings, ResponseDialogRegistry dialogs,
                         QWidget *parent)
    : m_views(views),
      m_sqlca(sqlca),
      m_dialogs(std::move(dialogs)),
      m_printing(settings, sqlca, parent),
      m_parent(parent) {
    // The callback holds this, which works because m_printing is a member and does not outlive the
    // host.
    m_printing.setBitmapsMissing(
        [this](const QStringList &paths) { showStatus(missingBitmapsText(paths)); });
}

DesktopHost::~DesktopHost() = default;

int DesktopHost::MessageBox(const QString &title, const QString &text, Icon icon, Buttons buttons,
                            int defaultButton) {
    // An empty detail turns the plain box into a case of the detailed one, so both share one way
    // of building and reading the answer.
    return MessageBoxWithDetail(title, text, icon, buttons, defaultButton, QString());
}

int DesktopHost::MessageBoxWithDetail(const QString &title, const QString &text, Icon icon,
                                      Buttons buttons, int defaultButton, const QString &detail) {
    const std::unique_ptr<QMessageBox> box =
        makeMessageBox(title, text, icon, buttons, defaultButton, m_parent, detail);
    box->exec();
    return pressedButton(*box);
}

void DesktopHost::OpenWithParm(const QString &window, const s_parms &parm, MessageObject &message) {
    const ResponseDialogEntry *entry = m_dialogs.find(window);
    // Thrown before message is touched, so an unknown window leaves the earlier parameter in
    // place.
    if (!entry)
        throw NullObjectError(window);
    // Cleared before the dialog runs: if it returns nothing, the caller finds an empty parameter
    // and not the answer of a previous dialog.
    message.PowerObjectParm.clear();
    // The dialog gets the layout context of this moment, so it lays out with the current print
    // settings.
    const DialogEnvironment environment{m_views, m_sqlca, Today(), this,
                                        m_printing.layoutContext()};
    const std::unique_ptr<ResponseDialog> dialog = entry->create(parm, environment, m_parent);
    dialog->exec();
    // Read after exec has ended and while the dialog still exists, as the answer is kept in it.
    if (const std::optional<s_parms> returned = dialog->returned())
        message.PowerObjectParm = *returned;
}

QString DesktopHost::f_arg_valor(const QString &title, const QString &kind, const QString &editMask,
                                 const QString &initialText) {
    Q_UNUSED(kind);  // "S": the prompt always asks for a text
    PromptDialog dialog(title, editMask, initialText, m_parent);
    dialog.exec();
    // The result of exec is not consulted; what a cancelled prompt gives is decided by answer().
    return dialog.answer();
}

int DesktopHost::Print(const DataView &view, bool showCancelDialog) {
    return m_printing.print(view, showCancelDialog);
}

int DesktopHost::PrintRecord(const DataView &view, bool withPrintDialog) {
    return m_printing.printRecord(view, withPrintDialog);
}

long DesktopHost::PrintOpen(const QString &jobName) {
    return m_printing.open(jobName);
}

int DesktopHost::PrintDataWindow(long job, const DataView &view) {
    return m_printing.add(job, view);
}

int DesktopHost::PrintDataWindowWithBookmark(long job, const DataView &view,
                                             const QString &bookmark) {
    return m_printing.add(job, view, bookmark);
}

int DesktopHost::PrintClose(long job) {
    // A job number comes from PrintOpen and is used up here or in PrintCancel; DesktopPrinting
    // answers -1 for one it does not know.
    return m_printing.close(job);
}

int DesktopHost::PrintCancel(long job) {
    return m_printing.cancel(job);
}

std::unique_ptr<ProgressDisplay> DesktopHost::progress(const QString &task, int total) {
    return std::make_unique<DesktopProgress>(task, total, m_parent);
}

QDate DesktopHost::Today() {
    return QDate::currentDate();
}

void DesktopHost::showStatus(const QString &text) {
    // The cast gives null when the parent is gone or is not a main window, and the text is then
    // dropped without an error.
    if (auto *frame = qobject_cast<QMainWindow *>(m_parent.data()))
        frame->statusBar()->showMessage(text);
}

void DesktopHost::dbError(const QString &where, const QString &error) {
    // The place and the database's message go into the detail, leaving a plain sentence as the
    // text the user reads first.
    const std::unique_ptr<QMessageBox> box = makeMessageBox(
        QStringLiteral("Banco de dados"),
        QStringLiteral("A leitura dos dados no banco de dados falhou."), Icon::StopSign,
        Buttons::OK, 1, m_parent, QStringLiteral("%1: %2").arg(where, error));
    box->exec();
}

void DesktopHost::reportRuntimeError(const QString &where, const RuntimeError &error) {
    QMessageBox::critical(m_parent, QStringLiteral("Erro de execução"),
                          QStringLiteral("%1\n\n%2").arg(where, error.message()));
}

}  // namespace fv
