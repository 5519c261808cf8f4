#pragma once

#include "platform/dataview/layout/page_model.h"
#include "platform/dataview/render/page_output.h"
#include "platform/result.h"

#include <QPrinter>
#include <QString>

#include <functional>
#include <vector>

namespace fv {

// What became of a job sendToPrinter took.
struct PrinterJob {
    bool cancelled = false;
    QString queue;  // printed: the CUPS queue that took it; empty for a file (the print dialog's)
    int id = 0;     // its id on that queue
};

// Sends documents to a printer already set up (full page, the first document's page layout).
// A CUPS queue is asked before the pages are painted and again before the job is let go, and
// the job waits held on the queue until then (HeldCupsJob): a stopped queue or one that
// rejects jobs prints nothing of it and says why, and a cancel in progress or a failure while
// painting cancels it on the queue. An error says what failed; printed or cancelled succeed
// (*sent tells which, and where it went).
Result<void> sendToPrinter(QPrinter &printer, PageSource &documents,
                           const std::function<bool(int done, int total)> &progress,
                           PrinterJob *sent);
Result<void> sendToPrinter(QPrinter &printer, const std::vector<PageModel> &documents,
                           const std::function<bool(int done, int total)> &progress,
                           PrinterJob *sent);

}  // namespace fv
