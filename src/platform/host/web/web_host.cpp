/*
 * Runs a screen's commands for a web session by way of the scripted host, adding live progress and
 * cancelling. For each request, answer installs a script and an empty record, and takePrintedFile
 * afterwards picks the file to send out of that record. The TaskProgress is shared with the
 * request threads, which read its counts and set cancelRequested.
 */
#include "platform/host/web/web_host.h"

#include <QFile>

namespace fv {

// Steps shown in the session's TaskProgress, recorded as the scripted host records them; a
// Cancelar from the page ends the task at its next step.
class WebHost::Display : public ProgressDisplay {
  public:
    Display(std::shared_ptr<TaskProgress> progress, RunRecord &record, std::size_t entry)
        : m_progress(std::move(progress)), m_record(record), m_entry(entry) {}
    // Cleared on destruction, so the page stops showing a running task however the task ended.
    ~Display() override { m_progress->running = false; }

    bool step(int done) override {
        ProgressEntry &entry = m_record.at<ProgressEntry>(m_entry);
        m_progress->done = done;
        if (m_progress->cancelRequested) {
            entry.cancelled = true;
            return false;
        }
        // Not reached on a cancelled step: cancelled at step(5), the record keeps 4.
        entry.done = done;
        return true;
    }

  private:
    std::shared_ptr<TaskProgress> m_progress;
    RunRecord &m_record;
    std::size_t m_entry;
};

WebHost::WebHost(const HostSettings &settings, QList<ResponseWindow> windows,
                 std::shared_ptr<TaskProgress> progress)
    : ScriptedHost({}, settings, std::move(windows)), m_progress(std::move(progress)) {}

void WebHost::answer(HostScript script) {
    this->script() = std::move(script);
    record() = RunRecord();
}

std::unique_ptr<ProgressDisplay> WebHost::progress(const QString &task, int total) {
    m_progress->done = 0;
    m_progress->total = total;
    // Set last, so a reader that sees the task running also sees its counts reset.
    m_progress->running = true;
    const std::size_t entry = record().add(ProgressEntry{task, total, 0, false, false});
    return std::make_unique<Display>(m_progress, record(), entry);
}

std::optional<QString> WebHost::takePrintedFile() {
    // The exchange comes first so that the request is used up even when no task ran, and cannot
    // cancel a later print.
    const bool cancelled =
        m_progress->cancelRequested.exchange(false) && !record().entries<ProgressEntry>().isEmpty();
    std::optional<QString> file;
    record().change<PrintEntry>([&](PrintEntry &print) {
        if (print.outcome != PrintEntry::Outcome::Printed || print.file.isEmpty())
            return;
        if (!cancelled) {
            // Keeps the first printed file; later ones do not replace it.
            file = file.value_or(print.file);
            return;
        }
        QFile::remove(print.file);
        print.file.clear();
        print.outcome = PrintEntry::Outcome::Cancelled;
    });
    if (cancelled)
        record().change<ProgressEntry>([](ProgressEntry &task) { task.cancelled = true; });
    return file;
}

}  // namespace fv
