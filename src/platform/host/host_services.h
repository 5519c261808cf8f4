#pragma once

#include "platform/host/message_object.h"
#include "platform/host/records.h"
#include "platform/runtime_error.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace fv {

class DataView;

// MessageBox icons and button sets, as the scripts name them (Information!, OKCancel!, ...).
enum class Icon { Information, StopSign, Exclamation, Question, None };
enum class Buttons { OK, OKCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };

int buttonCount(Buttons buttons);
// The captions of a button set, in order ("OK", "Cancelar", "Sim", "Não", ...).
QStringList buttonCaptions(Buttons buttons);
QString toString(Icon icon);        // "Information", "StopSign", ...
QString toString(Buttons buttons);  // "OK", "OKCancel", ...

// One event that the driver fired on a sheet or a control, as it ended.
struct FiredEvent {
    QString object;  // the sheet's class, or "<sheet class>.dw_1" for a control's event
    QString event;   // e.g. "ue_recupera_dados", "rowfocuschanged"
    long result = 0;
    std::optional<QString> runtimeError;  // the error that ended it, if any
};

// A progress display of one long task, from HostServices::progress. step(done) shows that done
// of the task's steps are finished (0 before the first) and answers false once the user has
// cancelled the task, which the caller then stops. The display closes when the last step is
// done, when the user cancels, or when the object is destroyed (a task that ended early).
class ProgressDisplay {
  public:
    virtual ~ProgressDisplay() = default;
    virtual bool step(int done) = 0;
};

// The one seam between the screens and the host that runs them: the desktop host (Qt dialogs,
// the real printer or a PDF folder), the scripted host (answers from a script, everything
// recorded) and the test double built on it. Every call is modal: it returns when the user (or
// the script) has answered.
//
// Printing results follow the platform: 1 when done, -1 when it failed or the user cancelled.
class HostServices {
  public:
    virtual ~HostServices() = default;

    // MessageBox(title, text, icon, buttons, default): the number of the button pressed, 1 for
    // the first. defaultButton is 1-based too. Closing the box counts as the last button
    // (Cancel/No) for sets that have one, as OK for OK!.
    virtual int MessageBox(const QString &title, const QString &text, Icon icon, Buttons buttons,
                           int defaultButton) = 0;
    // MessageBox(title, text): information icon, one OK button.
    int MessageBox(const QString &title, const QString &text) {
        return MessageBox(title, text, Icon::Information, Buttons::OK, 1);
    }

    // The same box with a detail line under the text (who a question is about, say), for hosts
    // that have a place for it; the others show the box without it.
    virtual int MessageBoxWithDetail(const QString &title, const QString &text, Icon icon,
                                     Buttons buttons, int defaultButton, const QString &detail) {
        Q_UNUSED(detail);
        return MessageBox(title, text, icon, buttons, defaultButton);
    }

    // OpenWithParm: opens the named response window (w_sel_esp_*, w_con_carga_atual_proc)
    // modally with parm. When it closes, what it returned is in message.PowerObjectParm (cleared
    // first; left cleared when the window returned nothing). An unknown window is a
    // NullObjectError.
    virtual void OpenWithParm(const QString &window, const s_parms &parm,
                              MessageObject &message) = 0;

    // f_arg_valor(title, kind, edit mask, initial text): the one-value prompt. The text entered,
    // or a null QString when the user cancelled. kind "S" asks for a string; the mask limits
    // what can be typed ("########": up to eight digits).
    virtual QString f_arg_valor(const QString &title, const QString &kind, const QString &editMask,
                                const QString &initialText) = 0;

    // Print(showCancelDialog): the view as one job to the current print target, the runtime's
    // cancel dialog shown while it spools when asked.
    virtual int Print(const DataView &view, bool showCancelDialog) = 0;
    // The record print of the print-record command: through the print dialog (printer, copies,
    // pages; the user may cancel there) when withPrintDialog, otherwise straight to the current
    // print target.
    virtual int PrintRecord(const DataView &view, bool withPrintDialog) = 0;

    // PrintOpen / PrintDataWindow / PrintClose: one job gathering several views, each starting
    // on a new page. PrintOpen returns the job number (> 0) or -1. PrintCancel discards an open
    // job: nothing of it prints. A job number that is not open gives -1.
    virtual long PrintOpen(const QString &jobName) = 0;
    virtual int PrintDataWindow(long job, const DataView &view) = 0;
    // PrintDataWindow naming the view's first page in the job's outline (a PDF's bookmarks): a
    // form's registration number and name, say. Hosts that keep no outline print it unnamed.
    virtual int PrintDataWindowWithBookmark(long job, const DataView &view,
                                            const QString &bookmark) {
        Q_UNUSED(bookmark);
        return PrintDataWindow(job, view);
    }
    virtual int PrintClose(long job) = 0;
    virtual int PrintCancel(long job) = 0;

    // progress(task, total): a display with "Cancelar" for a long task of total steps of the
    // running event (the reports of a print job gathered row by row, say), shown from its first
    // step.
    virtual std::unique_ptr<ProgressDisplay> progress(const QString &task, int total) = 0;

    // Today(): the date the scripts and the views' today() see.
    virtual QDate Today() = 0;

    // A line for the status bar: what the user should know about the sheet without a message
    // box (why a form carries no IRPF mark, say).
    virtual void showStatus(const QString &text) = 0;

    // A retrieval of a data view control failed (where: "w_con_inativos.dw_1"): the control's
    // database-error event, which the platform tells the user at once, before the script goes
    // on with the result -1. The scripted host records it.
    virtual void dbError(const QString &where, const QString &error) {
        Q_UNUSED(where);
        Q_UNUSED(error);
    }

    // A runtime error ended an event (where: "w_con_inativos.ue_recupera_dados"). The host tells
    // the user and carries on.
    virtual void reportRuntimeError(const QString &where, const RuntimeError &error) = 0;

    // Every event the driver fired, as it ended, in order. The scripted host records them; the
    // desktop host has no use for them.
    virtual void eventFired(const FiredEvent &event) { Q_UNUSED(event); }
};

}  // namespace fv
