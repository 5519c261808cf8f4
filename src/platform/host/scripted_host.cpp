/*
 * Stands in for the user and the printer in a headless run. A question takes its answers from the
 * front of the script's matching list, so each is used once and in order; when the list runs out a
 * default applies, and the entry added to m_record says which it was. Prints go through numbered
 * jobs in m_jobs: one is opened, gets its views and is then closed or cancelled, which removes it.
 * Jobs and progress displays add their entry at the start and update it later through its index.
 */
#include "platform/host/scripted_host.h"

#include "platform/dataview/layout/missing_bitmaps.h"
#include "platform/dataview/model/dataview.h"
#include "platform/dataview/render/print_job.h"
#include "platform/host/access_errors.h"
#include "platform/host/bitmap_folder.h"
#include "platform/host/edit_mask.h"

#include <stdexcept>

namespace fv {

// The entry is kept as an index and not as a pointer, because adding to the record can move its
// entries in memory; entries are only appended, so the index stays right.
struct ScriptedHost::OpenJob {
    std::unique_ptr<PrintJob> job;
    std::size_t entry = 0;
};

ScriptedHost::ScriptedHost(HostScript script, const HostSettings &settings,
                           QList<ResponseWindow> windows)
    : m_script(std::move(script)), m_settings(settings) {
    // With no folder the target stays unset, and finish() then only records the jobs.
    if (!m_settings.pdfFolder.isEmpty())
        m_target = PrintTarget::pdfFolder(m_settings.pdfFolder);
    for (ResponseWindow &window : windows)
        addResponseWindow(std::move(window));
}

ScriptedHost::~ScriptedHost() = default;

void ScriptedHost::addResponseWindow(ResponseWindow window) {
    // OpenWithParm lowers the name it looks up in the same way, so case does not matter. A window
    // whose name differs only in case replaces the earlier one.
    const QString key = window.name.toLower();
    m_windows.insert(key, std::move(window));
}

// Keeps pointers, not copies, so both objects must outlive their use here. The transaction also
// goes into the layout of each print job opened afterwards.
void ScriptedHost::attachDatabase(const ViewRegistry &views, Transaction &sqlca) {
    m_views = &views;
    m_sqlca = &sqlca;
}

int ScriptedHost::MessageBox(const QString &title, const QString &text, Icon icon, Buttons buttons,
                             int defaultButton) {
    return MessageBoxWithDetail(title, text, icon, buttons, defaultButton, QString());
}

int ScriptedHost::MessageBoxWithDetail(const QString &title, const QString &text, Icon icon,
                                       Buttons buttons, int defaultButton, const QString &detail) {
    const int count = buttonCount(buttons);
    MessageBoxEntry entry{title, text, icon, buttons, defaultButton, 0, {}, false, detail};
    // Answers are button numbers from 1. With two buttons and a script of 3, 0, 2, the loop notes
    // 3 and 0 as refused and returns 2; the refused ones are used up as well.
    while (!m_script.messageBoxes.isEmpty()) {
        const int answer = m_script.messageBoxes.takeFirst();
        if (answer >= 1 && answer <= count) {
            entry.answer = answer;
            entry.scripted = true;
            break;
        }
        entry.refused.append(answer);
    }
    // A default button outside the box's range falls back to the first button.
    if (!entry.scripted)
        entry.answer = defaultButton >= 1 && defaultButton <= count ? defaultButton : 1;
    m_record.add(entry);
    return entry.answer;
}

void ScriptedHost::OpenWithParm(const QString &window, const s_parms &parm,
                                MessageObject &message) {
    const auto found = m_windows.constFind(window.toLower());
    if (found == m_windows.constEnd())
        throw NullObjectError(window);
    // Cleared before anything is answered, so that a window which returns no record does not leave
    // the previous window's record in the message.
    message.PowerObjectParm.clear();
    DialogEntry entry{found->name, parm, std::nullopt, {}, false};
    if (found->shows) {
        if (!m_views)
            throw std::logic_error("ScriptedHost: " + found->name.toStdString() +
                                   " reads the database; attachDatabase() first");
        entry.shown = found->shows(parm, {*m_views, *m_sqlca, Today(), this});
    }
    // The record passed, with cancelado true (the window's own closing when it has one).
    const auto cancelled = [&] {
        if (found->closes)
            return found->closes(parm, true);
        s_parms record = parm;
        record.cancelado = true;
        return record;
    };
    // A reference into the script itself: answers taken here are gone, and the next opening of the
    // same window continues with the one after.
    QList<HostScript::DialogAnswer> &answers = m_script.dialogs[window.toLower()];
    while (!answers.isEmpty() && !entry.scripted) {
        const HostScript::DialogAnswer answer = answers.takeFirst();
        switch (answer.kind) {
            case HostScript::DialogAnswer::Kind::None:
                // The record stays unset and the message stays cleared. Marking the answer as
                // scripted ends the loop and keeps the fallback below from cancelling the window.
                entry.scripted = true;
                break;
            case HostScript::DialogAnswer::Kind::Cancel:
                entry.returned = cancelled();
                entry.scripted = true;
                break;
            case HostScript::DialogAnswer::Kind::Record:
                if (found->closes) {
                    entry.returned = found->closes(parm, answer.record.cancelado);
                    entry.scripted = true;
                    break;
                }
                // Only a confirmed record is checked; one with cancelado set is returned as the
                // script gives it.
                if (!answer.record.cancelado && found->confirms) {
                    Result<s_parms> confirmed = found->confirms(parm, answer.record);
                    if (!confirmed) {
                        // This break leaves the switch, not the loop. The answer is not yet marked
                        // as scripted, so the next one is tried, and if none is left the window
                        // counts as cancelled.
                        entry.refused.append(confirmed.error().what);
                        break;
                    }
                    entry.returned = std::move(confirmed).value();
                } else {
                    entry.returned = answer.record;
                }
                entry.scripted = true;
                break;
        }
    }
    if (!entry.scripted)
        entry.returned = cancelled();
    if (entry.returned)
        message.PowerObjectParm = *entry.returned;
    m_record.add(entry);
}

QString ScriptedHost::f_arg_valor(const QString &title, const QString &kind,
                                  const QString &editMask, const QString &initialText) {
    PromptEntry entry{title, kind, editMask, initialText, QString(), {}, false};
    while (!m_script.prompts.isEmpty()) {
        const QString answer = m_script.prompts.takeFirst();
        // A null answer means the user cancelled and skips the mask check. When the answers run
        // out, the caller gets a null string too, with scripted left false.
        if (!answer.isNull() && !editMaskAccepts(editMask, answer)) {
            entry.refused.append(
                QStringLiteral("\"%1\" não cabe na máscara \"%2\"").arg(answer, editMask));
            continue;
        }
        entry.answer = answer;
        entry.scripted = true;
        break;
    }
    m_record.add(entry);
    return entry.answer;
}

// The reference holds only until the next add() to the record.
PrintEntry &ScriptedHost::printEntry(std::size_t index) {
    return m_record.at<PrintEntry>(index);
}

int ScriptedHost::Print(const DataView &view, bool showCancelDialog) {
    PrintEntry entry;
    entry.mode = PrintEntry::Mode::Print;
    entry.title = view.dataObject();
    entry.cancelDialog = showCancelDialog;
    return printOne(std::move(entry), view);
}

int ScriptedHost::PrintRecord(const DataView &view, bool withPrintDialog) {
    PrintEntry entry;
    entry.mode = PrintEntry::Mode::Record;
    entry.title = view.dataObject();
    entry.printDialog = withPrintDialog;
    // The order of the tests matters: an answer is taken only when the dialog is asked for and the
    // list is not empty. A false answer cancels before any job is opened; no answer counts as
    // accepted.
    if (withPrintDialog && !m_script.printDialogs.isEmpty() && !m_script.printDialogs.takeFirst()) {
        entry.views.append(printedView(view));
        entry.outcome = PrintEntry::Outcome::Cancelled;
        m_record.add(entry);
        return -1;
    }
    return printOne(std::move(entry), view);
}

int ScriptedHost::printOne(PrintEntry entry, const DataView &view) {
    const long job = openJob(std::move(entry));
    try {
        PrintDataWindow(job, view);
    } catch (const RuntimeError &) {
        // Without this the job would stay in m_jobs and its entry would remain open after the
        // exception.
        PrintCancel(job);
        throw;
    }
    return PrintClose(job);
}

long ScriptedHost::PrintOpen(const QString &jobName) {
    PrintEntry entry;
    entry.mode = PrintEntry::Mode::Job;
    entry.title = jobName;
    return openJob(std::move(entry));
}

long ScriptedHost::openJob(PrintEntry entry) {
    const long number = m_nextJob++;
    entry.job = number;
    const LayoutContext layout = printLayoutOf(m_settings, m_sqlca);
    const QString title = entry.title.isEmpty() ? QStringLiteral("ferrovane") : entry.title;
    auto open = std::make_unique<OpenJob>();
    // A job is built even without a target, because its layout supplies the page counts. The
    // fallback title goes to the job only; the entry keeps its empty one.
    open->job =
        std::make_unique<PrintJob>(m_target.value_or(PrintTarget::pdfFolder({})), title, layout);
    open->entry = m_record.add(std::move(entry));
    m_jobs.emplace(number, std::move(open));
    return number;
}

int ScriptedHost::PrintDataWindow(long job, const DataView &view) {
    return PrintDataWindowWithBookmark(job, view, QString());
}

int ScriptedHost::PrintDataWindowWithBookmark(long job, const DataView &view,
                                              const QString &bookmark) {
    const auto found = m_jobs.find(job);
    if (found == m_jobs.end())
        return -1;
    OpenJob &open = *found->second;
    PrintedView printed = printedView(view);
    const int before = open.job->pageCount();
    open.job->add(view, bookmark);
    // The job counts pages over all its views: if it had 3 before and has 5 now, this view gets 2
    // and the entry 5.
    printed.pages = open.job->pageCount() - before;
    PrintEntry &entry = printEntry(open.entry);
    entry.views.append(printed);
    entry.pages = open.job->pageCount();
    return 1;
}

int ScriptedHost::finish(OpenJob &open) {
    PrintEntry &entry = printEntry(open.entry);
    if (!m_target) {
        open.job->cancel();
        entry.outcome = PrintEntry::Outcome::Recorded;
        return 1;
    }
    // A failed close returns before the warnings, so missing bitmaps are reported only for a print
    // that was written or sent.
    if (const Result<void> closed = open.job->close(); !closed) {
        entry.outcome = PrintEntry::Outcome::Failed;
        entry.error = closed.error().toString();
        return -1;
    }
    entry.outcome = PrintEntry::Outcome::Printed;
    entry.file = open.job->outputFile();
    if (m_target->kind == PrintTarget::Kind::Printer)
        entry.printer = m_target->name;
    const QString where = entry.title;  // entry is not to be used once the record grows
    for (const QString &path : open.job->missingBitmaps().paths())
        m_record.add(WarningEntry{where, missingBitmapsText({path}), path});
    return 1;
}

int ScriptedHost::PrintClose(long job) {
    const auto found = m_jobs.find(job);
    if (found == m_jobs.end())
        return -1;
    // The job is removed whatever the result, so a second close with the same number returns -1.
    const int result = finish(*found->second);
    m_jobs.erase(found);
    return result;
}

int ScriptedHost::PrintCancel(long job) {
    const auto found = m_jobs.find(job);
    if (found == m_jobs.end())
        return -1;
    found->second->job->cancel();
    // Views and pages already added stay in the entry; only the outcome changes.
    printEntry(found->second->entry).outcome = PrintEntry::Outcome::Cancelled;
    m_jobs.erase(found);
    return 1;
}

// A progress display of the scripted host: every step updates its entry in the record.
class ScriptedHost::Progress : public ProgressDisplay {
  public:
    Progress(ScriptedHost &host, std::size_t entry, std::optional<int> cancelAt)
        : m_host(host), m_entry(entry), m_cancelAt(cancelAt) {}

    // Returns false when the work should stop. With cancelAt 3, steps 1 and 2 return true and step
    // 3 returns false; a later step 4 is ignored, so done stays 3. A jump from 2 to 5 cancels as
    // well, with done 5.
    bool step(int done) override {
        ProgressEntry &entry = m_host.m_record.at<ProgressEntry>(m_entry);
        if (entry.cancelled)
            return false;
        entry.done = done;
        entry.cancelled = m_cancelAt && done >= *m_cancelAt;
        return !entry.cancelled;
    }

  private:
    ScriptedHost &m_host;
    std::size_t m_entry;
    std::optional<int> m_cancelAt;
};

std::unique_ptr<ProgressDisplay> ScriptedHost::progress(const QString &task, int total) {
    std::optional<int> cancelAt;
    // Each display uses up one step number, even if its work ends before reaching it; the entry is
    // then scripted but not cancelled.
    if (!m_script.cancelProgress.isEmpty())
        cancelAt = m_script.cancelProgress.takeFirst();
    const std::size_t entry =
        m_record.add(ProgressEntry{task, total, 0, false, cancelAt.has_value()});
    return std::make_unique<Progress>(*this, entry, cancelAt);
}

QDate ScriptedHost::Today() {
    return m_script.today.value_or(QDate::currentDate());
}

void ScriptedHost::showStatus(const QString &text) {
    m_record.add(StatusEntry{text});
}

void ScriptedHost::reportRuntimeError(const QString &where, const RuntimeError &error) {
    m_record.add(RuntimeErrorEntry{where, error.message()});
}

void ScriptedHost::dbError(const QString &where, const QString &error) {
    m_record.add(DbErrorEntry{where, error});
}

void ScriptedHost::eventFired(const FiredEvent &event) {
    m_record.add(event);
}

}  // namespace fv
