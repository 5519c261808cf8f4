/*
 * Takes a print job from the first queue check to its release or cancellation. Native output is
 * held on its CUPS queue while the pages are painted, and is released only if painting finished
 * and the queue still accepts it. Output to a file leaves held empty, which skips each queue step.
 */
#include "platform/dataview/render/printer_output.h"

#include "platform/dataview/render/cups_queue.h"
#include "platform/dataview/render/page_output.h"

#include <QPainter>

#include <optional>

namespace fv {

Result<void> sendToPrinter(QPrinter &printer, PageSource &documents,
                           const std::function<bool(int done, int total)> &progress,
                           PrinterJob *sent) {
    *sent = PrinterJob();
    const QString name = printer.printerName();
    // A printer to a file (the print dialog's own PDF) goes through no queue.
    std::optional<HeldCupsJob> held;
    if (printer.outputFormat() == QPrinter::NativeFormat) {
        if (Result<void> open = checkQueue(name); !open)
            return open;
        // The hold is set up before painter.begin(), which starts the job.
        held.emplace(printer);
    }
    QPainter painter;
    if (!painter.begin(&printer))
        return Error{{},
                     QStringLiteral("Impressão: a impressora \"%1\" recusou o trabalho").arg(name)};
    const OutputResult result = paintDocuments(painter, printer, documents, progress);
    // The queue may have stopped while the pages were painted: then the job is not let go.
    const Result<void> open =
        result == OutputResult::Done && held ? checkQueue(name) : Result<void>();
    // When the queue was not asked again, open is a plain success and the painting result alone
    // decides.
    const bool wanted = result == OutputResult::Done && open;
    // The abort has to precede painter.end(), which would otherwise complete the job.
    if (!wanted)
        printer.abort();
    painter.end();
    if (held && !wanted)
        held->cancel();
    if (!open)
        return open;
    if (result == OutputResult::Cancelled) {
        sent->cancelled = true;
        return {};
    }
    if (result == OutputResult::Failed)
        return Error{{},
                     QStringLiteral("Impressão: falha na impressora \"%1\" durante o "
                                    "trabalho; nada foi impresso")
                         .arg(name)};
    if (!held)
        return {};
    const Result<int> released = held->release();
    if (!released)
        return released.error();
    // Filled in only after the release succeeded, so a failed job reports no queue or id.
    sent->queue = held->queue();
    sent->id = *released;
    return {};
}

Result<void> sendToPrinter(QPrinter &printer, const std::vector<PageModel> &documents,
                           const std::function<bool(int done, int total)> &progress,
                           PrinterJob *sent) {
    PageModels pages(documents);
    return sendToPrinter(printer, pages, progress, sent);
}

}  // namespace fv
