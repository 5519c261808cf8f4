#pragma once

#include "platform/db/value.h"
#include "platform/host/host_services.h"
#include "platform/host/records.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace fv {

class DataView;

// The entries of a run's record: what the host was asked and answered, what the run did.
struct MessageBoxEntry {
    QString title, text;
    Icon icon = Icon::Information;
    Buttons buttons = Buttons::OK;
    int defaultButton = 1;
    int answer = 1;
    QList<int> refused;
    bool scripted = false;
    QString detail = {};  // the line under the text, when the box has one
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
    QString file;     // written to the PDF folder
    QString printer;  // sent to this printer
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

// A list exported by the run (export=FILE):
//   {"type": "export", "view": "d_con_inativos", "file": "/abs/inativos.xlsx", "format": "xlsx",
//    "rows": 2, "outcome": "written" | "failed", "error": "..." (failed only)}
struct ExportEntry {
    QString view, file, format;
    long rows = 0;
    QString error;  // empty: written
};

using HostRecordEntry =
    std::variant<FiredEvent, MessageBoxEntry, DialogEntry, PromptEntry, PrintEntry, ProgressEntry,
                 RuntimeErrorEntry, StatusEntry, DbErrorEntry, WarningEntry, ExportEntry>;

QString toString(PrintEntry::Mode mode);
QString toString(PrintEntry::Outcome outcome);

// The view as it goes into a print at this moment (its pages are counted by the print).
PrintedView printedView(const DataView &view);

// The record of a run: one entry per interaction, in order, written out as JSON.
class RunRecord {
  public:
    // Returns the entry's index.
    std::size_t add(HostRecordEntry entry) {
        m_entries.push_back(std::move(entry));
        return m_entries.size() - 1;
    }
    // The entry at index, which holds a T.
    template <typename T>
    T &at(std::size_t index) {
        return std::get<T>(m_entries.at(index));
    }
    // Each entry that holds a T, changed in place, in order.
    template <typename T, typename Change>
    void change(Change &&changeOne) {
        for (HostRecordEntry &entry : m_entries) {
            if (T *e = std::get_if<T>(&entry))
                changeOne(*e);
        }
    }
    template <typename T>
    QList<T> entries() const {
        QList<T> out;
        for (const HostRecordEntry &entry : m_entries) {
            if (const T *e = std::get_if<T>(&entry))
                out.append(*e);
        }
        return out;
    }
    // One object per entry: {"type": "event" | "messageBox" | "dialog" | "prompt" | "print" |
    // "progress" | "runtimeError" | "status" | "dbError" | "warning" | "export", ...}.
    QJsonArray toJson() const;

  private:
    std::vector<HostRecordEntry> m_entries;
};

// The rows of a list as the record of a run shows them:
//   {"view": "d_con_inativos", "rowCount": 2, "currentRow": 1,
//    "rows": [{"row": 1, "selected": false,
//              "stored": {"column": value, ...},       every result column, typed
//              "display": {"object": "text", ...}}]}   every column and computed field of the
//                                                      detail band, as shown
QJsonObject listToJson(const DataView &view);

}  // namespace fv
