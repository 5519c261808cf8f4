#pragma once

#include "platform/dataview/render/print_job.h"
#include "platform/host/host_context.h"
#include "platform/host/host_script.h"
#include "platform/host/host_services.h"
#include "platform/host/response_window.h"
#include "platform/host/run_record.h"

#include <QHash>
#include <QString>

#include <map>
#include <memory>
#include <optional>

namespace fv {

// Host services for headless runs: answers from a HostScript, everything recorded. Prints are
// laid out (so page counts are known) and written as PDF files to the settings' PDF folder, or
// sent to the printer that printToPrinter named; with neither nothing is written and the job is
// only recorded. A print written is followed by a warning for each bitmap file it did not find,
// once per file.
class ScriptedHost : public HostServices {
  public:
    ScriptedHost(HostScript script, const HostSettings &settings,
                 QList<ResponseWindow> windows = {});
    ~ScriptedHost() override;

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
    void reportRuntimeError(const QString &where, const RuntimeError &error) override;
    void dbError(const QString &where, const QString &error) override;
    void eventFired(const FiredEvent &event) override;

    HostScript &script() { return m_script; }
    // Every job from now on goes to this printer (a CUPS queue: held there until it is whole,
    // and refused when the queue is stopped or rejects jobs, as the desktop's) instead.
    void printToPrinter(const QString &printer) { m_target = PrintTarget::printer(printer); }
    void addResponseWindow(ResponseWindow window);
    // The views and the transaction that the windows which show something of their own read
    // (ResponseWindow::shows); opening one before they are attached is a std::logic_error.
    void attachDatabase(const ViewRegistry &views, Transaction &sqlca);

    // What the run did, in order; the caller may add what it does itself (an export).
    const RunRecord &record() const { return m_record; }
    RunRecord &record() { return m_record; }

  private:
    struct OpenJob;
    class Progress;
    PrintEntry &printEntry(std::size_t index);
    long openJob(PrintEntry entry);
    int printOne(PrintEntry entry, const DataView &view);
    int finish(OpenJob &job);

    HostScript m_script;
    HostSettings m_settings;
    std::optional<PrintTarget> m_target;       // none: jobs are only recorded
    QHash<QString, ResponseWindow> m_windows;  // key: name in lower case
    const ViewRegistry *m_views = nullptr;
    Transaction *m_sqlca = nullptr;
    RunRecord m_record;
    std::map<long, std::unique_ptr<OpenJob>> m_jobs;
    long m_nextJob = 1;
};

}  // namespace fv
