#pragma once

#include "platform/db/value.h"
#include "platform/host/host_context.h"
#include "platform/host/host_script.h"
#include "platform/host/host_services.h"
#include "platform/host/response_window.h"

#include <QDate>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace fv {

class PrintJob;

// What the scripted host did, one entry per interaction, in order.
struct MessageBoxEntry {
    QString title, text;
    Icon icon = Icon::Information;
    Buttons buttons = Buttons::OK;
    int defaultButton = 1;
    int answer = 1;
    QList<int> refused;
    bool scripted = false;
};

struct DialogEntry {
    QString window;
    s_parms passed;
    std::optional<s_parms> returned;
    QStringList refused;  // what the window said of the answers it refused
    bool scripted = false;
    QJsonObject shown = {};  // what a window that shows something of its own showed
};

struct PromptEntry {
    QString title, kind, editMask, initialText;
    QString answer;  // null: cancelled
    QStringList refused;
    bool scripted = false;
};

// A view as it went into a print: its name, rows, retrieval arguments and the texts of its named
// text objects at that moment.
struct PrintedView {
    QString view;
    long rows = 0;
    QList<Value> arguments;
    QList<std::pair<QString, QString>> texts;
    int pages = 0;
};

struct PrintEntry {
    enum class Mode { Print, Record, Job };
    enum class Outcome { Open, Printed, Recorded, Cancelled, Failed };
    Mode mode = Mode::Print;
    long job = 0;  // Job mode: the number PrintOpen gave
    QString title;
    bool cancelDialog = false;  // Print: the runtime's cancel dialog shown
    bool printDialog = false;   // Record: the print dialog shown
    QList<PrintedView> views;
    Outcome outcome = Outcome::Open;
    QString file;  // written to the PDF folder
    int pages = 0;
    QString error;
};

// A progress display: its task, its steps, the last step it showed and whether the user
// cancelled there (scripted: a step of cancelProgress was taken for it).
struct ProgressEntry {
    QString task;
    int total = 0;
    int done = 0;
    bool cancelled = false;
    bool scripted = false;
};

struct RuntimeErrorEntry {
    QString where, message;
};

struct StatusEntry {
    QString text;
};

// A retrieval that failed: the control ("w_con_inativos.dw_1") and the database's error.
struct DbErrorEntry {
    QString where, error;
};

// Something the user is told that did not stop the work: a print whose bitmap file was not
// found and printed as a blank space (where: the print's title; file: the full path looked up).
struct WarningEntry {
    QString where, text, file;
};

using HostRecordEntry =
    std::variant<FiredEvent, MessageBoxEntry, DialogEntry, PromptEntry, PrintEntry, ProgressEntry,
                 RuntimeErrorEntry, StatusEntry, DbErrorEntry, WarningEntry>;

// Host services for headless runs: answers from a HostScript, everything recorded. Prints are
// laid out (so page counts are known) and written as PDF files to the settings' PDF folder;
// without a folder nothing is written and the job is only recorded. A print written is followed
// by a warning for each bitmap file it did not find, once per file.
class ScriptedHost : public HostServices {
  public:
    ScriptedHost(HostScript script, const HostSettings &settings,
                 QList<ResponseWindow> windows = {});
    ~ScriptedHost() override;

    int MessageBox(const QString &title, const QString &text, Icon icon, Buttons buttons,
                   int defaultButton) override;
    using HostServices::MessageBox;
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
    void addResponseWindow(ResponseWindow window);
    // The views and the transaction that the windows which show something of their own read
    // (ResponseWindow::shows); opening one before they are attached is a std::logic_error.
    void attachDatabase(const ViewRegistry &views, Transaction &sqlca);

    const std::vector<HostRecordEntry> &record() const { return m_record; }
    template <typename T>
    QList<T> entries() const {
        QList<T> out;
        for (const HostRecordEntry &entry : m_record) {
            if (const T *e = std::get_if<T>(&entry))
                out.append(*e);
        }
        return out;
    }
    // The record as JSON: {"entries": [{"type": "event" | "messageBox" | "dialog" | "prompt" |
    // "print" | "progress" | "runtimeError" | "status" | "dbError" | "warning", ...}, ...]}.
    QJsonObject toJson() const;

  private:
    struct OpenJob;
    class Progress;
    PrintEntry &printEntry(std::size_t index);
    long openJob(PrintEntry entry);
    int printOne(PrintEntry entry, const DataView &view);
    int finish(OpenJob &job);

    HostScript m_script;
    HostSettings m_settings;
    QHash<QString, ResponseWindow> m_windows;  // key: name in lower case
    const ViewRegistry *m_views = nullptr;
    Transaction *m_sqlca = nullptr;
    std::vector<HostRecordEntry> m_record;
    std::map<long, std::unique_ptr<OpenJob>> m_jobs;
    long m_nextJob = 1;
};

QString toString(PrintEntry::Mode mode);
QString toString(PrintEntry::Outcome outcome);

}  // namespace fv
