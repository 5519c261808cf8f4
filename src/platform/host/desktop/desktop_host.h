#pragma once

#include "platform/host/desktop/desktop_printing.h"
#include "platform/host/desktop/response_dialog.h"
#include "platform/host/host_services.h"

#include <QPointer>
#include <QWidget>

namespace fv {

class Transaction;
class ViewRegistry;

// The host services on the desktop: Qt message boxes, the response dialogs of the registry, the
// f_arg_valor prompt, printing to the printer or the PDF folder of the settings, progress in a
// cancel dialog, and runtime errors told in a message box. Dialogs are modal over the parent
// widget (the frame).
class DesktopHost : public HostServices {
  public:
    DesktopHost(const ViewRegistry &views, Transaction &sqlca, const HostSettings &settings,
                ResponseDialogRegistry dialogs, QWidget *parent = nullptr);
    ~DesktopHost() override;

    DesktopPrinting &printing() { return m_printing; }
    // New installation settings for what is printed from now on.
    void setSettings(const HostSettings &settings) { m_printing.setSettings(settings); }

    int MessageBox(const QString &title, const QString &text, Icon icon, Buttons buttons,
                   int defaultButton) override;
    using HostServices::MessageBox;
    int MessageBoxWithDetail(const QString &title, const QString &text, Icon icon, Buttons buttons,
                             int defaultButton, const QString &detail) override;
    void OpenWithParm(const QString &window, const s_parms &parm, MessageObject &message) override;
    QString f_arg_valor(const QString &title, const QString &kind, const QString &editMask,
                        const QString &initialText) override;
    int Print(const DataView &view, bool showCancelDialog) override;
    int PrintRecord(const DataView &view, bool withPrintDialog) override;
    long PrintOpen(const QString &jobName) override;
    int PrintDataWindow(long job, const DataView &view) override;
    int PrintDataWindowWithBookmark(long job, const DataView &view,
                                    const QString &bookmark) override;
    int PrintClose(long job) override;
    int PrintCancel(long job) override;
    std::unique_ptr<ProgressDisplay> progress(const QString &task, int total) override;
    QDate Today() override;
    void showStatus(const QString &text) override;
    // The failed retrieval in a message box at once: what failed, the database's words as the
    // detail.
    void dbError(const QString &where, const QString &error) override;
    void reportRuntimeError(const QString &where, const RuntimeError &error) override;

  private:
    const ViewRegistry &m_views;
    Transaction &m_sqlca;
    ResponseDialogRegistry m_dialogs;
    DesktopPrinting m_printing;
    QPointer<QWidget> m_parent;
};

}  // namespace fv
