#pragma once

#include "platform/host/scripted_host.h"
#include "platform/result.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace fv::cli {

// A command run on the sheet after it opened:
//   print-record      the frame menu's print-record command (m_arq.m_imp)
//   print-report      the sheet menu's print-report command (m_funcoes1.m_imprimerelatrio)
//   row=N             dw_1's current row changes to N
//   double-click=N    a double click on row N of dw_1 (0: outside the rows)
//   export=FILE       the list of dw_1 exported to FILE, as CSV or as an Excel workbook by its
//                     extension (.csv, .xlsx)
struct RunCommand {
    enum class Kind { PrintRecord, PrintReport, Row, DoubleClick, Export };
    Kind kind = Kind::PrintRecord;
    long row = 0;
    QString file;  // Export

    // The command, or an Error naming the text that is not one.
    static Result<RunCommand> parse(const QString &text);
    QString toString() const;
};

// What a run answers and does: the host script (the answers to message boxes, dialogs,
// prompts, print dialogs and progress displays, and the date) and the commands after opening.
struct RunScript {
    HostScript host;
    QList<RunCommand> commands;
};

// The answers given as options, appended in order after those of the script file.
struct RunAnswers {
    QString today;               // yyyy-MM-dd; empty: the script's, else the system date
    QStringList messageBoxes;    // button numbers
    QStringList dialogs;         // WINDOW=ANSWER: a JSON s_parms record, cancel or none
    QStringList prompts;         // texts typed
    QStringList printDialogs;    // print or cancel
    QStringList cancelProgress;  // steps done when the user cancels a progress display
    QStringList commands;        // RunCommand texts
};

// The script file is a host script ({"today", "messageBoxes", "dialogs", "prompts",
// "printDialogs", "cancelProgress"}) with an optional "commands" list of RunCommand texts. An
// Error names the field or option that is wrong.
Result<RunScript> buildRunScript(const QJsonObject &file, const RunAnswers &answers);

}  // namespace fv::cli
